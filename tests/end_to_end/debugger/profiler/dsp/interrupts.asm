; Functions that interrupt themselves. Taking an interrupt costs 4 cycles, and its routine 15 with the handler. The
; comments give each function's own cycles.

        .file   "interrupts.c"
        .text   0
        .word   start
        .word   service
        .org    100h
        .entry  start
        .global done, service, in_critical

start:  LDI     0,IF
        LDI     1,IE
        LDI     3000h,SP
        LDI     0,R7
        LDI     2000h,ST
        CALL    _driver
done:   BR      $

service:
        PUSH    ST
        CALL    _handler
        POP     ST
        RETI

        .func   void driver(), 1        ; 20
_driver:
        CALL    _busy
        CALL    _maybe
        CALL    _sleep
        CALL    _critical
        RETS
        .endfunc 1

        .func   void busy(), 2          ; 8: it goes on after the interrupt with no breakpoint near
_busy:  OR      1,IF
        NOP
        NOP
        NOP
        RETS
        .endfunc 2

        .func   void maybe(), 3         ; 11: the interrupt is due at a return that is not taken
_maybe: CMPI    0,R7
        OR      1,IF
        RETSZ
        NOP
        RETS
        .endfunc 3

        .func   void sleep(), 4         ; 8
_sleep: ANDN    2000h,ST
        OR      1,IF
        IDLE
        NOP
        RETS
        .endfunc 4

        .func   void critical(), 5      ; 9: the interrupt has to wait
_critical:
        ANDN    2000h,ST
        OR      1,IF
in_critical:
        NOP
        OR      2000h,ST
        NOP
        RETS
        .endfunc 5

        .func   void handler(), 6       ; 5
_handler:
        ADDI    1,R7
        RETS
        .endfunc 6
