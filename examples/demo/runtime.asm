; What a C program needs around it: its place in memory, the start-up code, and output through the debugger's C I/O.
; Everything lies in the first 32K words, so DP stays 0 and an address fits an immediate.

STACK_WORDS     .set    400h
LONGEST_LINE    .set    256
NEWLINE         .set    10
CIO_WRITE       .set    243
STDOUT          .set    1

        .sect   ".vectors", 0
        .word   _c_int00

        .text   100h
        .data   1000h
        .bss    2000h
        .sect   ".stack", bss, 3000h
stack:  .space  STACK_WORDS

        .sect   ".cio", bss
__CIOBUF_:
cio_length:     .space  1               ; of the data, in bytes
cio_command:    .space  1
cio_parameters: .space  2
cio_data:       .space  LONGEST_LINE/4
digits:         .space  10              ; where a number is turned into text
digits_end:     .space  1

        .entry  _c_int00
        .global _c_int00, _exit, _put_result, C$$IO$$, C$$EXIT, __CIOBUF_

        .text

; The loader has applied .cinit already.
_c_int00:
        LDI     0,ST
        LDI     0,DP
        LDI     stack,SP
        LDI     SP,AR3
        CALL    _main
_exit:                                  ; where the profiler puts its first stop-point

; With C I/O the debugger keeps a breakpoint on each of these two labels. Without it, requests go unheard.
C$$EXIT:
        NOP
        BR      $

C$$IO$$:
        NOP
        RETS

; void put_result(char *label, unsigned number): the label and the number in decimal, on a new line of standard output.
; The line goes out in one request, because the COMMAND window leaves a blank between two writes.
_put_result:
        LDI     SP,AR2
        LDI     cio_data,AR1
        LDI     NEWLINE,R0
        STI     R0,*AR1
        LDI     1,R3
        LDI     *-AR2(1),AR0
        CALL    append
        LDI     *-AR2(2),R0
        CALL    decimal
        CALL    append
        STI     R3,@cio_length
        LSH     16,R3                   ; the descriptor and the count share a word
        OR      STDOUT,R3
        STI     R3,@cio_parameters
        LDI     CIO_WRITE,R0
        STI     R0,@cio_command
        CALL    C$$IO$$
        RETS

; Adds the text at AR0 to the request, which has R3 characters so far, the last one in the word at AR1.
append: CMPI    LONGEST_LINE,R3
        RETSGE
        LDI     *AR0++,R1
        RETSZ
        LDI     R3,R2                   ; the host wants four in a word, the first in the low byte
        AND     3,R2
        BNZ     merge
        STI     R2,*++AR1               ; a fresh word
merge:  LSH     3,R2
        LSH     R2,R1
        OR      *AR1,R1
        STI     R1,*AR1
        ADDI    1,R3
        BR      append

; Leaves the digits of R0 as a text at AR0.
decimal:
        LDI     digits_end,AR0
        LDI     0,R1
        STI     R1,*AR0
next_digit:
        LDI     0,R1                    ; long division by ten: R0 becomes the quotient, R1 the remainder
        LDI     31,AR2
next_bit:
        LSH     1,R0
        ROLC    R1
        CMPI    10,R1
        BLT     bit_done
        SUBI    10,R1
        OR      1,R0
bit_done:
        DB      AR2,next_bit
        ADDI    '0',R1
        STI     R1,*--AR0
        CMPI    0,R0
        BNZ     next_digit
        RETS
