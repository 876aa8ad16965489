; The CRC-32 of the text "123456789", bit by bit, left in R0.
        .word   start
start:  LDI     text,AR0
        LDI     8,AR1
        LDI     -1,R0
byte:   XOR     *AR0++,R0
        LDI     7,RC
        RPTB    bit
        LSH     -1,R0
        LDI     0,R1            ; a load leaves the carry alone
        LDIC    @polynomial,R1
bit:    XOR     R1,R0
        DB      AR1,byte
        NOT     R0,R0
        SWI

polynomial:
        .word   0EDB88320h
text:   .word   31h, 32h, 33h, 34h, 35h, 36h, 37h, 38h, 39h
