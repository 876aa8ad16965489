; filter.c, compiled by hand. It follows demo.asm, which has declared the filter's structure.

        .file   "filter.c"
        .text

; static void remember(float *history, float sample)
        .func   static void remember(), 3
        .frame  1
        .arg    float *history, -2
        .arg    float sample, -3
        .auto   int tap, 1
_remember:
        PUSH    AR3
        LDI     SP,AR3
        ADDI    1,SP
        .line   7                       ; for (tap = TAPS - 1; ...
        LDI     TAPS-1,R0
        STI     R0,*+AR3(1)
remember_loop:
        .line   8                       ; history[tap] = history[tap - 1];
        LDI     *-AR3(2),AR0
        ADDI    *+AR3(1),AR0
        LDF     *-AR0(1),R0
        STF     R0,*AR0
        .line   7                       ; ... tap > 0; tap--)
        LDI     *+AR3(1),R0
        SUBI    1,R0
        STI     R0,*+AR3(1)
        BGT     remember_loop
        .line   9                       ; history[0] = sample;
        LDI     *-AR3(2),AR0
        LDF     *-AR3(3),R0
        STF     R0,*AR0
        .line   10                      ; }
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    1+2,SP
        BU      R1
        .endfunc 10

; float filter_step(register struct filter *filter, float sample)
        .func   float filter_step(), 13
        .frame  0, R4, R6, AR4
        .regarg struct filter *filter, AR4
        .arg    float sample, -3
        .register int tap, R4
        .register float sum, R6
_filter_step:
        PUSH    AR3
        LDI     SP,AR3
        PUSH    R4
        PUSHF   R6
        PUSH    AR4
        LDI     *-AR3(2),AR4
        .line   18                      ; remember(filter->history, sample);
        LDF     *-AR3(3),R0
        PUSHF   R0
        LDI     AR4,R0
        ADDI    FILTER_HISTORY,R0
        PUSH    R0
        CALL    _remember
        SUBI    2,SP
        .line   19                      ; sum = 0.0;
        LDF     0.0,R6
        .line   20                      ; for (tap = 0; ...
        LDI     0,R4
step_loop:
        .line   21                      ; sum += filter->weight[tap] * filter->history[tap];
        ADDI3   R4,AR4,AR0
        LDF     *+AR0(FILTER_WEIGHT),R0
        MPYF    *+AR0(FILTER_HISTORY),R0
        ADDF    R0,R6
        .line   20                      ; ... tap < TAPS; tap++)
        ADDI    1,R4
        CMPI    TAPS,R4
        BLT     step_loop
        .line   22                      ; filter->count++;
        LDI     *+AR4(FILTER_COUNT),R0
        ADDI    1,R0
        STI     R0,*+AR4(FILTER_COUNT)
        .line   23                      ; return sum;
        LDF     R6,R0
        .line   24                      ; }
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        POP     AR4
        POPF    R6
        POP     R4
        SUBI    2,SP
        BU      R1
        .endfunc 24
