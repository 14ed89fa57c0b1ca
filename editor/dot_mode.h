#pragma once
#include <cstdint>
// Dot mode: set and clear single dots with keys, or paint them with a mouse button held.
extern int16_t ed_rb_dot_off;  // 1: the right button clears dots instead of leaving the mode
int16_t ed_dot_mode();
