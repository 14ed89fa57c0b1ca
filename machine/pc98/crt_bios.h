#pragma once
// The PC-9801 CRT BIOS (INT 18h), the display functions:
//   0Ch start the text screen display     0Dh stop the text screen display
//   40h start the graphics screen display 41h stop the graphics screen display
//   42h set the graphics display area: CH bits 7-6 = area (11 = all 400 rows), bit 5 = 1 monochrome,
//       bit 4 = bank
// Other functions of INT 18h (keyboard, beeper) are not here. No function returns a result.
#include <cstdint>

struct CrtBiosRegs {
  uint8_t ah, ch;
};

void pc98_crt_bios(CrtBiosRegs* r);

bool pc98_graphics_display_on();
uint8_t pc98_graphics_area();  // the last CH given to function 42h
