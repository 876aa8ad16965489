; Reads a line from standard input into the file typed.txt, then prints the file given.txt.

OPEN    .set    240
CLOSE   .set    241
READ    .set    242
WRITE   .set    243
ROOM    .set    256                     ; for data, in words

        .text   100h
start:  LDI     stack,SP
        LDI     0,DP
        LDI     create_typed,AR0
        CALL    request
        LDI     read_input,AR0
        CALL    request
        LDI     3,R4
        CALL    pass_on
        LDI     close_typed,AR0
        CALL    request
        LDI     open_given,AR0
        CALL    request
        LDI     read_given,AR0
        CALL    request
        LDI     1,R4
        CALL    pass_on
C$$EXIT: BR     $

; Makes the request of at most eight words that lies at AR0.
request: LDI    __CIOBUF_,AR1
        LDI     7,RC
        RPTB    copied
        LDI     *AR0++,R0
copied: STI     R0,*AR1++
C$$IO$$: RETS

; Writes the data of the last reply to descriptor R4. In a request they lie one word higher.
pass_on: LDI    __CIOBUF_+3+ROOM-1,AR0
        LDI     ROOM-1,RC
        RPTB    moved
        LDI     *AR0--,R0
moved:  STI     R0,*+AR0(2)
        LDI     @__CIOBUF_,R0
        LSH     16,R0
        OR      R4,R0
        STI     R0,@__CIOBUF_+2
        LDI     WRITE,R0
        STI     R0,@__CIOBUF_+1
        BR      C$$IO$$

        .data
create_typed:   .word   10, OPEN, 3 | 601h << 16, 0
                .packed "typed.txt"
read_input:     .word   0, READ, 0 | 80 << 16, 0
close_typed:    .word   0, CLOSE, 3, 0
open_given:     .word   10, OPEN, 3, 0
                .packed "given.txt"
read_given:     .word   0, READ, 3 | 4*ROOM << 16, 0

        .bss    1000h
__CIOBUF_:      .space  4+ROOM
stack:          .space  16

        .entry  start
        .global C$$EXIT, C$$IO$$, __CIOBUF_
