; Routines for NETHOST's graphics service; they go with mailbox.asm.

GOP_INITGRAPH           .set    020Ch
GOP_SETFILLSTYLE        .set    040Ah
GOP_CLOSEGRAPH          .set    1002h
GOP_SETCOLOR            .set    1103h
GOP_LINETO              .set    1202h
GOP_MOVETO              .set    1203h
GOP_SETTEXTJUSTIFY      .set    1204h
GOP_SETTEXTSTYLE        .set    1303h
GOP_SETLINESTYLE        .set    1304h
GOP_BAR                 .set    1400h
GOP_RECTANGLE           .set    1401h
GOP_LINE                .set    1402h
GOP_OUTTEXTXY           .set    8203h

HAS_TEXT                .set    8000h
END_OF_LIST             .set    0

        .text

; Carries out the list at AR0. Each entry is an operation code, as many arguments as its bits 8-11 say, and for a
; string operation a text.
draw_list:
        LDI     *AR0++,R0
        RETSZ
        LDI     payload,AR1
        STI     R0,*AR1++
        LDI     R0,R2
        LSH     -8,R2
        AND     0Fh,R2
        CALLNZ  copy_word
        TSTB    HAS_TEXT,R0
        CALLNZ  copy_text
        LDI     SRV_GRAPHICS,R0
        CALL    request
        BR      draw_list

; Carries out operation R0 for the point R1, R2.
draw_point:
        LDI     payload,AR1
        STI     R0,*AR1++
        STI     R1,*AR1++
        STI     R2,*AR1++
        LDI     SRV_GRAPHICS,R0
        BR      request
