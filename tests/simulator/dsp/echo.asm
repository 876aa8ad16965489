; Answers each Host->DSP request: word 41h becomes word 40h + 1, and the DSP->Host request is raised.
        .word   start, 0, 0, 0, request
start:  LDI     1000h,SP
        LDI     8,IE
wait:   IDLE
        BR      wait

request:
        LDI     @40h,R0
        ADDI    1,R0
        STI     R0,@41h
        IACK    @0
        RETI
