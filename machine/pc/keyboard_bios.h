#pragma once
// The PC keyboard BIOS, INT 16h, over the keyboard model (machine/keyboard.h).
#include "machine/keyboard.h"

// AH 10h read key (AX = word), 11h check (ZF clear and AX = word when a key waits, else ZF set),
// 12h shift state (AL: bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl; AH: bit 0 left Ctrl).
void kbd_int16(KbdRegs* r);
