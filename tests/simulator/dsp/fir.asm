; A 32-tap FIR filter over AR4 + 1 samples, from AR2 to AR3. The taps are at 100h, that of the oldest sample first,
; and the delay line at 200h.
        .word   start
start:  LDI     32,BK
        LDI     100h,AR0
        LDI     200h,AR1
        LDF     0.0,R0
        RPTS    31
        STF     R0,*AR1++%
sample: LDF     *AR2++,R0
        STF     R0,*AR1++%
        LDF     0.0,R0
        LDF     0.0,R2
        RPTS    31
        MPYF3   *AR0++%,*AR1++%,R0 || ADDF3 R0,R2,R2
        ADDF    R0,R2
        STF     R2,*AR3++
        DB      AR4,sample
        SWI
