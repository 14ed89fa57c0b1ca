#include "display/pointer.h"

#include "display/gr.h"

MsPointer ms_pointer;

// A cross: column 7 over rows 0 to 14 and row 7 over columns 0 to 14; row 15 and column 15 empty.
// Two bytes a row, the leftmost dot in bit 7 of the first.
const uint8_t ms_pointer_bits[32] = {
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
    0xFF, 0xFE,
    0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x00, 0x00,
};

constexpr int16_t POINTER_HALF = 7;
constexpr int16_t POINTER_SIZE = 16;
constexpr int16_t POINTER_COLOR = 15;

static void draw_pointer() {
  gr_put_bits(ms_pointer.x, ms_pointer.y, ms_pointer_bits, POINTER_SIZE, POINTER_SIZE,
              POINTER_COLOR, GR_XOR);
}

int16_t ms_pointer_move(int16_t x, int16_t y) {
  if (ms_pointer.shown) return 1;
  if (x < 0 || x > gr_state.max_x || y < 0 || y > gr_state.max_y) return 1;
  ms_pointer.x = static_cast<int16_t>(x - POINTER_HALF);
  ms_pointer.y = static_cast<int16_t>(y - POINTER_HALF);
  return 0;
}

int16_t ms_pointer_show() {
  if (ms_pointer.shown) return 1;
  draw_pointer();
  ms_pointer.shown = 1;
  return 0;
}

// Exclusive-or a second time puts the screen back as it was.
int16_t ms_pointer_hide() {
  if (!ms_pointer.shown) return 1;
  draw_pointer();
  ms_pointer.shown = 0;
  return 0;
}
