#pragma once
// The four latches: every read of the window loads them with the byte at that address in each
// plane (plane k in bits 8k+7..8k); write modes 0, 2 and 3 combine with them, write mode 1 stores them.
#include <cstdint>

struct VgaLatches {
  uint32_t planes;
};

extern VgaLatches vga_latches;
