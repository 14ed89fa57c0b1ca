#include "editor/dot_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gr.h"
#include "editor/cursor.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "machine/mouse_driver.h"
#include "support/editor.h"
#include "support/vram.h"
#include "support/watch.h"

namespace {

// Size 2 x 2 on a fresh screen, a mouse parked and no button seen yet, the cursor on (3, 3).
void start_editor() {
  test_start_editor();
  ed_dot.rb_dot_off = 0;
  grid_redraw_all();
  ed_cursor_move_to(3, 3);
}

uint8_t dot(int x, int y) { return pat_dot(x, y); }

// The dots of row y from column x1 to x2 as "1" and "0".
std::string row(int y, int x1, int x2) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += dot(x, y) ? '1' : '0';
  return s;
}

void put_row(int y, int x1, const char* bits) {
  for (int i = 0; bits[i]; ++i) pat_put(x1 + i, y, bits[i] == '1');
  grid_redraw_all();
}

// Runs Dot mode over the steps; expects the steps to end it themselves. Unless a button is
// still held from choosing Dot, the mode's wait for the buttons up takes one idle poll first.
void run_dot_mode(const std::vector<WatchStep>& steps, bool held_at_start = false) {
  std::vector<WatchStep> all;
  if (!held_at_start) all.push_back(w_idle());
  all.insert(all.end(), steps.begin(), steps.end());
  watch_start(all);
  if (held_at_start) {
    mouse_host_buttons(true, false);
    ev_state.prev_left = 1;  // the press was the main menu's Enter
  }
  EXPECT_EQ(ed_dot_mode(), 0);
  EXPECT_EQ(watch_overrun(), 0) << "the script did not leave Dot mode";
  EXPECT_EQ(watch_pending(), 0) << "Dot mode ended before the script did";
  watch_stop();
}

WatchStep left_held() { return w_buttons(true, false); }
WatchStep released() { return w_buttons(false, false); }

struct Script {
  const char* name;
  const char* start;  // row 3 from column 2 before the mode
  std::vector<WatchStep> steps;
  const char* want;  // row 3 from column 2 afterwards
  bool held_at_start = false;  // Dot was chosen with a left click, still held
};

TEST(dot_mode, keys_set_and_clear_the_cursor_cell) {
  const Script cases[] = {
      {"Enter sets", "00000", {w_key(HK_ENTER), w_key(HK_ESC)}, "01000"},
      {"Shift+Enter clears", "01000", {w_key(HK_ENTER, true), w_key(HK_ESC)}, "00000"},
      {"z sets", "00000", {w_char('z'), w_key(HK_ESC)}, "01000"},
      {"Z sets", "00000", {w_char('Z', true), w_key(HK_ESC)}, "01000"},
      {"x clears", "01000", {w_char('x'), w_key(HK_ESC)}, "00000"},
      {"X clears", "01000", {w_char('X', true), w_key(HK_ESC)}, "00000"},
      {"keys are not guarded", "00000",
       {w_key(HK_ENTER), w_char('x'), w_key(HK_ENTER), w_key(HK_ESC)}, "01000"},
      {"arrows move", "00000",
       {w_key(HK_RIGHT), w_key(HK_RIGHT), w_char('z'), w_key(HK_LEFT), w_key(HK_LEFT),
        w_key(HK_LEFT), w_key(HK_ENTER), w_key(HK_ESC)},
       "10010"},
      {"other keys do nothing", "01000", {w_char('q'), w_key(HK_SPACE), w_key(HK_ESC)}, "01000"},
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
       {left_held(), left_held(), released(), w_key(HK_ESC)}, "00000", true},
      {"the next click does", "00000",
       {left_held(), released(), left_held(), released(), w_key(HK_ESC)}, "01000", true},
      // Held on one cell: set once, then nothing: Shift, which would clear, does not act.
      {"held on one cell sets once", "00000",
       {left_held(), w_idle(), w_hold(true, false), w_idle(), released(),
        w_hold(false, false), w_key(HK_ESC)},
       "01000"},
      {"released and pressed again acts again", "00000",
       {left_held(), released(), w_hold(true, false), left_held(), released(),
        w_hold(false, false), w_key(HK_ESC)},
       "00000"},
      {"each cell the cursor rests on", "00000",
       {left_held(), w_cells(1, 0), w_idle(), w_cells(1, 0), w_idle(),
        released(), w_key(HK_ESC)},
       "01110"},
      {"cells jumped over stay", "00000",
       {left_held(), w_cells(2, 0), w_idle(), released(), w_key(HK_ESC)},
       "01010"},
      {"Shift with the left button clears", "01111",
       {w_hold(true, false), left_held(), w_cells(1, 0), w_idle(), w_cells(2, 0),
        w_idle(), released(), w_hold(false, false), w_key(HK_ESC)},
       "00010"},
      // The motion event only moves; a key, which carries no buttons, then paints nothing.
      {"motion paints only at the next event", "00000",
       {left_held(), w_with_buttons(w_cells(1, 0), true, false), w_key(HK_ESC)},
       "01000"},
      // A key is an event without buttons: a release. X clears; the next poll sets again.
      {"X with the button held, then held", "00000",
       {left_held(), w_char('x'), w_idle(), released(), w_key(HK_ESC)}, "01000"},
      {"X with the button held, then released", "00000",
       {left_held(), w_char('x'), released(), w_key(HK_ESC)}, "00000"},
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
       {w_buttons(false, true), released(), w_key(HK_RIGHT), w_char('z'), w_key(HK_ESC)},
       "00100"},
      {"held right paints clear", "01111",
       {w_buttons(false, true), w_cells(1, 0), w_idle(), w_cells(1, 0), w_idle(),
        released(), w_key(HK_ESC)},
       "00001"},
      {"a second right click on the same cell acts again", "01000",
       {w_buttons(false, true), released(), w_char('z'), w_buttons(false, true), released(),
        w_key(HK_ESC)},
       "00000"},
      {"both held: clearing wins", "01000",
       {w_buttons(true, true), w_idle(), released(), w_key(HK_ESC)}, "00000"},
  };
  for (const Script& c : cases) {
    SCOPED_TRACE(c.name);
    start_editor();
    ed_dot.rb_dot_off = 1;
    put_row(3, 2, c.start);
    run_dot_mode(c.steps);
    EXPECT_EQ(row(3, 2, 6), c.want);
  }
  ed_dot.rb_dot_off = 0;
}

TEST(dot_mode, right_click_leaves_without_rb_dot_off) {
  start_editor();
  put_row(3, 2, "01000");
  watch_start(
      {w_idle(), w_buttons(false, true), released(), w_char('x'), w_key(HK_ESC)});
  EXPECT_EQ(ed_dot_mode(), 0);
  EXPECT_EQ(watch_pending(), 3) << "the right press leaves at once";
  watch_stop();
  EXPECT_EQ(row(3, 2, 6), "01000");
}

TEST(dot_mode, the_screen_after_painting_is_a_full_redraw_of_the_pattern) {
  start_editor();
  // Paint with the mouse over three cells and clear the middle one with a key.
  run_dot_mode({left_held(), w_cells(1, 0), w_idle(), w_cells(1, 0),
                w_idle(), released(), w_key(HK_LEFT), w_char('x'), w_key(HK_ESC)});
  EXPECT_EQ(row(3, 2, 6), "01010");
  EXPECT_EQ(pat_state.cursor_x, 4);
  // The screen is what a full redraw of the pattern gives (pointer included).
  std::vector<int> after;
  for (int y = 20; y <= gr_state.max_y; ++y)
    for (int x = 0; x <= gr_state.max_x; ++x) after.push_back(test_dot_color(x, y));
  grid_redraw_all();
  std::vector<int> redrawn;
  for (int y = 20; y <= gr_state.max_y; ++y)
    for (int x = 0; x <= gr_state.max_x; ++x) redrawn.push_back(test_dot_color(x, y));
  EXPECT_TRUE(after == redrawn);
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + 3, PREVIEW_TOP + 3), test_color_shown(14));
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + 4, PREVIEW_TOP + 3), 0);
}

}  // namespace
