#pragma once
// The PC-9801 beeper as the BIOS reaches it: INT 18h AH = 17h sounds it, AH = 18h silences it.
#include <cstdint>

void beeper_int18(uint16_t ax);
