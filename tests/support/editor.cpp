#include "support/editor.h"

#include <gtest/gtest.h>

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/block.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/mouse_driver.h"

void test_start_view(int16_t xsize, int16_t ysize) {
  gr_init();
  gr_reset_clip();
  gr_fill_box(0, 0, gr_max_x, gr_max_y, 0, GR_PSET);
  ms_pointer_shown = 0;
  if (!pat_dots()) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_size = {xsize, ysize};
  ed_cursor_home();
  hist_reset();
}

void test_start_editor() {
  test_start_view(2, 2);
  ed_range_active = 0;
  mouse_driver_install(true);
  ms_set_speed(8);
  ASSERT_EQ(ms_init(), 0);
  ms_prev_left = ms_prev_right = 0;
}
