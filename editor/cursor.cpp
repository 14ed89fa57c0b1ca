/*
 * Moves the cell cursor; steps become absolute moves, so both obey the same limits.
 */
#include "editor/cursor.h"

#include "editor/grid.h"
#include "editor/pattern.h"

void ed_cursor_move_to(int16_t x, int16_t y) {
  // The end limits are exclusive: with xend 16, column 15 is the last accepted.
  if (x < ed_limits.xmin || x >= ed_limits.xend || y < ed_limits.ymin || y >= ed_limits.yend) return;
  pat_state.cursor_x = x;
  pat_state.cursor_y = y;
  grid_draw_cursor();
}

void ed_cursor_step(int16_t dx, int16_t dy) {
  ed_cursor_move_to(static_cast<int16_t>(pat_state.cursor_x + dx), static_cast<int16_t>(pat_state.cursor_y + dy));
}

int16_t ed_cursor_home() {
  pat_state.cursor_x = 0;
  pat_state.cursor_y = 0;
  ed_limits_reset();
  return 1;
}
