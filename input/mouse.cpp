#include "input/mouse.h"

#include "platform/mouse_driver.h"

int16_t ms_present = 0;
int16_t ms_is_microsoft = 0;
int16_t ms_speed = 8;
int16_t snd_nobeep = 0;

static MouseRegs call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  MouseRegs r = {function, 0, cx, dx};
  int33(&r);
  return r;
}

int16_t ms_reset() { return call(0x0000).ax != 0 ? 1 : 0; }

void ms_hide_cursor() { call(0x0002); }

void ms_set_pos(int16_t x, int16_t y) {
  call(0x0004, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

void ms_set_ratio(int16_t horizontal, int16_t vertical) {
  call(0x000F, static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical));
}

int16_t ms_init() {
  ms_present = 0;
  if (!ms_reset()) return 1;
  // The range only bounds the travel between two polls, so it is the same on both machines.
  ms_set_range(0, 0, 639, 399);
  ms_hide_cursor();
  ms_set_ratio(8, 8);
  ms_set_pos(MS_PARK_X, MS_PARK_Y);
  ms_present = 1;
  return 0;
}

void ms_set_speed(int16_t value) { ms_speed = value < 4 ? 4 : value > 32 ? 32 : value; }

void snd_beep() {
  if (snd_nobeep) return;
  snd_machine_beep();
}
