/*
 * Draws a striped test background and compares clip rectangles by their four edges.
 */
#include "support/ui_screen.h"

void paint_background() {
  gr_reset_clip();
  gr_fill_box(0, 0, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  // Colours run 1 to 15: row 42 gets 15, row 45 is 1 again.
  for (int16_t y = 0; y <= gr_state.max_y; y += 3)
    gr_hline(0, gr_state.max_x, y, static_cast<int16_t>(1 + (y / 3) % 15), GR_PSET);
  for (int16_t x = 0; x <= gr_state.max_x; x += 5) gr_vline(x, 0, gr_state.max_y, 10, GR_PSET);
}

bool same_clip(const Rect& a, const Rect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
