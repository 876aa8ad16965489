; Functions that are entered and left in the ways that compiled C avoids. The comments give each one's own cycles.

        .file   "transfers.c"
        .text   100h
        .entry  start
        .global done, repeated, repeated_last, slot

start:  LDI     0,ST
        LDI     3000h,SP
        LDI     SP,AR3
        CALL    _driver
done:   BR      $

        .func   void driver(), 1        ; 34
_driver:
        CALL    _wrapper
        CALL    _indirect
        CALL    _delayed
        LDI     3,R2
        CALL    _spin
        LDI     3,R2
        CALL    _down
        CALL    _repeat
        CALL    _maybe
        CALL    _odd
        RETS
        .endfunc 1

        .func   void wrapper(), 2       ; 8: its callee returns onto its own return
_wrapper:
        CALL    _leaf
        RETS
        .endfunc 2

        .func   void leaf(), 3          ; 4: entered at its return
_leaf:  RETS
        .endfunc 3

        .func   void indirect(), 4      ; 10
_indirect:
        LDI     _leaf,R0
        CALLU   R0
        RETS
        .endfunc 4

        .func   void delayed(), 5       ; 5
_delayed:
        POP     R1
        BUD     R1
        NOP
slot:   NOP
        NOP
        .endfunc 5

        .func   void spin(), 6          ; 3 * 5 + 4: it loops through its first instruction
_spin:  SUBI    1,R2
        BNZ     _spin
        RETS
        .endfunc 6

        .func   void down(), 7          ; 13 + 13 + 9: the innermost call jumps to where the others return
_down:  SUBI    1,R2
        BZ      down_end
        CALL    _down
down_end:
        RETS
        .endfunc 7

        .func   void repeat(), 8        ; 5 + 3 * 2 + 4
_repeat:
        LDI     2,RC
        RPTB    repeated_last
repeated:
        NOP
repeated_last:
        NOP
        RETS
        .endfunc 8

        .func   void maybe(), 9         ; 10: its first return is not taken
_maybe: CMPI    0,R2
        RETSNZ
        NOP
        RETS
        .endfunc 9

        .func   void odd(), 10          ; 5 + 4: bit 21 of a CALLcond does not delay it
_odd:   .word   72200000h | ((_leaf - _odd - 1) & 0FFFFh)     ; CALLU _leaf
        RETS
        .endfunc 10
