; A C program with variables of every kind. main calls outer(7), and outer calls inner.

        .file   "variables.c"

        .struct point
        .member int x
        .member int y
        .endtype

        .enum   color
        .constant RED, 0
        .constant GREEN, 1
        .constant BLUE, 5
        .endtype

        .union  .fake0
        .member int i
        .member float f
        .endtype

        .struct shape
        .member struct point corners[2]
        .member enum color fill
        .member int depth : 3
        .member unsigned layer : 3
        .member union .fake0 size
        .member struct shape *next
        .endtype

        .struct wordy
        .member int a_name_of_twenty_two_ch
        .member int b
        .endtype

        .struct loop
        .member int first
        .member struct loop again
        .endtype

        .struct .fake1
        .member int first
        .member struct .fake1 again
        .endtype

        .typedef unsigned long Word
        .typedef struct point Point
        .typedef int Row[4]

        .extern int i
        .extern unsigned u
        .extern char letter
        .extern float ratio
        .extern int grid[3][4]
        .extern int five[5]
        .extern int *ip
        .extern int *pointers[2]
        .extern int (*row)[4]
        .extern char *text
        .extern void *anything
        .extern int (*handler)()
        .extern enum color hue
        .extern struct point origin
        .extern struct point path[3]
        .extern struct point *pp
        .extern struct shape box
        .extern struct wordy talk, _origin
        .extern struct loop knot, _origin
        .extern struct .fake1 tangle, _origin
        .extern int huge[10000][10000], _origin
        .static int hidden

        .text   0
        .word   start
        .org    40h
start:  LDI     stack,SP
        CALL    _main
        BR      $

        .func   int main(), 10
        .frame  1
        .auto   int count, 1
_main:  PUSH    AR3
        LDI     SP,AR3
        ADDI    1,SP
        .line   11
        LDI     7,R0
        STI     R0,*+AR3(1)
        PUSH    R0
        LDI     70,AR2                  ; unlike the stack copy, so that the two can be told apart
        CALL    _outer
        SUBI    1,SP
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    3,SP
        BU      R1
        .endfunc 12

        .func   int outer(), 20
        .frame  0, R4, R6
        .regarg int n, AR2
        .arg    int n, -2
        .register int kept, R4
        .register float gain, R6
_outer: PUSH    AR3
        LDI     SP,AR3
        PUSH    R4
        PUSHF   R6
        .line   21
        LDI     44,R4
        LDF     0.25,R6
        CALL    _inner
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        POPF    R6
        POP     R4
        SUBI    2,SP
        BU      R1
        .endfunc 22

        .func   void inner(), 30
        .frame  1, R4
        .auto   int i, 1
        .register int own, R4
_inner: PUSH    AR3
        LDI     SP,AR3
        ADDI    1,SP
        PUSH    R4
        .line   31
        LDI     -3,R4
        STI     R4,*+AR3(1)
        .line   32
_deep:  NOP
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        POP     R4
        SUBI    3,SP
        BU      R1
        .endfunc 33

; Two C++ functions of one name.
        .func   int __scale__Fi(), 40
        RETS
        .endfunc 41
        .func   int __scale__Fd(), 42
        RETS
        .endfunc 43

        .data   100h
_i:     .word   5
_u:     .word   -1
_letter: .word  'A'
_ratio: .float  1.5
_grid:  .word   0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23
_five:  .word   50, 51, 52, 53, 54
_ip:    .word   _five+1
_pointers: .word _i, _five
_row:   .word   _grid+4
_text:  .word   greeting
_anything: .word _i
_handler: .word _main
_hue:   .word   5
_origin: .word  1, 2
_path:  .word   10, 11, 20, 21, 30, 31
_pp:    .word   _path+2
_box:   .word   1, 2, 3, 4, 1, 111111b, 9, _box
_hidden: .word  77
greeting: .string "Hello"
stack:  .space  40h

        .org    1100h
        .word   4096

        .entry  start
        .global _deep
        .global greeting
