; The debugger takes this script at start-up. It describes the memory of a KALDRAN-31.
MR
; the board's RAM
MA 0x000000,0x200000,RAM
; the DSP's own peripherals, and its RAM
MA 0x808000,0x1800,RAM
MA 0x809800,0x800,RAM
; the expansion area
MA 0xC00000,0x400000,RAM
MAP ON
