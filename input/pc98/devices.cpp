// yarvo98's forms of the keyboard, mouse and beep: PC-98 keyboard BIOS (INT 18h), the Microsoft
// or NEC mouse driver interface chosen by ms_is_microsoft at each call, the BIOS beeper.
#include "input/events.h"
#include "input/mouse.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/pc98/beeper.h"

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

int16_t ev_is_function_key(uint8_t scan) { return scan >= 0x62 && scan <= 0x6B ? 1 : 0; }

// Mouse driver: Microsoft form reports the buttons in BX bits 0 and 1 and has its ranges at
// 0007h/0008h; NEC's form reports each button as a non-zero AX (left) or BX (right) and has its
// ranges at 0010h/0011h.

void ms_read(int16_t* left, int16_t* right, int16_t* x, int16_t* y) {
  MouseRegs r = {0x0003, 0, 0, 0};
  int33(&r);
  if (ms_is_microsoft) {
    *left = (r.bx & 1) ? 1 : 0;
    *right = (r.bx & 2) ? 1 : 0;
  } else {
    *left = r.ax != 0 ? 1 : 0;
    *right = r.bx != 0 ? 1 : 0;
  }
  *x = static_cast<int16_t>(r.cx);
  *y = static_cast<int16_t>(r.dx);
}

void ms_set_range(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  uint16_t horizontal = ms_is_microsoft ? 0x0007 : 0x0010;
  uint16_t vertical = ms_is_microsoft ? 0x0008 : 0x0011;
  MouseRegs h = {horizontal, 0, static_cast<uint16_t>(x1), static_cast<uint16_t>(x2)};
  int33(&h);
  MouseRegs v = {vertical, 0, static_cast<uint16_t>(y1), static_cast<uint16_t>(y2)};
  int33(&v);
}

// Beeper: INT 18h AH = 17h on, AH = 18h off.
void snd_machine_beep() {
  beeper_int18(0x1700);
  dos_delay_ms(50);
  beeper_int18(0x1800);
}
