#pragma once
// The program's side of the mouse driver (INT 33h), the mouse set-up and the speed setting
// (the beep is machine/beep.h).
// - The mouse is a source of travel and two buttons only; the driver's own cursor stays hidden.
// - ms_read and ms_set_range come in the machine's form (input/pc98: Microsoft or NEC by
//   ms_state.is_microsoft at each call; input/vga: Microsoft always); the other calls are the same.
#include <cstdint>

struct MsState {
  int16_t present = 0;
  int16_t is_microsoft = 0;  // yarvo98 only; yarvovga ignores it
  int16_t speed = 8;         // dots of travel per cell step, 4..32
};
extern MsState ms_state;
inline void ms_state_reset() { ms_state = MsState(); }
constexpr int16_t MS_PARK_X = 296;
constexpr int16_t MS_PARK_Y = 96;

// Driver operations.
int16_t ms_reset();  // 1 when a driver is installed
void ms_hide_cursor();
void ms_read(int16_t* left, int16_t* right, int16_t* x, int16_t* y);  // machine form
void ms_set_pos(int16_t x, int16_t y);
void ms_set_ratio(int16_t horizontal, int16_t vertical);  // mickeys per 8 dots
void ms_set_range(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // machine form
// The wheel's notches since the last call (positive towards the user), through the driver's
// extension for it; 0 without a mouse. Only the font map reads it.
int16_t ms_wheel_read();
// The two driver interfaces, for the machines' forms above. Microsoft: buttons in BX bits 0 (left)
// and 1 (right), ranges at 0007h/0008h. NEC: a button is down while AX (left) or BX (right) is
// not 0, ranges at 0010h/0011h.
void ms_read_form(bool microsoft, int16_t* left, int16_t* right, int16_t* x, int16_t* y);
void ms_set_range_form(bool microsoft, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

int16_t ms_init();  // 0 when a mouse is ready, 1 when there is no driver
void ms_set_speed(int16_t value);
// A speed kept to 4..32: what ms_state.speed always holds.
int16_t ms_speed_clamp(int value);
