; Computes a slow sine with a fast one on top of it, takes the fast one out with a moving average, and draws both signals.
; It ends when a key is pressed.

SAMPLES .set    257
TAPS    .set    8                               ; one period of the fast sine

; The plot on the screen: pixels for a sample, and for an amplitude of 1.
STEP    .set    2
UNIT    .set    120
LEFT    .set    88
RIGHT   .set    LEFT+(SAMPLES-1)*STEP
MIDDLE  .set    240
TOP     .set    MIDDLE-UNIT*3/2
BOTTOM  .set    MIDDLE+UNIT*3/2

BLUE    .set    1
GREY    .set    7
CYAN    .set    11
YELLOW  .set    14
WHITE   .set    15

        .bss
history:        .space  TAPS-1                  ; the silence before the signal
signal:         .space  SAMPLES
filtered:       .space  SAMPLES

        .data
; A sine follows from s[n+1] = 2 cos(w) s[n] - s[n-1]. These are 2 cos(w), and s[-1] = -amplitude * sin(w).
slow_sine:      .float  1.9975909, -0.0490677   ; a period of 128 samples, amplitude 1
fast_sine:      .float  1.4142136, -0.2474874   ; a period of 8 samples, amplitude 0.35
tap_weight:     .float  0.125

frame:  .word   GOP_INITGRAPH, 0, 0             ; the best mode there is
        .word   GOP_SETFILLSTYLE, 1, BLUE, 0, 0
        .word   GOP_BAR, LEFT, TOP, RIGHT, BOTTOM
        .word   GOP_SETCOLOR, GREY
        .word   GOP_SETLINESTYLE, 1, 0, 1       ; dotted
        .word   GOP_LINE, LEFT, MIDDLE-UNIT, RIGHT, MIDDLE-UNIT
        .word   GOP_LINE, LEFT, MIDDLE, RIGHT, MIDDLE
        .word   GOP_LINE, LEFT, MIDDLE+UNIT, RIGHT, MIDDLE+UNIT
        .word   GOP_LINE, LEFT+64*STEP, TOP, LEFT+64*STEP, BOTTOM
        .word   GOP_LINE, LEFT+128*STEP, TOP, LEFT+128*STEP, BOTTOM
        .word   GOP_LINE, LEFT+192*STEP, TOP, LEFT+192*STEP, BOTTOM
        .word   GOP_SETLINESTYLE, 0, 0, 1
        .word   GOP_SETCOLOR, WHITE
        .word   GOP_RECTANGLE, LEFT, TOP, RIGHT, BOTTOM

        .word   GOP_SETTEXTJUSTIFY, 2, 1        ; to the right, centred
        .word   GOP_OUTTEXTXY, LEFT-8, MIDDLE-UNIT
        .packed "1.0"
        .word   GOP_OUTTEXTXY, LEFT-8, MIDDLE
        .packed "0.0"
        .word   GOP_OUTTEXTXY, LEFT-8, MIDDLE+UNIT
        .packed "-1.0"
        .word   GOP_SETTEXTJUSTIFY, 1, 2        ; centred, below
        .word   GOP_OUTTEXTXY, LEFT+0*STEP, BOTTOM+8
        .packed "0"
        .word   GOP_OUTTEXTXY, LEFT+64*STEP, BOTTOM+8
        .packed "64"
        .word   GOP_OUTTEXTXY, LEFT+128*STEP, BOTTOM+8
        .packed "128"
        .word   GOP_OUTTEXTXY, LEFT+192*STEP, BOTTOM+8
        .packed "192"
        .word   GOP_OUTTEXTXY, LEFT+256*STEP, BOTTOM+8
        .packed "256"
        .word   GOP_OUTTEXTXY, (LEFT+RIGHT)/2, BOTTOM+28
        .packed "sample"
        .word   GOP_SETTEXTJUSTIFY, 1, 1
        .word   GOP_SETTEXTSTYLE, 0, 1, 1       ; upwards
        .word   GOP_OUTTEXTXY, LEFT-60, MIDDLE
        .packed "amplitude"
        .word   GOP_SETTEXTSTYLE, 1, 0, 4       ; the heavy serif font
        .word   GOP_OUTTEXTXY, (LEFT+RIGHT)/2, TOP/2
        .packed "Moving-average filter"
        .word   GOP_SETTEXTSTYLE, 0, 0, 1
        .word   GOP_SETTEXTJUSTIFY, 0, 2
        .word   END_OF_LIST

signal_pen:
        .word   GOP_SETCOLOR, CYAN
        .word   GOP_OUTTEXTXY, RIGHT-80, TOP+8
        .packed "signal"
        .word   END_OF_LIST

filtered_pen:
        .word   GOP_SETCOLOR, YELLOW
        .word   GOP_OUTTEXTXY, RIGHT-80, TOP+20
        .packed "filtered"
        .word   GOP_SETLINESTYLE, 0, 0, 3
        .word   END_OF_LIST

ending: .word   GOP_CLOSEGRAPH
        .word   END_OF_LIST

prompt: .packed "Press a key to end"

        .text
main:   CALL    clear_signal
        LDI     slow_sine,AR0
        CALL    add_sine
        LDI     fast_sine,AR0
        CALL    add_sine
        CALL    filter

        LDI     frame,AR0
        CALL    draw_list
        LDI     signal_pen,AR0
        LDI     signal,AR2
        CALL    draw_curve
        LDI     filtered_pen,AR0
        LDI     filtered,AR2
        CALL    draw_curve

        LDI     prompt,AR0
        CALL    put_text
        CALL    put_newline
        CALL    get_key
        LDI     ending,AR0
        CALL    draw_list
        LDI     0,R0
        RETS

clear_signal:
        LDI     history,AR1
        LDF     0.0,R0
        RPTS    TAPS-1+SAMPLES-1
        STF     R0,*AR1++
        RETS

; Adds the sine that AR0 describes to the signal. R1 is s[n] and R2 is s[n-1].
add_sine:
        LDI     signal,AR1
        LDF     0.0,R1
        LDF     *+AR0(1),R2
        LDI     SAMPLES-1,RC
        RPTB    sine_done
        ADDF3   *AR1,R1,R0
        STF     R0,*AR1++
        MPYF3   *AR0,R1,R0
        SUBF    R2,R0
        LDF     R1,R2
sine_done:
        LDF     R0,R1
        RETS

filter: LDI     history,AR0
        LDI     filtered,AR1
        LDI     SAMPLES-1,AR2
next_output:
        LDF     0.0,R0
        RPTS    TAPS-1
        ADDF    *AR0++,R0
        SUBI    TAPS-1,AR0
        MPYF    @tap_weight,R0
        STF     R0,*AR1++
        DB      AR2,next_output
        RETS

; Draws the samples at AR2, after the list at AR0 has chosen the pen.
draw_curve:
        CALL    draw_list
        LDI     GOP_MOVETO,R0
        LDI     LEFT,R4
next_point:
        LDF     *AR2++,R2
        MPYF    -UNIT,R2
        ADDF    0.5,R2
        FIX     R2,R2
        ADDI    MIDDLE,R2
        LDI     R4,R1
        CALL    draw_point
        LDI     GOP_LINETO,R0
        ADDI    STEP,R4
        CMPI    RIGHT,R4
        BLE     next_point
        RETS
