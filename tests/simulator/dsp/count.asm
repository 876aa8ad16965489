; Counts for ever, ten cycles a pass, in R0 and in the words 40h and 41h. A pass that finds the three different sets
; word 42h, which shows that an instruction was lost or done twice.
        .word   start
start:  LDI     @40h,R1
        ADDI    @41h,R1
        SUBI    R0,R1
        SUBI    R0,R1
        OR      @42h,R1
        STI     R1,@42h
        BRD     start
        ADDI    1,R0
        STI     R0,@40h
        STI     R0,@41h
