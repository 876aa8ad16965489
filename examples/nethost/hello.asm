; Prints its arguments, copies hello.nli to hello.cpy, and exits with the number of arguments (255 if the copy fails).

COPY_FAILED     .set    255

        .data
greeting:       .packed "Hello from the DSP"
argument_label: .packed "argument "
separator:      .packed ": "
source_file:    .packed "hello.nli"
                .packed "rb"
copy_file:      .packed "hello.cpy"
                .packed "wb"
copied_text:    .packed " bytes copied from hello.nli to hello.cpy"
failure_text:   .packed "cannot copy hello.nli to hello.cpy"

        .bss
buffer: .space  MAILBOX_WORDS

        .text
main:   LDI     greeting,AR0
        CALL    put_text
        CALL    put_newline
        CALL    print_arguments
        CALL    copy
        BN      report_failure
        CALL    put_number
        LDI     copied_text,AR0
        BR      last_line
report_failure:
        LDI     COPY_FAILED,R7
        LDI     failure_text,AR0
last_line:
        CALL    put_text
        CALL    put_newline
        LDI     R7,R0
        RETS

; Counts them in R7.
print_arguments:
        LDI     0,R7
next_argument:
        LDI     R7,R0
        ADDI    1,R0
        CMPI    0FFh,R0                         ; the highest index that a request can name
        RETSGT
        CALL    get_argument
        RETSZ
        ADDI    1,R7
        LDI     payload,AR0
        LDI     buffer,AR1
        CALL    copy_text
        LDI     argument_label,AR0
        CALL    put_text
        LDI     R7,R0
        CALL    put_number
        LDI     separator,AR0
        CALL    put_text
        LDI     buffer,AR0
        CALL    put_text
        CALL    put_newline
        BR      next_argument

; Returns the number of bytes copied, or -1. R4 and R5 are the handles, and R6 counts.
copy:   LDI     source_file,AR0
        CALL    file_open
        RETSN
        LDI     R0,R4
        LDI     copy_file,AR0
        CALL    file_open
        RETSN
        LDI     R0,R5
        LDI     0,R6
next_block:
        LDI     R4,R0
        LDI     buffer,AR0
        CALL    file_read
        BZ      close_both
        LDI     R0,R3
        ADDI    R0,R6
        LDI     R0,R1
        LDI     R5,R0
        LDI     buffer,AR0
        CALL    file_write
        CMPI    R3,R0
        BZ      next_block
        LDI     -1,R6
close_both:
        LDI     R4,R0
        CALL    file_close
        LDI     R5,R0
        CALL    file_close
        RETSN
        LDI     R6,R0
        RETS
