// The pop-up menu: where its boxes stand, the highlight and the scrolling, the hot keys, and what
// it puts back or refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/alloc_seam.h"
#include "app/app.h"
#include "display/gr.h"
#include "editor/cursor.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "support/ui_screen.h"
#include "support/watch.h"
#include "ui/ui.h"

namespace {

// The pop-up at (x, y) as it must look: box, double frame in colour 9, the labels of items
// top .. top + n - 1, and the highlight bar inverting byte columns x + 8 to x + 8w + 15.
void draw_popup_as_expected(int x, int y, int w, int n, const char* const* labels, int top, int cur) {
  // Three columns and one row of text height are added for the border: the main menu, w 6 and n 4
  // at (0, 20), ends at x 8 * 9 - 1 = 71 and y 20 + 50 - 1 = 69.
  int x2 = x + 8 * (w + 3) - 1, y2 = y + 10 * (n + 1) - 1;
  gr_fill_box(x, y, x2, y2, 0, GR_PSET);
  gr_frame(x + 3, y + 1, x2 - 3, y2 - 1, 9, GR_PSET);
  gr_frame(x + 4, y + 2, x2 - 4, y2 - 2, 9, GR_PSET);
  for (int k = 0; k < n; k++) text_at(x + 12, y + 5 + 10 * k, labels[top + k], 15);
  int row = cur - top;
  // Has to come after the labels: XOR with 15 turns the black ground to 15 and the text to 0. The
  // bar is 11 dot rows high, one more than the spacing of the items, so it reaches into the first
  // dot row of the next one.
  gr_fill_box(x + 8, y + 5 + 10 * row, x + 8 * w + 15, y + 15 + 10 * row, 15, GR_XOR);
}


// Thirty file names, the longest list the program shows at once being ten rows.
struct LongList {
  // labels points into these strings, so names must not change once the list is built, and a
  // copied LongList would still point into the one it was copied from.
  std::vector<std::string> names;
  std::vector<const char*> labels;
  LongList(int width) {
    for (int i = 0; i < 30; i++) {
      // Adding 100 and dropping the first digit keeps two digits: 7 gives 107, then FILE07.VEK.
      // That is 10 characters, so width 10 leaves it alone and width 20 adds ten X.
      std::string s = "FILE" + std::to_string(100 + i).substr(1) + ".VEK";
      s.resize(static_cast<std::size_t>(width), 'X');
      names.push_back(s);
    }
    // A second loop, because names may move its strings while it grows and pointers taken earlier
    // would be left dangling.
    for (const std::string& s : names) labels.push_back(s.c_str());
  }
};
// One key for each of the 30 items, in order: W is item 22 and 3 is item 29.
constexpr char LIST_HOTKEYS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

TEST_F(ui, popup_boxes_of_the_program_menus_stand_at_their_corners) {
  struct Case {
    const char* name;
    int16_t count;
    const char* const* labels;
    const char* hotkeys;
    int w;
    int x2, y2;
  };
  const Case cases[] = {
      {"main menu", 4, app_main_labels, app_main_hotkeys, 6, 71, 69},
      {"Option menu", 3, app_option_labels, app_option_hotkeys, 11, 111, 59},
      {"Yes/No", 2, ui_confirm_labels, ui_confirm_hotkeys, 3, 47, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paint_background();
    Rect clip = {300, 300, 310, 310};  // the pop-up draws whatever clip its caller had
    gr_set_clip(&clip);
    Shot before = shot_screen();
    Shot open;
    // The look at poll 0 comes before Esc is fed, so it catches the pop-up while it is open; the
    // call below returns only after that.
    watch_start(steps({w_key(HK_ESC)}), [&](int i) {
      if (i == 0) open = shot_screen();
    });
    EXPECT_EQ(ui_popup_menu(c.count, c.labels, c.count, 0, 20, c.hotkeys), UI_CANCEL);
    watch_stop();

    EXPECT_EQ(open.at(0, 20), 0);
    EXPECT_EQ(open.at(c.x2, c.y2), 0);
    // The dots just past the right, bottom and top edges must still be background, which pins the
    // size of the box from outside as the checks above do from inside.
    EXPECT_EQ(open.at(c.x2 + 1, c.y2), before.at(c.x2 + 1, c.y2));
    EXPECT_EQ(open.at(c.x2, c.y2 + 1), before.at(c.x2, c.y2 + 1));
    EXPECT_EQ(open.at(0, 19), before.at(0, 19));
    EXPECT_EQ(open.at(3, 21), shown(9));
    EXPECT_EQ(open.at(c.x2 - 3, c.y2 - 1), shown(9));
    EXPECT_EQ(open.at(c.x2 - 4, c.y2 - 2), shown(9));
    EXPECT_EQ(open.at(5, 23), 0);

    gr_reset_clip();
    // Taken before the expected picture is painted, since that is drawn on the same screen and
    // would wipe out what the pop-up left behind.
    Shot now = shot_screen();
    paint_background();
    draw_popup_as_expected(0, 20, c.w, c.count, c.labels, 0, 0);
    EXPECT_TRUE(same_shot(shot_screen(), open));
    EXPECT_TRUE(same_shot(before, now));
  }
}

TEST_F(ui, popup_highlight_stops_at_both_ends) {
  struct Case {
    const char* name;
    std::vector<WatchStep> keys;
    int16_t result;
  };
  const Case cases[] = {
      {"down three times on two items", {w_key(HK_DOWN), w_key(HK_DOWN), w_key(HK_DOWN), w_key(HK_ENTER)}, 1},
      {"up from the first item", {w_key(HK_UP), w_key(HK_ENTER)}, 0},
      {"down then up", {w_key(HK_DOWN), w_key(HK_UP), w_key(HK_ENTER)}, 0},
      {"horizontal steps do nothing", {w_key(HK_RIGHT), w_key(HK_LEFT), w_key(HK_ENTER)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paint_background();
    Shot first, last;
    std::size_t n = c.keys.size();
    watch_start(c.keys, [&](int i) {
      if (i == 0) first = shot(0, 20, 47, 49);
      // The poll that feeds Enter, the last step, sees the result of all the moves before it: with
      // four keys this is poll 3, after the third Down.
      if (i == static_cast<int>(n) - 1) last = shot(0, 20, 47, 49);
    });
    EXPECT_EQ(ui_popup_menu(2, ui_confirm_labels, 2, 0, 20, ui_confirm_hotkeys), c.result);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
    paint_background();
    draw_popup_as_expected(0, 20, 3, 2, ui_confirm_labels, 0, c.result);
    EXPECT_TRUE(same_shot(shot(0, 20, 47, 49), last));
  }
}

TEST_F(ui, popup_list_of_30_scrolls_by_the_rows_passed) {
  with_mouse();
  ms_state.speed = 4;  // so that the mouse can travel 24 cells up in one poll
  LongList list(10);
  struct Move {
    WatchStep step;
    int cur, top;  // after the step
  };
  // The ten-row window moves no further than it must. Going below it puts the item on the last
  // row, so item 10 gives top 10 - 9 = 1; going above it puts the item on the first row, so item 2
  // with top 5 gives top 2. Steps past either end stop at item 0 or 29, where top is 0 or 20.
  const Move moves[] = {
      {w_key(HK_DOWN), 1, 0},
      {w_key(HK_DOWN, true), 5, 0},
      {w_key(HK_DOWN, true), 9, 0},
      {w_key(HK_DOWN), 10, 1},         // item 9 to 10: one row up, item 10 drawn at the bottom
      {w_key(HK_DOWN, true), 14, 5},   // four rows passed
      {w_key(HK_UP, true), 10, 5},
      {w_key(HK_UP, true), 6, 5},
      {w_key(HK_UP, true), 2, 2},      // three rows down
      {w_key(HK_UP), 1, 1},
      {w_mouse(0, 19 * 4), 20, 11},    // ten rows or more: the list is drawn anew
      {w_mouse(0, -15 * 4), 5, 5},
      {w_mouse(0, 5 * 4, true), 25, 16},  // Shift: four items a step
      {w_key(HK_DOWN, true), 29, 20},
      {w_key(HK_DOWN), 29, 20},
      {w_mouse(0, -24 * 4), 5, 5},
      {w_key(HK_UP, true), 1, 1},
      {w_key(HK_UP, true), 0, 0},
      {w_key(HK_UP), 0, 0},
      {w_key(HK_LEFT), 0, 0},
      {w_key(HK_DOWN, true), 4, 0},
  };
  const int n_moves = static_cast<int>(std::size(moves));
  std::vector<WatchStep> keys;
  for (const Move& m : moves) keys.push_back(m.step);
  keys.push_back(w_key(HK_ENTER));

  paint_background();
  std::vector<Shot> seen;
  watch_start(keys, [&](int i) {
    // Poll i shows the screen after move i - 1, so poll 0 is left out and the poll that feeds
    // Enter supplies the last picture. That way seen[i] belongs to moves[i].
    if (i >= 1 && i <= n_moves) seen.push_back(shot(0, 20, 103, 129));
  });
  EXPECT_EQ(ui_popup_menu(30, list.labels.data(), 10, 0, 20, nullptr), 4);
  EXPECT_EQ(watch_overrun(), 0);
  watch_stop();

  // Must stop the test on a mismatch, because the loop below indexes seen by move number.
  ASSERT_EQ(static_cast<int>(seen.size()), n_moves);
  for (int i = 0; i < n_moves; i++) {
    SCOPED_TRACE("move " + std::to_string(i) + " to item " + std::to_string(moves[i].cur));
    paint_background();
    draw_popup_as_expected(0, 20, 10, 10, list.labels.data(), moves[i].top, moves[i].cur);
    EXPECT_TRUE(same_shot(shot(0, 20, 103, 129), seen[i]));
  }
}

TEST_F(ui, popup_shift_step_is_kept_in_8_bits) {
  with_mouse();
  ms_state.speed = 4;
  LongList list(10);
  struct Case {
    const char* name;
    int cells;
    int16_t result;
  };
  const Case cases[] = {
      {"31 cells with Shift are 124 items: to the last", 31, 29},
      {"33 cells with Shift are 132, which is -124 in 8 bits: to the first", 33, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two Downs first put the highlight on item 2, so that a jump to the first item differs from
    // no move at all. From there 124 would lead to 126 and is held at 29, while -124 would lead to
    // -122 and is held at 0.
    watch_start(steps({w_key(HK_DOWN), w_key(HK_DOWN), w_mouse(0, c.cells * 4, true),
                       w_key(HK_ENTER)}));
    EXPECT_EQ(ui_popup_menu(30, list.labels.data(), 10, 0, 20, nullptr), c.result);
    watch_stop();
  }
}

TEST_F(ui, popup_results_for_hot_keys_and_cancels) {
  with_mouse();
  LongList list(10);
  struct Case {
    const char* name;
    bool long_list;
    std::vector<WatchStep> keys;
    int16_t result;
  };
  // The left click takes the highlighted item, not one under the pointer: ms_init parks the mouse
  // at 296, 96, far right of this box, which ends at x 47. In the confirm menu No is item 0 and
  // Yes is item 1.
  const Case cases[] = {
      {"hot key of an item out of view", true, {w_char('W')}, 22},
      {"lower-case hot key", true, {w_char('w')}, 22},
      {"digit hot key after moving", true, {w_key(HK_DOWN), w_char('3')}, 29},
      {"a letter that is no hot key is ignored", true, {w_char('!'), w_key(HK_BACKSPACE), w_key(HK_ENTER)}, 0},
      {"y chooses Yes", false, {w_char('y')}, 1},
      {"n chooses No after moving", false, {w_key(HK_DOWN), w_char('n')}, 0},
      {"Esc", false, {w_key(HK_DOWN), w_key(HK_ESC)}, UI_CANCEL},
      {"Shift+Esc", false, {w_key(HK_ESC, true)}, UI_CANCEL_SHIFT},
      {"right click", false, {w_buttons(false, true)}, UI_CANCEL},
      {"right click with Shift", false, {w_buttons(false, true, true)}, UI_CANCEL_SHIFT},
      {"left click chooses", false, {w_key(HK_DOWN), w_buttons(true, false)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also lets go of the buttons of the case before, so two right-click cases in a row each count
    // as a new press.
    watch_start(c.keys);
    int16_t r = c.long_list ? ui_popup_menu(30, list.labels.data(), 10, 0, 20, LIST_HOTKEYS)
                            : ui_popup_menu(2, ui_confirm_labels, 2, 0, 20, ui_confirm_hotkeys);
    EXPECT_EQ(r, c.result);
    // Without this a cancel could pass for the wrong reason, since the Esc pressed after the steps
    // run out gives UI_CANCEL too.
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
  }
}

TEST_F(ui, popup_puts_back_the_grid_and_the_pointer_it_covered) {
  if (!pat_dots()) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_state.size = {2, 2};
  pat_put(4, 3, 1);
  pat_put(7, 12, 1);
  ed_cursor_home();
  grid_redraw_all();
  ed_cursor_move_to(3, 4);  // the pointer under the box
  ui_menu_bar(1, app_title_text, 4, app_main_labels);
  // Covers just part of the box, which spans 0..183 by 20..129, so both the drawing and the
  // putting back have to reach past the caller's clip.
  Rect clip = {150, 30, 240, 120};
  gr_set_clip(&clip);

  LongList list(20);  // a box as wide as x 183, over the grid
  Shot before = shot_screen();
  Shot open;
  // The highlight goes 4, 8, 12, 13, 9, which scrolls the list to top 4. The box therefore closes
  // with other contents than it opened with, and the screen below must come back all the same.
  watch_start(steps({w_key(HK_DOWN, true), w_key(HK_DOWN, true), w_key(HK_DOWN, true), w_key(HK_DOWN),
                     w_key(HK_UP, true), w_key(HK_ESC)}),
              [&](int i) {
                if (i == 0) open = shot_screen();
              });
  EXPECT_EQ(ui_popup_menu(30, list.labels.data(), 10, 0, 20, nullptr), UI_CANCEL);
  watch_stop();
  // Shows that the pop-up did draw something; otherwise the last comparison would hold even if it
  // had never opened.
  EXPECT_FALSE(same_shot(before, open));
  Rect after;
  gr_get_clip(&after);
  EXPECT_TRUE(same_clip(clip, after));
  EXPECT_TRUE(same_shot(before, shot_screen()));
}

// Nothing resets these two between tests, so a test sets asked_times to 0 before it counts.
// asked_bytes keeps the size of the latest request alone.
size_t asked_bytes = 0;
int asked_times = 0;
void* counting_malloc(size_t bytes) {
  asked_bytes = bytes;
  asked_times++;
  return std::malloc(bytes);
}

TEST_F(ui, popup_without_its_buffer_draws_nothing) {
  paint_background();
  Shot before = shot_screen();
  // Stays in force until it is replaced below; test_reset_program clears the seam before the next
  // test.
  mem_alloc_seam = no_memory;
  watch_start(steps({w_key(HK_ENTER)}));
  EXPECT_EQ(ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys), UI_NO_MEMORY);
  // No poll means the pop-up gave up before its input loop. Had it opened, the waiting Enter would
  // have returned item 0 instead.
  EXPECT_EQ(watch_polls(), 0);
  watch_stop();
  EXPECT_TRUE(same_shot(before, shot_screen()));

  // Each opening asks for its own image of the box (0..71 by 20..69): 9 byte columns by 50 rows a
  // plane.
  mem_alloc_seam = counting_malloc;
  asked_times = 0;
  // One list serves both openings: Enter ends the first with item 0, Esc the second.
  watch_start(steps({w_key(HK_ENTER), w_key(HK_ESC)}));
  EXPECT_EQ(ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys), 0);
  EXPECT_EQ(ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys), UI_CANCEL);
  watch_stop();
  EXPECT_EQ(asked_times, 2);
  // 1350 bytes with 3 planes, 1800 with 4.
  EXPECT_EQ(asked_bytes, static_cast<size_t>(9 * 50 * machine.planes));
}

TEST_F(ui, popup_with_a_label_over_28_characters_draws_nothing) {
  paint_background();
  Shot before = shot_screen();
  // The second label has 26 letters and 3 digits, 29 characters, one more than fits.
  const char* labels[] = {"ok", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"};
  mem_alloc_seam = counting_malloc;
  asked_times = 0;
  watch_start(steps({w_key(HK_ESC)}));
  EXPECT_EQ(ui_popup_menu(2, labels, 2, 0, 20, nullptr), 0);
  // The result 0 is also the number of the first item, so it is the missing poll that tells a
  // refusal from a choice; an opened pop-up would have met Esc and returned UI_CANCEL.
  EXPECT_EQ(watch_polls(), 0);
  watch_stop();
  // The label is refused before any memory is asked for.
  EXPECT_EQ(asked_times, 0);
  EXPECT_TRUE(same_shot(before, shot_screen()));
}

}  // namespace
