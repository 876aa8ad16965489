; Two sections with a gap between them, for the test of the build's image function.

        .include "table.inc"

        .text   ORIGIN
start:  BR      start

        .data   ORIGIN+3
table:  .word   FIRST, SECOND

        .global table, FIRST
