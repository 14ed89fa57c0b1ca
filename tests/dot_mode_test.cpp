#include "editor/dot_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gr.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "platform/mouse_driver.h"
#include "support/script_host.h"
#include "support/vram.h"

namespace {

// Size 2 x 2 on a fresh screen, a mouse parked and no button seen yet, the cursor on (3, 3).
void start_editor() {
  gr_init();
  gr_reset_clip();
  gr_fill_box(0, 0, gr_max_x, gr_max_y, 0, GR_PSET);
  ms_pointer_shown = 0;
  if (!pat_store) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_size = {2, 2};
  ed_cursor_home();
  ed_range_active = 0;
  ed_rb_dot_off = 0;
  mouse_driver_install(true);
  ms_set_speed(8);
  ASSERT_EQ(ms_init(), 0);
  ms_prev_left = ms_prev_right = 0;
  grid_redraw_all();
  ed_cursor_move_to(3, 3);
}

uint8_t dot(int x, int y) { return pat_store[PATTERN_STRIDE * y + x]; }

// The dots of row y from column x1 to x2 as "1" and "0".
std::string row(int y, int x1, int x2) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += dot(x, y) ? '1' : '0';
  return s;
}

void put_row(int y, int x1, const char* bits) {
  for (int i = 0; bits[i]; ++i) pat_store[PATTERN_STRIDE * y + x1 + i] = bits[i] == '1';
  grid_redraw_all();
}

// Runs Dot mode over the steps; expects the steps to end it themselves. Unless a button is
// still held from choosing Dot, the mode's wait for the buttons up takes one idle poll first.
void run_dot_mode(const std::vector<ScriptStep>& steps, bool held_at_start = false) {
  std::vector<ScriptStep> all;
  if (held_at_start) {
    mouse_host_buttons(true, false);
    ms_prev_left = 1;  // the press was the main menu's Enter
  } else {
    all.push_back(step_idle());
  }
  all.insert(all.end(), steps.begin(), steps.end());
  script_host_start(all);
  EXPECT_EQ(ed_dot_mode(), 0);
  EXPECT_EQ(script_host_overrun(), 0) << "the script did not leave Dot mode";
  EXPECT_EQ(script_host_pending(), 0) << "Dot mode ended before the script did";
  script_host_stop();
}

ScriptStep left_held() { return step_buttons(true, false); }
ScriptStep released() { return step_buttons(false, false); }

struct Script {
  const char* name;
  const char* start;  // row 3 from column 2 before the mode
  std::vector<ScriptStep> steps;
  const char* want;  // row 3 from column 2 afterwards
  bool held_at_start = false;  // Dot was chosen with a left click, still held
};

TEST(dot_mode, keys_set_and_clear_the_cursor_cell) {
  const Script cases[] = {
      {"Enter sets", "00000", {step_key(HK_ENTER), step_key(HK_ESC)}, "01000"},
      {"Shift+Enter clears", "01000", {step_key(HK_ENTER, true), step_key(HK_ESC)}, "00000"},
      {"z sets", "00000", {step_char('z'), step_key(HK_ESC)}, "01000"},
      {"Z sets", "00000", {step_char('Z', true), step_key(HK_ESC)}, "01000"},
      {"x clears", "01000", {step_char('x'), step_key(HK_ESC)}, "00000"},
      {"X clears", "01000", {step_char('X', true), step_key(HK_ESC)}, "00000"},
      {"keys are not guarded", "00000",
       {step_key(HK_ENTER), step_char('x'), step_key(HK_ENTER), step_key(HK_ESC)}, "01000"},
      {"arrows move", "00000",
       {step_key(HK_RIGHT), step_key(HK_RIGHT), step_char('z'), step_key(HK_LEFT), step_key(HK_LEFT),
        step_key(HK_LEFT), step_key(HK_ENTER), step_key(HK_ESC)},
       "10010"},
      {"other keys do nothing", "01000", {step_char('q'), step_key(HK_SPACE), step_key(HK_ESC)}, "01000"},
  };
  for (const Script& c : cases) {
    SCOPED_TRACE(c.name);
    start_editor();
    put_row(3, 2, c.start);
    run_dot_mode(c.steps);
    EXPECT_EQ(row(3, 2, 6), c.want);
  }
}

TEST(dot_mode, left_button_painting) {
  const Script cases[] = {
      // The button that chose Dot is still down as the mode starts (its press was seen).
      {"the click that chose Dot does not paint", "00000",
       {left_held(), left_held(), released(), step_key(HK_ESC)}, "00000", true},
      {"the next click does", "00000",
       {left_held(), released(), left_held(), released(), step_key(HK_ESC)}, "01000", true},
      // Held on one cell: set once, then nothing: Shift, which would clear, does not act.
      {"held on one cell sets once", "00000",
       {left_held(), step_idle(), step_hold(true, false), step_idle(), released(),
        step_hold(false, false), step_key(HK_ESC)},
       "01000"},
      {"released and pressed again acts again", "00000",
       {left_held(), released(), step_hold(true, false), left_held(), released(),
        step_hold(false, false), step_key(HK_ESC)},
       "00000"},
      {"each cell the cursor rests on", "00000",
       {left_held(), step_cells(1, 0), step_idle(), step_cells(1, 0), step_idle(),
        released(), step_key(HK_ESC)},
       "01110"},
      {"cells jumped over stay", "00000",
       {left_held(), step_cells(2, 0), step_idle(), released(), step_key(HK_ESC)},
       "01010"},
      {"Shift with the left button clears", "01111",
       {step_hold(true, false), left_held(), step_cells(1, 0), step_idle(), step_cells(2, 0),
        step_idle(), released(), step_hold(false, false), step_key(HK_ESC)},
       "00010"},
      // The motion event only moves; a key, which carries no buttons, then paints nothing.
      {"motion paints only at the next event", "00000",
       {left_held(), with_buttons(step_cells(1, 0), true, false), step_key(HK_ESC)},
       "01000"},
      // A key is an event without buttons: a release. X clears; the next poll sets again.
      {"X with the button held, then held", "00000",
       {left_held(), step_char('x'), step_idle(), released(), step_key(HK_ESC)}, "01000"},
      {"X with the button held, then released", "00000",
       {left_held(), step_char('x'), released(), step_key(HK_ESC)}, "00000"},
  };
  for (const Script& c : cases) {
    SCOPED_TRACE(c.name);
    start_editor();
    put_row(3, 2, c.start);
    run_dot_mode(c.steps, c.held_at_start);
    EXPECT_EQ(row(3, 2, 6), c.want);
  }
}

TEST(dot_mode, right_button_with_rb_dot_off_clears) {
  const Script cases[] = {
      {"a right click clears and stays in the mode", "01000",
       {step_buttons(false, true), released(), step_key(HK_RIGHT), step_char('z'), step_key(HK_ESC)},
       "00100"},
      {"held right paints clear", "01111",
       {step_buttons(false, true), step_cells(1, 0), step_idle(), step_cells(1, 0), step_idle(),
        released(), step_key(HK_ESC)},
       "00001"},
      {"a second right click on the same cell acts again", "01000",
       {step_buttons(false, true), released(), step_char('z'), step_buttons(false, true), released(),
        step_key(HK_ESC)},
       "00000"},
      {"both held: clearing wins", "01000",
       {step_buttons(true, true), step_idle(), released(), step_key(HK_ESC)}, "00000"},
  };
  for (const Script& c : cases) {
    SCOPED_TRACE(c.name);
    start_editor();
    ed_rb_dot_off = 1;
    put_row(3, 2, c.start);
    run_dot_mode(c.steps);
    EXPECT_EQ(row(3, 2, 6), c.want);
  }
  ed_rb_dot_off = 0;
}

TEST(dot_mode, right_click_leaves_without_rb_dot_off) {
  start_editor();
  put_row(3, 2, "01000");
  script_host_start(
      {step_idle(), step_buttons(false, true), released(), step_char('x'), step_key(HK_ESC)});
  EXPECT_EQ(ed_dot_mode(), 0);
  EXPECT_EQ(script_host_pending(), 3) << "the right press leaves at once";
  script_host_stop();
  EXPECT_EQ(row(3, 2, 6), "01000");
}

TEST(dot_mode, the_screen_after_painting_is_a_full_redraw_of_the_pattern) {
  start_editor();
  // Paint with the mouse over three cells and clear the middle one with a key.
  run_dot_mode({left_held(), step_cells(1, 0), step_idle(), step_cells(1, 0),
                step_idle(), released(), step_key(HK_LEFT), step_char('x'), step_key(HK_ESC)});
  EXPECT_EQ(row(3, 2, 6), "01010");
  EXPECT_EQ(ed_cursor_x, 4);
  // The screen is what a full redraw of the pattern gives (pointer included).
  std::vector<int> after;
  for (int y = 20; y <= gr_max_y; ++y)
    for (int x = 0; x <= gr_max_x; ++x) after.push_back(test_dot_color(x, y));
  grid_redraw_all();
  std::vector<int> redrawn;
  for (int y = 20; y <= gr_max_y; ++y)
    for (int x = 0; x <= gr_max_x; ++x) redrawn.push_back(test_dot_color(x, y));
  EXPECT_TRUE(after == redrawn);
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + 3, PREVIEW_TOP + 3), test_color_shown(14));
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + 4, PREVIEW_TOP + 3), 0);
}

}  // namespace
