; demo.c, compiled by hand.

        .file   "demo.c"
        .include "filter.inc"

SAMPLES         .set    8

QUIET           .set    0
NORMAL          .set    1
LOUD            .set    2

        .enum   level
        .constant QUIET, QUIET
        .constant NORMAL, NORMAL
        .constant LOUD, LOUD
        .endtype

        .union  word
        .member float real
        .member unsigned bits
        .endtype

SUMMARY_LEVEL   .set    1               ; the members' offsets in words
SUMMARY_FIELDS  .set    2
SUMMARY_PEAK    .set    3
SUMMARY_WORDS   .set    4
FINISHED_BIT    .set    0001b           ; the bit fields in their word
TREND_BITS      .set    1110b
TREND_UNIT      .set    0010b

        .struct summary
        .member char *name
        .member enum level level
        .member unsigned finished : 1
        .member int trend : 3
        .member union word peak
        .endtype
        .typedef struct summary Summary

        .extern float input[SAMPLES]
        .extern float output[SAMPLES]
        .extern struct filter smooth
        .extern Summary summary
        .static int calls

        .bss
_input:         .space  SAMPLES
_output:        .space  SAMPLES
_smooth:        .space  FILTER_WORDS
_summary:       .space  SUMMARY_WORDS
_calls:         .space  1

        .cinit  _input
        .float  0, 8, 16, 8, 0, -8, -16, -8
        .cinit  _smooth
        .float  0.125, 0.375, 0.375, 0.125
        .float  0, 0, 0, 0
        .word   0
        .cinit  _summary
        .word   smooth_text, QUIET, 0
        .float  0
        .cinit  _calls
        .word   0

        .data
smooth_text:    .string "smooth"
product_text:   .string "5! = "
peak_text:      .string "peak = "

        .text

; int factorial(int n)
        .func   int factorial(), 32
        .frame  1
        .arg    int n, -2
        .auto   int result, 1
_factorial:
        PUSH    AR3
        LDI     SP,AR3
        ADDI    1,SP
        .line   36                      ; calls++;
        LDI     @_calls,R0
        ADDI    1,R0
        STI     R0,@_calls
        .line   37                      ; if (n <= 1)
        LDI     *-AR3(2),R0
        CMPI    1,R0
        BGT     factorial_recurse
        .line   38                      ; return 1;
        LDI     1,R0
        BU      factorial_end
factorial_recurse:
        .line   39                      ; result = n * factorial(n - 1);
        LDI     *-AR3(2),R0
        SUBI    1,R0
        PUSH    R0
        CALL    _factorial
        SUBI    1,SP
        MPYI    *-AR3(2),R0
        STI     R0,*+AR3(1)
        .line   40                      ; return result;
        LDI     *+AR3(1),R0
factorial_end:
        .line   41                      ; }
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    1+2,SP
        BU      R1
        .endfunc 41

; static enum level classify(float peak)
        .func   static enum level classify(), 43
        .frame  0
        .arg    float peak, -2
_classify:
        PUSH    AR3
        LDI     SP,AR3
        .line   45                      ; if (peak < 1.0)
        LDF     *-AR3(2),R0
        CMPF    1.0,R0
        BGE     classify_audible
        .line   46                      ; return QUIET;
        LDI     QUIET,R0
        BU      classify_end
classify_audible:
        .line   47                      ; return peak < 8.0 ? NORMAL : LOUD;
        LDF     *-AR3(2),R1
        LDI     LOUD,R0
        CMPF    8.0,R1
        LDILT   NORMAL,R0
classify_end:
        .line   48                      ; }
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    2,SP
        BU      R1
        .endfunc 48

; int main(void)
        .func   int main(), 50
        .frame  3, R4
        .register int i, R4
        .auto   int product, 1
        .auto   float peak, 2
_main:
        PUSH    AR3
        LDI     SP,AR3
        ADDI    3,SP
        PUSH    R4
        .line   56                      ; product = factorial(5);
        LDI     5,R0
        PUSH    R0
        CALL    _factorial
        SUBI    1,SP
        STI     R0,*+AR3(1)
        .line   57                      ; put_result("5! = ", product);
        LDI     *+AR3(1),R0
        PUSH    R0
        LDI     product_text,R0
        PUSH    R0
        CALL    _put_result
        SUBI    2,SP
        .line   60                      ; peak = 0.0;
        LDF     0.0,R0
        STF     R0,*+AR3(2)
        .line   61                      ; for (i = 0; ...
        LDI     0,R4
main_loop:
        .block  61
        .auto   float value, 3
        .line   62                      ; float value = filter_step(&smooth, input[i]);
        LDI     R4,AR0
        ADDI    _input,AR0
        LDF     *AR0,R0
        PUSHF   R0
        LDI     _smooth,R0
        PUSH    R0
        CALL    _filter_step
        SUBI    2,SP
        STF     R0,*+AR3(3)
        .line   64                      ; output[i] = value;
        LDI     R4,AR0
        ADDI    _output,AR0
        LDF     *+AR3(3),R0
        STF     R0,*AR0
        .line   65                      ; if (value > peak)
        LDF     *+AR3(3),R0
        CMPF    *+AR3(2),R0
        BLE     main_next
        .line   66                      ; peak = value;
        LDF     *+AR3(3),R0
        STF     R0,*+AR3(2)
        .endblock 67
main_next:
        .line   61                      ; ... i < SAMPLES; i++)
        ADDI    1,R4
        CMPI    SAMPLES,R4
        BLT     main_loop
        .line   69                      ; summary.peak.real = peak;
        LDF     *+AR3(2),R0
        STF     R0,@_summary+SUMMARY_PEAK
        .line   70                      ; summary.level = classify(peak);
        LDF     *+AR3(2),R0
        PUSHF   R0
        CALL    _classify
        SUBI    1,SP
        STI     R0,@_summary+SUMMARY_LEVEL
        .line   71                      ; summary.trend = output[SAMPLES - 1] < output[0] ? -1 : 1;
        LDI     @_summary+SUMMARY_FIELDS,R0
        ANDN    TREND_BITS,R0
        LDI     TREND_UNIT,R1
        LDF     @_output+SAMPLES-1,R2
        CMPF    @_output,R2
        LDILT   -TREND_UNIT & TREND_BITS,R1
        OR      R1,R0
        STI     R0,@_summary+SUMMARY_FIELDS
        .line   72                      ; summary.finished = 1;
        LDI     @_summary+SUMMARY_FIELDS,R0
        OR      FINISHED_BIT,R0
        STI     R0,@_summary+SUMMARY_FIELDS
        .line   73                      ; put_result("peak = ", (int)peak);
        FIX     *+AR3(2),R0             ; rounds down, which is right as the peak is never negative
        PUSH    R0
        LDI     peak_text,R0
        PUSH    R0
        CALL    _put_result
        SUBI    2,SP
        .line   74                      ; return 0;
        LDI     0,R0
        .line   75                      ; }
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        POP     R4
        SUBI    3+2,SP
        BU      R1
        .endfunc 75
