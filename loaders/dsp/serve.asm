; What the two DSP-side loaders share: greeting the host, waiting for its commands, checking them and storing words.
;
; The source before this one lays out the mailbox and defines LOADER_ID, BUFFER, BUFFER_WORDS and these labels:
;   start    ends at "greet", with the result to report in R0
;   decode   gets the command in R1. It goes to "answer" if it does not know it, else to "check" with
;              R4   the base-2 logarithm of the number of units in a word
;              R5   the position of the first unit in its word
;              AR7  the routine that stores the units
; The build defines READY_ID, ON_CHIP_LAST and IMAGE_BYTES. No interrupt is enabled, and no stack is needed.

POSTED          .set    2               ; the handshake while a command waits
CMD_W32         .set    100h
CMD_BYTE        .set    101h
CMD_W16         .set    102h

E_COMMAND       .set    1
E_WRITE         .set    10
E_LENGTH        .set    11
E_START         .set    12
E_END           .set    13
E_AREA          .set    14

last_address:   .word   0FFFFFFh
on_chip_first:  .word   800000h
on_chip_last:   .word   ON_CHIP_LAST

greet:  LDI     READY_ID,R1
        STI     R1,@ready_id
        LDI     LOADER_ID,R1
        STI     R1,@loader_id
        LDI     BUFFER,R1
        STI     R1,@buffer_address
        LDI     BUFFER_WORDS,R1
        STI     R1,@buffer_size

; Reports the result in R0. The host reads it once the handshake is 0.
answer: STI     R0,@result
        LDI     0,R0
        STI     R0,@handshake
wait:   LDI     @handshake,R0
        CMPI    POSTED,R0
        BNE     wait
        LDI     E_COMMAND,R0
        LDI     @command,R1
        BR      decode

check:  LDI     E_LENGTH,R0
        NEGI    R4,R3                   ; as a shift count, from units to words
        LSH3    R3,R5,R1
        BNZ     answer                  ; no such position
        LDI     @count,AR2
        SUBI    1,AR2                   ; a count of 0 becomes the largest
        LSH3    R3,AR2,R1
        CMPI    BUFFER_WORDS,R1
        BHS     answer

        LDI     E_START,R0
        LDI     @address,AR1
        CMPI    @last_address,AR1
        BHI     answer

        LDI     E_END,R0
        ADDI3   R5,AR2,R1
        LSH     R3,R1
        ADDI    AR1,R1                  ; the last word to be written
        CMPI    @last_address,R1
        BHI     answer

        LDI     E_AREA,R0
        CMPI    @on_chip_first,AR1
        BLO     answer
        CMPI    @on_chip_last,R1
        BHI     answer

; A routine stores AR2 + 1 units from AR0 to AR1, and goes to "answer" as soon as a word does not read back.
        LDI     E_WRITE,R0
        LDI     BUFFER,AR0
        BU      AR7

store_words:
        LDI     *AR0++,R1
        STI     R1,*AR1
        CMPI    *AR1++,R1
        BNE     answer
        DB      AR2,store_words
done:   LDI     0,R0
        BR      answer

        .org    IMAGE_BYTES/4-1
        .word   0
