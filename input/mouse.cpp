/*
 * Packs each mouse request into registers for INT 33h and unpacks the answer. ms_init comes first:
 * only it sets ms_state.present here, without which ev_poll and ms_wheel_read leave the driver
 * alone. Positions serve as travel from the park point, which ev_poll divides by ms_state.speed.
 */
#include "input/mouse.h"

#include "machine/mouse_driver.h"

MsState ms_state;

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

int16_t ms_wheel_read() {
  if (!ms_state.present) return 0;
  return static_cast<int16_t>(call(MOUSE_WHEEL_FUNCTION).bx);
}

void ms_set_ratio(int16_t horizontal, int16_t vertical) {
  call(0x000F, static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical));
}

int16_t ms_init() {
  // Cleared before the reset, so a failed one leaves no mouse marked present from an earlier call.
  ms_state.present = 0;
  if (!ms_reset()) return 1;
  // The range only bounds the travel between two polls, so it is the same on both machines.
  ms_set_range(0, 0, 639, 399);
  ms_hide_cursor();
  ms_set_ratio(8, 8);
  ms_set_pos(MS_PARK_X, MS_PARK_Y);
  ms_state.present = 1;
  return 0;
}

// In the Microsoft form AX still holds the function number 3 afterwards, so reading it the NEC way
// would show the left button down.
void ms_read_form(bool microsoft, int16_t* left, int16_t* right, int16_t* x, int16_t* y) {
  MouseRegs r = call(0x0003);
  if (microsoft) {
    *left = (r.bx & 1) ? 1 : 0;
    *right = (r.bx & 2) ? 1 : 0;
  } else {
    *left = r.ax != 0 ? 1 : 0;
    *right = r.bx != 0 ? 1 : 0;
  }
  *x = static_cast<int16_t>(r.cx);
  *y = static_cast<int16_t>(r.dx);
}

void ms_set_range_form(bool microsoft, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  call(microsoft ? 0x0007 : 0x0010, static_cast<uint16_t>(x1), static_cast<uint16_t>(x2));
  call(microsoft ? 0x0008 : 0x0011, static_cast<uint16_t>(y1), static_cast<uint16_t>(y2));
}

// The lower bound also keeps ev_poll from dividing by 0: 0 gives 4, 50 gives 32.
int16_t ms_speed_clamp(int value) {
  constexpr int16_t MS_SPEED_MIN = 4;
  constexpr int16_t MS_SPEED_MAX = 32;
  return value < MS_SPEED_MIN ? MS_SPEED_MIN
         : value > MS_SPEED_MAX ? MS_SPEED_MAX
                                : static_cast<int16_t>(value);
}

void ms_set_speed(int16_t value) { ms_state.speed = ms_speed_clamp(value); }
