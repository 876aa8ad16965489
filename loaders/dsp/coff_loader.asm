; The DSP-side loader of KOBJLD3: stores words in on-chip memory. serve.asm follows.

LOADER_ID       .set    0F2h
BUFFER          .set    404h
BUFFER_WORDS    .set    1404h-BUFFER    ; up to the end of the RAM that the host has saved

TYPE_31         .set    0C31h
TYPE_33         .set    0C33h

        .text   0
        .word   start

ready_id:       .word   0
loader_id:      .word   0
handshake:      .word   0
result:         .word   0
command:        .word   0
address:        .word   0
count:          .word   0
buffer_address: .word   0
buffer_size:    .word   0

; The host names the processor in the command word. The two that it may name have the same on-chip area.
start:  LDP     ready_id
        LDI     @command,R1
        LDI     0,R0
        STI     R0,@command
        CMPI    TYPE_31,R1
        BEQ     greet
        CMPI    TYPE_33,R1
        BEQ     greet
        LDI     E_COMMAND,R0
        BR      greet

decode: LDI     store_words,AR7
        LDI     0,R4
        LDI     0,R5
        CMPI    CMD_W32,R1
        BEQ     check
        BR      answer
