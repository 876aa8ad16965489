; Copies the eight words at 100h to 200h in bit-reversed order.
        .word   start
start:  LDI     100h,AR0
        LDI     200h,AR1
        LDI     4,IR0
        LDI     *AR0++(IR0)B,R0
        RPTS    7
        LDI     *AR0++(IR0)B,R0 || STI R0,*AR1++
        SWI
