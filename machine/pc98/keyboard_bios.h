#pragma once
// The PC-9801 keyboard BIOS, INT 18h, over the keyboard model (machine/keyboard.h).
#include "machine/keyboard.h"

// AH 00h read key (AX = word), 01h sense (BH = 1 and AX = word when a key waits, else BH = 0),
// 02h shift state (AL: bit 0 SHIFT, bit 4 CTRL).
void kbd_int18(KbdRegs* r);
