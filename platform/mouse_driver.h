#pragma once
// The INT 33h mouse driver model: position kept inside its range, moved by host travel
// (one dot per mickey at 8 : 8) and by function 0004h; buttons reported in the Microsoft form
// (BX bits 0, 1) or the NEC form (AX left, BX right, non-zero = pressed).
#include <cstdint>

struct MouseRegs {
  uint16_t ax, bx, cx, dx;
};

void int33(MouseRegs* r);

// Host side.
void mouse_driver_install(bool present);
void mouse_host_motion(int dx, int dy);
void mouse_host_buttons(bool left, bool right);
uint64_t mouse_status_reads();  // how many 0003h calls so far
