// yarvo98's forms of the keyboard and mouse: PC-98 keyboard BIOS (INT 18h), the Microsoft or NEC
// mouse driver interface chosen by ms_state.is_microsoft at each call.
#include "input/events.h"
#include "input/mouse.h"
#include "machine/keyboard.h"
#include "machine/pc98/keyboard_bios.h"

// Keyboard BIOS, INT 18h.

uint8_t ev_shift_state() {
  KbdRegs r = {0x0200, 0, false};
  kbd_int18(&r);
  return static_cast<uint8_t>(r.ax & 0xFF);
}

int16_t ev_key_ready() {
  KbdRegs r = {0x0100, 0, false};
  kbd_int18(&r);
  return (r.bx >> 8) != 0 ? 1 : 0;
}

uint16_t ev_key_read() {
  KbdRegs r = {0x0000, 0, false};
  kbd_int18(&r);
  return r.ax;
}

// Shift state: bit 0 SHIFT, bit 4 CTRL.
uint16_t ev_shift_flags(uint8_t state) {
  return static_cast<uint16_t>(((state & 0x01) ? EV_SHIFT : 0) | ((state & 0x10) ? EV_CTRL : 0));
}

// Key codes: 3Ah up, 3Bh left, 3Ch right, 3Dh down; f·1 to f·10 are 62h..6Bh.
int16_t ev_arrow_step(uint8_t scan, int8_t* dx, int8_t* dy) {
  switch (scan) {
    case 0x3A: *dy = -1; return 1;
    case 0x3B: *dx = -1; return 1;
    case 0x3C: *dx = 1; return 1;
    case 0x3D: *dy = 1; return 1;
    default: return 0;
  }
}

// ROLL UP brings the next page (36h), ROLL DOWN the one before (37h); HOME CLR is 3Eh and HELP,
// the key where the PC has End, 3Fh.
uint8_t ev_nav_key(uint8_t scan) {
  switch (scan) {
    case 0x36: return EV_NAV_NEXT;
    case 0x37: return EV_NAV_PREV;
    case 0x3E: return EV_NAV_FIRST;
    case 0x3F: return EV_NAV_LAST;
    default: return EV_NAV_NONE;
  }
}

int16_t ev_is_function_key(uint8_t scan) { return scan >= 0x62 && scan <= 0x6B ? 1 : 0; }

// Mouse driver: the Microsoft or NEC interface, by ms_state.is_microsoft at each call.

void ms_read(int16_t* left, int16_t* right, int16_t* x, int16_t* y) {
  ms_read_form(ms_state.is_microsoft != 0, left, right, x, y);
}

void ms_set_range(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ms_set_range_form(ms_state.is_microsoft != 0, x1, y1, x2, y2);
}
