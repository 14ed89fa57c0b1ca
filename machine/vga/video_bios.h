#pragma once
// The video BIOS (INT 10h), functions 00h (set video mode) and 0Fh (get video mode), for the two
// modes the machine uses: 03h, 80 x 25 text (the mode it starts in), and 12h, 640 x 480 in 16
// colours. Setting a mode programs the adapter's registers for it and, unless bit 7 of the mode
// number is set, clears video memory. Other mode numbers leave the adapter as it is.
#include <cstdint>

struct VideoBiosRegs {
  uint8_t ah, al, bh;
};

void vga_int10(VideoBiosRegs* r);
uint8_t vga_bios_mode();  // the mode in force (the BIOS data area byte 0040:0049h)
