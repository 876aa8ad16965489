; KHOSTTEST's partner. Load it with "kobjld3 hosttest.out"; KHOSTTEST starts it.

HOST_REQUEST    .set    8               ; in IF; it is polled, so no interrupt is enabled
POSTED          .set    1               ; the handshake while a command waits

CMD_SRAM        .set    1
CMD_REQUEST     .set    2
CMD_MLOCK       .set    3
CMD_PINGS       .set    4

TAKE_MLOCK      .set    740h
PONG            .set    0FFFFh
END_PINGS       .set    8000h
PINGS_ENDED     .set    7FFFh

        .sect   ".vectors", data, 0
        .word   start

        .bss    40h                     ; the mailbox, at byte 100h
ready0:         .space  1
ready1:         .space  1
command:        .space  1
handshake:      .space  1
result:         .space  1
data:           .space  4
stack:          .space  4

        .text   80h
start:  LDP     ready0
        LDI     stack-1,SP
        LDI     0,IF
        LDI     0,R7                    ; stays 0
        LDI     110h,R0
        STI     R0,@ready0
        LDI     111h,R0
        STI     R0,@ready1
        STI     R7,@command
        LDI     first_data,AR0
        LDI     2-1,RC
finish: CALL    answer
        STI     R7,@handshake

wait:   TSTB    HOST_REQUEST,IF
        BNZ     request
        LDI     @handshake,R0
        CMPI    POSTED,R0
        BNE     wait
        LDI     @command,R0
        CMPI    CMD_MLOCK,R0
        BEQ     mlock
        CMPI    CMD_PINGS,R0
        BEQ     pings
        CMPI    CMD_SRAM,R0
        BNE     wait
        LDI     sram_data,AR0
        LDI     4-1,RC
        BR      finish

request:
        ANDN    HOST_REQUEST,IF
        LDI     @command,R0
        CMPI    CMD_REQUEST,R0
        BNE     wait
        LDI     request_data,AR0
        LDI     4-1,RC
        CALL    answer
        IACK    @ready0                 ; the DSP->Host request
        BR      wait

mlock:  LDI     @data,R0
        CMPI    TAKE_MLOCK,R0
        BNE     mlock
        LDII    @data,R0                ; takes the lock
        IACK    @ready0
locked: TSTB    HOST_REQUEST,IF
        BZ      locked
        ANDN    HOST_REQUEST,IF
        SIGI                            ; releases it
        LDI     mlock_data,AR0
        LDI     2-1,RC
        CALL    answer
        STI     R7,@handshake
        IACK    @ready0
        BR      wait

pong:   LDI     @pong_word,R0
        STI     R0,@data
pings:  LDI     @data,R0
        BZ      pong
        CMPI    @end_word,R0
        BNE     pings
        LDI     pings_data,AR0
        LDI     1-1,RC
        BR      finish

; Puts RC + 1 words from AR0 into the data words, and reports success.
answer: LDI     data,AR1
        RPTB    copied
        LDI     *AR0++,R0
copied: STI     R0,*AR1++
        STI     R7,@result
        RETS

        .data
first_data:     .word   5555h, 0AAAAh
sram_data:      .word   0FEDCh, 0BA98h, 7654h, 3210h
request_data:   .word   0123h, 4567h, 89ABh, 0CDEFh
mlock_data:     .word   9988h, 7766h
pings_data:     .word   PINGS_ENDED
pong_word:      .word   PONG
end_word:       .word   END_PINGS

        .entry  start
