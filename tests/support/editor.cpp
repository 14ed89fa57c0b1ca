/*
 * Sets the global display, pattern, cursor and mouse state that tests start from, and draws the
 * message line they compare with. test_start_editor builds on test_start_view, while
 * test_start_file_menu leaves the pattern alone.
 */
#include "support/editor.h"

#include <gtest/gtest.h>

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/block.h"
#include "editor/cursor.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/mouse_driver.h"

void test_start_view(int16_t xsize, int16_t ysize) {
  gr_init();
  gr_reset_clip();
  gr_fill_box(0, 0, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  ms_pointer.shown = 0;
  // The store can outlive a test, so it is allocated only when missing; pat_clear then drops what
  // an earlier test drew.
  if (!pat_dots()) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_state.size = {xsize, ysize};
  ed_cursor_home();
  hist_reset();
}

void test_start_editor() {
  test_start_view(2, 2);
  ed_block_reset();
  mouse_driver_install(true);
  ms_set_speed(8);
  ASSERT_EQ(ms_init(), 0);
  ev_state.prev_left = ev_state.prev_right = 0;
}

void test_start_file_menu() {
  mouse_driver_install(false);
  ms_init();
  gr_init();
  gr_reset_clip();
  ms_pointer.shown = 0;
  ed_cursor_home();
  grid_redraw_all();
}

Shot message_shot(const std::string& text) {
  Shot before = shot(0, 10, 511, 19);
  gr_reset_clip();
  gr_fill_box(0, 10, 511, 19, 0, GR_PSET);
  gr_set_color(15);
  gr_puts(0, 10, text.c_str(), GR_PSET);
  // The hint starts 20 dots after the text: 5 characters give 8 * 5 + 20 = 60.
  gr_puts(8 * static_cast<int16_t>(text.size()) + 20, 10, "Hit any key.", GR_PSET);
  Shot drawn = shot(0, 10, 511, 19);
  for (int y = before.y1; y <= before.y2; ++y)
    for (int x = before.x1; x <= before.x2; ++x) gr_pset(x, y, before.at(x, y), GR_PSET);
  return drawn;
}
