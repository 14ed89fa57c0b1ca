#pragma once
// The INT 33h mouse driver model.
// - Position kept inside its range (functions 0007h/0008h, or 0010h/0011h of the NEC form), moved by
//   host travel in mickeys (dots = mickeys * 8 / ratio, function 000Fh, 8 : 8 after the program's
//   set-up) and set by function 0004h.
// - Status (0003h): CX = x, DX = y; buttons in the Microsoft form (BX bit 0 left, bit 1 right) or
//   the NEC form (AX = FFFFh while left is down, BX = FFFFh while right is down, else 0).
// - A driver that understands both interfaces (the machine's nec_mouse: the PC-9801's) answers in
//   the form of the range functions the program used last; the PC's driver is a Microsoft one and
//   ignores 0010h/0011h.
// - Not installed: function 0000h answers AX = 0 and every other call leaves the registers alone.
// - The wheel, an extension of this model that neither interface has: the host counts its notches
//   (positive towards the user, as a page scrolls down), and function MOUSE_WHEEL_FUNCTION answers
//   BX = the notches since its last call (signed) and starts the count again. Reset (0000h) drops
//   them. A program that never calls it sees the driver as it always was.
#include <cstdint>

struct MouseRegs {
  uint16_t ax, bx, cx, dx;
};

void int33(MouseRegs* r);
constexpr uint16_t MOUSE_WHEEL_FUNCTION = 0x00F0;

// Host side.
void mouse_driver_install(bool present);  // also puts the driver into its reset state
bool mouse_driver_installed();
void mouse_host_motion(int dx, int dy);   // relative travel in mickeys
void mouse_host_buttons(bool left, bool right);
void mouse_host_wheel(int notches);       // positive: towards the user
uint64_t mouse_status_reads();  // how many 0003h calls so far
uint64_t mouse_wheel_reads();   // how many calls of the wheel's function so far
