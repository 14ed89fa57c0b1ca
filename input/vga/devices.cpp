// yarvovga's forms of the keyboard and mouse: PC keyboard BIOS (INT 16h, the enhanced functions)
// and the Microsoft mouse driver interface.
#include "input/events.h"
#include "input/mouse.h"
#include "machine/keyboard.h"
#include "machine/pc/keyboard_bios.h"

// Keyboard BIOS, INT 16h.

uint8_t ev_shift_state() {
  KbdRegs r = {0x1200, 0, false};
  kbd_int16(&r);
  return static_cast<uint8_t>(r.ax & 0xFF);
}

int16_t ev_key_ready() {
  KbdRegs r = {0x1100, 0, true};
  kbd_int16(&r);
  return r.zf ? 0 : 1;
}

uint16_t ev_key_read() {
  KbdRegs r = {0x1000, 0, false};
  kbd_int16(&r);
  return r.ax;
}

// Shift state: bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl.
uint16_t ev_shift_flags(uint8_t state) {
  return static_cast<uint16_t>(((state & 0x03) ? EV_SHIFT : 0) | ((state & 0x04) ? EV_CTRL : 0));
}

// Scan codes: 48h up, 4Bh left, 4Dh right, 50h down; with Ctrl they come as 8Dh, 73h, 74h, 91h.
// F1 to F10 are 3Bh..44h.
int16_t ev_arrow_step(uint8_t scan, int8_t* dx, int8_t* dy) {
  switch (scan) {
    case 0x8D: scan = 0x48; break;
    case 0x91: scan = 0x50; break;
    case 0x73: scan = 0x4B; break;
    case 0x74: scan = 0x4D; break;
    default: break;
  }
  switch (scan) {
    case 0x48: *dy = -1; return 1;
    case 0x4B: *dx = -1; return 1;
    case 0x4D: *dx = 1; return 1;
    case 0x50: *dy = 1; return 1;
    default: return 0;
  }
}

// Page Down 51h, Page Up 49h, Home 47h, End 4Fh, on the grey block and the keypad alike; with
// Ctrl they have codes of their own and stay no paging keys.
uint8_t ev_nav_key(uint8_t scan) {
  switch (scan) {
    case 0x51: return EV_NAV_NEXT;
    case 0x49: return EV_NAV_PREV;
    case 0x47: return EV_NAV_FIRST;
    case 0x4F: return EV_NAV_LAST;
    default: return EV_NAV_NONE;
  }
}

int16_t ev_is_function_key(uint8_t scan) { return scan >= 0x3B && scan <= 0x44 ? 1 : 0; }

// Mouse driver: the Microsoft interface always.

void ms_read(int16_t* left, int16_t* right, int16_t* x, int16_t* y) {
  ms_read_form(true, left, right, x, y);
}

void ms_set_range(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ms_set_range_form(true, x1, y1, x2, y2);
}
