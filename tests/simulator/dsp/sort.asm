; Bubble-sorts the IR0 + 2 signed words at AR2.
        .word   start
start:  LDI     1000h,SP
        LDI     IR0,AR1
again:  CALL    pass
        DB      AR1,again
        SWI

pass:   LDI     AR2,AR0
        LDI     IR0,AR3
next:   LDI     *AR0,R0 || LDI *+AR0,R1
        CMPI    R0,R1
        BGE     sorted
        STI     R1,*AR0 || STI R0,*+AR0
sorted: DBD     AR3,next
        NOP     *AR0++
        NOP
        NOP
        RETS
