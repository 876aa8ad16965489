; stepping.c by hand: one line for each way in which control can leave a line.

        .text   100h
start:  LDI     stack,SP
second: LDP     _total
        CALL    _main
C$$EXIT: NOP
endless: ADDI   1,R7
spin:   BR      endless
C$$IO$$: RETS

repeat: LDI     0,R0
repeats: RPTS   9
        ADDI    2,R0
repeated: BR    endless

chatter: CALL   C$$IO$$
        BR      chatter

; Adds 100.
_hidden: LDI    SP,AR0
stuck:  LDI     *-AR0(1),R0
        ADDI    100,R0
        RETS

        .file   "stepping.c"
        .extern int total

        .func   int twice(), 4
        .arg    int n, -2
_twice: PUSH    AR3
        LDI     SP,AR3
line5:  .line   5
        LDI     *-AR3(2),R0
        ADDI    R0,R0
line6:  .line   6
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    2,SP
        BU      R1
        .endfunc 6

        .func   int fact(), 8
        .frame  0, R4
        .arg    int n, -2
        .register int kept, R4
_fact:  PUSH    AR3
        LDI     SP,AR3
        PUSH    R4
line9:  .line   9
        LDI     *-AR3(2),R4
line10: .line   10
        CMPI    1,R4
        BLE     line12
line11: .line   11
        LDI     R4,R0
        SUBI    1,R0
        PUSH    R0
inner:  CALL    _fact
after:  SUBI    1,SP
        MPYI    R0,R4
line12: .line   12
        LDI     R4,R0
line13: .line   13
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
restore: POP    R4
release: SUBI   2,SP
leave:  BU      R1
        .endfunc 13

        .func   int main(), 15
        .frame  2
        .auto   int i, 1
        .auto   int (*action)(), 2
        .register int spare, R4
_main:  PUSH    AR3
        LDI     SP,AR3
        ADDI    2,SP
line17: .line   17
        LDI     4,R0
        PUSH    R0
call:   CALL    _fact
back:   SUBI    1,SP
        STI     R0,@_total
line18: .line   18
        LDI     0,R2
again:  ADDI    1,R0
        STI     R0,@_total
        ADDI    1,R2
        STI     R2,*+AR3(1)
        CMPI    3,R2
        BLT     again
line19: .line   19
        PUSH    R0
        CALL    _hidden
        SUBI    1,SP
        STI     R0,@_total
line20: .line   20
        LDI     _twice,R2
        STI     R2,*+AR3(2)
        PUSH    R0
        CALLU   R2
        SUBI    1,SP
        STI     R0,@_total
line21: .line   21
        LDI     _hidden,R2
        STI     R2,*+AR3(2)
        PUSH    R0
        CALLU   R2
        SUBI    1,SP
        STI     R0,@_total
line22: .line   22
        LDI     @_total,R0
line23: .line   23
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    2+2,SP
        BU      R1
        .endfunc 23

        .bss    1000h
_total: .space  1
__CIOBUF_: .space 8
stack:  .space  400h

        .entry  start
        .global start, endless, repeat, inner, leave, line11, line12, line13, line18, line19, line20
        .global call, chatter, stuck, C$$EXIT, C$$IO$$, __CIOBUF_
