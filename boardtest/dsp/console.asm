; A partner for KRTXMON: it prompts, echoes a line and answers with the line backwards.
;
;     kobjld3 console.out -imD8000 -cr0
;     krtxmon

BACKSPACE       .set    8
LINE_FEED       .set    10
RETURN          .set    13
LINE_SIZE       .set    72
QUEUE_SIZE      .set    1024            ; a power of two

        .sect   ".vectors", data, 0
        .word   start

        .sect   ".mailbox", data, 40h   ; at byte 100h
output_flag:    .word   0
output:         .word   0
input_flag:     .word   0
input:          .word   0
counter:        .word   0               ; the lines answered so far

; IR0 and IR1 are where the queue of keys is written and read; AR5 is the queue and AR4 the end of the line.
        .text   80h
start:  LDP     counter
        LDI     stack-1,SP
        LDI     queue,AR5
        LDI     0,IR0
        LDI     0,IR1
        LDI     greeting,AR0
        CALL    put_string
        LDI     LINE_FEED,R0
        CALL    put_character

ask:    LDI     prompt,AR0
        CALL    put_string
        LDI     line,AR4
edit:   CALL    get_key
        CMPI    RETURN,R0
        BEQ     answer
        CMPI    BACKSPACE,R0
        BEQ     erase
        CMPI    ' ',R0
        BLT     edit
        CMPI    line+LINE_SIZE,AR4
        BEQ     edit
        STI     R0,*AR4++
        CALL    put_character
        BR      edit

erase:  CMPI    line,AR4
        BEQ     edit
        SUBI    1,AR4
        LDI     rub_out,AR0
        CALL    put_string
        BR      edit

answer: LDI     LINE_FEED,R0
        CALL    put_character
        CMPI    line,AR4
        BEQ     ask
        LDI     @counter,R0
        ADDI    1,R0
        STI     R0,@counter
backwards:
        LDI     *--AR4,R0
        CALL    put_character
        CMPI    line,AR4
        BNE     backwards
        BR      answer                  ; the line is empty now, so this only ends it

; Prints the string at AR0.
put_string:
        LDI     *AR0++,R0
        RETSZ
        CALL    put_character
        BR      put_string

; Prints R0. The monitor holds only one key for us, so pasted text would be lost if we did not listen meanwhile.
put_character:
        CALL    listen
        LDI     @output_flag,R1
        BNZ     put_character
        STI     R0,@output
        LDI     1,R1
        STI     R1,@output_flag
        RETS

; Waits for a key, and gives it in R0.
get_key:
        CALL    listen
        CMPI    IR0,IR1
        BEQ     get_key
        LDI     *+AR5(IR1),R0
        ADDI    1,IR1
        AND     QUEUE_SIZE-1,IR1
        RETS

; Moves a key that is waiting into the queue, unless that is full. Uses R1 and R2.
listen: LDI     @input_flag,R1
        RETSZ
        LDI     IR0,R2
        ADDI    1,R2
        AND     QUEUE_SIZE-1,R2
        CMPI    IR1,R2
        RETSEQ
        LDI     @input,R1
        STI     R1,*+AR5(IR0)
        LDI     R2,IR0
        LDI     0,R1
        STI     R1,@input_flag
        RETS

        .data
greeting:       .string "This is the DSP. Type a line, and get it back backwards."
prompt:         .string "dsp> "
rub_out:        .word   BACKSPACE, ' ', BACKSPACE, 0

        .bss
stack:          .space  8
line:           .space  LINE_SIZE
queue:          .space  QUEUE_SIZE

        .entry  start
