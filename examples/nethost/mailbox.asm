; The DSP's side of NETHOST's mailbox: the start-up code, and routines for the basic and the file services.
;
; A program supplies `main`, which returns its exit code in R0. Everything lies in the first 32K words, so DP stays 0 and
; an address fits an immediate. Texts are packed. The routines may change R0-R2 and AR0-AR1, and no other register.

SRV_PUTC        .set    01h
SRV_POLL_KEY    .set    02h
SRV_EXIT        .set    03h
SRV_ARGV        .set    05h
SRV_PUTS        .set    06h
SRV_GRAPHICS    .set    0C0h
SRV_STDIO       .set    0C1h

SIO_FCLOSE      .set    SRV_STDIO | 1 << 8
SIO_FOPEN       .set    SRV_STDIO | 8 << 8
SIO_FREAD       .set    SRV_STDIO | 11 << 8
SIO_FWRITE      .set    SRV_STDIO | 16 << 8

MAILBOX_WORDS   .set    64
BLOCK_WORDS     .set    MAILBOX_WORDS-2         ; the most that one write can carry
HOST_REQUEST    .set    8                       ; its bit in IE and IF
NEWLINE         .set    10

        .sect   ".vectors", 0
        .word   start
        .org    4
        .word   host_has_replied

; The flag is loaded with the program, so that a run never starts with that of the run before.
        .sect   ".mailbox", 40h
mailbox:        .space  1
payload:        .space  MAILBOX_WORDS-1
mailbox_flag:   .word   0

        .text   100h
        .data   1000h
        .bss    2000h
stack:  .space  100h

        .entry  start

        .text
start:  LDI     0,ST
        LDI     0,DP
        LDI     stack,SP
        LDI     HOST_REQUEST,IE
        CALL    main
        LSH     8,R0
        OR      SRV_EXIT,R0
        CALL    short_request
        BR      $

; Sends a request and waits for the reply, whose 16-bit result comes back in R0 and in the flags.
; R0: the service code, with the sub-code in the byte above it. AR1: just behind the arguments, which begin at `payload`.
short_request:                                  ; one without arguments
        LDI     payload,AR1
request:
        LSH     16,R0
        SUBI    mailbox,AR1
        OR      AR1,R0
        STI     R0,@mailbox
        LDI     @mailbox_flag,R0
        ADDI    1,R0
        STI     R0,@mailbox_flag
        IDLE                                    ; interrupts are enabled only here, so the reply cannot be missed
        LDI     @mailbox,R0
        ASH     -16,R0
host_has_replied:
        RETS

; Copies the text at AR0 to AR1, and leaves both behind the word that holds its NUL.
copy_text:
        LDI     *AR0++,R1
        STI     R1,*AR1++
        LDI     0FFh,R2
next_byte:
        TSTB    R2,R1
        RETSZ
        LSH     8,R2
        BNZ     next_byte
        BR      copy_text

; Prints the text at AR0.
put_text:
        LDI     payload,AR1
        CALL    copy_text
        LDI     SRV_PUTS,R0
        BR      request

put_newline:
        LDI     NEWLINE,R0
; Prints the character in R0.
put_char:
        LSH     8,R0
        OR      SRV_PUTC,R0
        BR      short_request

; Prints R0, from 0 to 2^28 - 1, in decimal.
put_number:
        LDI     10,R1
        LSH     27,R1
        RPTS    27
        SUBC    R1,R0                           ; leaves the remainder above a quotient of 28 bits
        LDI     R0,R1
        LSH     -28,R1
        PUSH    R1
        LSH     4,R0
        LSH     -4,R0
        CALLNZ  put_number
        POP     R0
        ADDI    '0',R0
        BR      put_char

; Fetches word R0 of the command line into `payload`; word 0 is the network's name. Z is set when there is none.
get_argument:
        LSH     8,R0
        OR      SRV_ARGV,R0
        CALL    short_request
        LDI     @mailbox,R0
        AND     0FFh,R0
        CMPI    1,R0
        RETS

; Waits for a key and returns it in R0.
get_key:
        LDI     SRV_POLL_KEY,R0
        CALL    short_request
        BZ      get_key
        RETS

; Opens the file whose name is at AR0, with the mode that follows the name. Returns the handle, or -1.
file_open:
        LDI     payload,AR1
        CALL    copy_text
        CALL    copy_text
        LDI     SIO_FOPEN,R0
        BR      request

; Closes handle R0. Returns 0, or -1.
file_close:
        LDI     payload,AR1
        STI     R0,*AR1++
        LDI     SIO_FCLOSE,R0
        BR      request

; Reads at most a block from handle R0 to AR0. Returns the number of bytes.
file_read:
        LDI     BLOCK_WORDS*4,R1
        CALL    put_handle_and_size
        LDI     SIO_FREAD,R0
        CALL    request
        LDI     AR0,AR1
        LDI     payload,AR0
        CALL    copy_block
        LDI     R0,R0
        RETS

; Writes R1 bytes, at most a block, from AR0 to handle R0. Returns the number that were written.
file_write:
        CALL    put_handle_and_size
        CALL    copy_block
        LDI     SIO_FWRITE,R0
        BR      request

put_handle_and_size:
        LSH     16,R1
        OR      R0,R1
        LDI     payload,AR1
        STI     R1,*AR1++
        RETS

copy_block:                                     ; from AR0 to AR1
        LDI     BLOCK_WORDS,R2
copy_word:
        LDI     *AR0++,R1
        STI     R1,*AR1++
        SUBI    1,R2
        BNZ     copy_word
        RETS
