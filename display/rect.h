#pragma once
// A rectangle with both corners included: screen dots for the drawing interface, cells for the
// editor's selected range. A header of its own, so that holding one needs no drawing code.
#include <cstdint>

struct Rect {
  int16_t x1, y1, x2, y2;  // both corners included
};
