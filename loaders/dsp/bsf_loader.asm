; The DSP-side loader of the BSF loaders: stores words, half words and bytes in on-chip memory. serve.asm follows.

LOADER_ID       .set    0F1h
BUFFER          .set    200h
BUFFER_WORDS    .set    1000h-BUFFER    ; up to the end of the RAM that the host has saved

        .text   0
        .word   start
        .word   ready_id                ; where the mailbox is

ready_id:       .word   0
loader_id:      .word   0
handshake:      .word   0
result:         .word   0
command:        .word   0
address:        .word   0
sub_index:      .word   0
count:          .word   0
buffer_address: .word   0
buffer_size:    .word   0

start:  LDP     ready_id
        LDI     0,R0
        BR      greet

decode: LDI     @sub_index,R5
        LDI     store_words,AR7
        LDI     0,R4
        CMPI    CMD_W32,R1
        BEQ     check
        LDI     merge_units,AR7
        LDI     1,R4
        CMPI    CMD_W16,R1
        BEQ     check
        LDI     2,R4
        CMPI    CMD_BYTE,R1
        BEQ     check
        BR      answer

; The buffer is packed from the low end of its first word. The rest of a destination word keeps its value.
merge_units:
        LDI     32,R6
        LSH     R3,R6                   ; the bits in a unit
        LDI     1,R7
        LSH     R6,R7
        SUBI    1,R7                    ; their mask
        LDI     0,R4                    ; the unit's lowest bit in the buffer word
        MPYI    R6,R5                   ; and in the destination word

merge:  NEGI    R4,R2
        LDI     *AR0,R1
        LSH     R2,R1
        AND     R7,R1
        LSH     R5,R1                   ; the unit in its new place
        LSH3    R5,R7,R3
        LDI     *AR1,R2
        ANDN    R3,R2
        OR      R2,R1
        STI     R1,*AR1
        CMPI    *AR1,R1
        BNE     answer

        ADDI    R6,R4
        AND     31,R4
        BNZ     same_source
        ADDI    1,AR0
same_source:
        ADDI    R6,R5
        AND     31,R5
        BNZ     same_destination
        ADDI    1,AR1
same_destination:
        DB      AR2,merge
        BR      done
