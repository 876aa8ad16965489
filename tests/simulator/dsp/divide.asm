; Divides R0 by R1, both of at most 16 bits: the quotient goes to R2 and the remainder to R3.
        .word   start
start:  LSH     15,R1
        RPTS    15
        SUBC    R1,R0
        LDI     R0,R2
        AND     0FFFFh,R2
        LDI     R0,R3
        LSH     -16,R3
        SWI
