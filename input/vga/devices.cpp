// yarvovga's forms of the keyboard, mouse and beep: PC keyboard BIOS (INT 16h, the enhanced
// functions), the Microsoft mouse driver interface, the PC speaker.
#include "input/events.h"
#include "input/mouse.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/pc/speaker.h"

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

int16_t ev_is_function_key(uint8_t scan) { return scan >= 0x3B && scan <= 0x44 ? 1 : 0; }

// Mouse driver, Microsoft form: buttons in BX bits 0 (left) and 1 (right), ranges at 0007h/0008h.

void ms_read(int16_t* left, int16_t* right, int16_t* x, int16_t* y) {
  MouseRegs r = {0x0003, 0, 0, 0};
  int33(&r);
  *left = (r.bx & 1) ? 1 : 0;
  *right = (r.bx & 2) ? 1 : 0;
  *x = static_cast<int16_t>(r.cx);
  *y = static_cast<int16_t>(r.dx);
}

void ms_set_range(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MouseRegs h = {0x0007, 0, static_cast<uint16_t>(x1), static_cast<uint16_t>(x2)};
  int33(&h);
  MouseRegs v = {0x0008, 0, static_cast<uint16_t>(y1), static_cast<uint16_t>(y2)};
  int33(&v);
}

// PC speaker at 1200 Hz: timer channel 2 in square-wave mode (control word B6h: channel 2,
// low then high byte, mode 3), divisor to port 42h, then port 61h bits 0 (gate) and 1 (data).
constexpr uint16_t SPEAKER_DIVISOR = 1193182 / 1200;

void snd_machine_beep() {
  speaker_port_out(0x43, 0xB6);
  speaker_port_out(0x42, static_cast<uint8_t>(SPEAKER_DIVISOR & 0xFF));
  speaker_port_out(0x42, static_cast<uint8_t>(SPEAKER_DIVISOR >> 8));
  uint8_t gate = speaker_port_in(0x61);
  speaker_port_out(0x61, static_cast<uint8_t>(gate | 0x03));
  dos_delay_ms(50);
  speaker_port_out(0x61, static_cast<uint8_t>(gate & ~0x03));
}
