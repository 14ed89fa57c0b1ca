#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "display/gr.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/mouse_driver.h"
#include "support/watch.h"
#include "ui/ui.h"

namespace {

// Stripes in several colours on every byte column, so that a dot drawn or left out shows.
void paint_background() {
  gr_reset_clip();
  gr_fill_box(0, 0, gr_max_x, gr_max_y, 0, GR_PSET);
  for (int16_t y = 0; y <= gr_max_y; y += 3)
    gr_hline(0, gr_max_x, y, static_cast<int16_t>(1 + (y / 3) % 15), GR_PSET);
  for (int16_t x = 0; x <= gr_max_x; x += 5) gr_vline(x, 0, gr_max_y, 10, GR_PSET);
}

bool same_clip(const Rect& a, const Rect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The pop-up at (x, y) as it must look: box, double frame in colour 9, the labels of items
// top .. top + n - 1, and the highlight bar inverting byte columns x + 8 to x + 8w + 15.
void draw_popup_as_expected(int x, int y, int w, int n, const char* const* labels, int top, int cur) {
  int x2 = x + 8 * (w + 3) - 1, y2 = y + 10 * (n + 1) - 1;
  gr_fill_box(x, y, x2, y2, 0, GR_PSET);
  gr_frame(x + 3, y + 1, x2 - 3, y2 - 1, 9, GR_PSET);
  gr_frame(x + 4, y + 2, x2 - 4, y2 - 2, 9, GR_PSET);
  for (int k = 0; k < n; k++) text_at(x + 12, y + 5 + 10 * k, labels[top + k], 15);
  int row = cur - top;
  gr_fill_box(x + 8, y + 5 + 10 * row, x + 8 * w + 15, y + 15 + 10 * row, 15, GR_XOR);
}

std::vector<WatchStep> steps(std::initializer_list<WatchStep> list) { return list; }

// Thirty file names, the longest list the program shows at once being ten rows.
struct LongList {
  std::vector<std::string> names;
  std::vector<const char*> labels;
  LongList(int width) {
    for (int i = 0; i < 30; i++) {
      std::string s = "FILE" + std::to_string(100 + i).substr(1) + ".VEK";
      s.resize(static_cast<std::size_t>(width), 'X');
      names.push_back(s);
    }
    for (const std::string& s : names) labels.push_back(s.c_str());
  }
};
constexpr char LIST_HOTKEYS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

class ui : public ::testing::Test {
 protected:
  void SetUp() override {
    gr_init();
    gr_reset_clip();
    gr_set_color(15);
  }
  void TearDown() override { gr_reset_clip(); }
  static void with_mouse() {
    mouse_driver_install(true);
    ms_init();
  }
};

// ---- menu bar and prompt line -------------------------------------------------------------

TEST_F(ui, menu_bar_clears_to_511_and_places_labels_two_cells_apart) {
  struct Case {
    const char* name;
    int16_t emphasis;
    const char* title;
    int16_t count;
    int title_color;
    int label_x[4];
  };
  const Case cases[] = {
      {"main menu", 1, "Yarvo", 4, 14, {0, 48, 88, 136}},
      {"plain title", 0, "Option", 4, 15, {0, 48, 88, 136}},
      {"title only", 0, "Xsize (1-12)", 0, 15, {}},
      {"labels only", 0, nullptr, 2, 0, {0, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paint_background();
    Rect clip = {200, 100, 300, 200};
    gr_set_clip(&clip);
    ui_menu_bar(c.emphasis, c.title, c.count, app_main_labels);
    Rect after;
    gr_get_clip(&after);
    EXPECT_TRUE(same_clip(clip, after));
    Shot actual = shot_screen();

    paint_background();
    gr_fill_box(0, 0, 511, 19, 0, GR_PSET);
    if (c.title) text_at(0, 0, c.title, c.title_color);
    for (int i = 0; i < c.count; i++) text_at(c.label_x[i], 10, app_main_labels[i], 15);
    EXPECT_TRUE(same_shot(shot_screen(), actual));
  }
}

TEST_F(ui, prompt_line_clears_line_1_only) {
  paint_background();
  ui_menu_bar(0, "Copy", 0, nullptr);
  ui_prompt_line("End (or Enter)");
  Shot actual = shot_screen();
  paint_background();
  gr_fill_box(0, 0, 511, 19, 0, GR_PSET);
  text_at(0, 0, "Copy", 15);
  text_at(0, 10, "End (or Enter)", 15);
  EXPECT_TRUE(same_shot(shot_screen(), actual));

  paint_background();
  gr_fill_box(0, 0, 511, 19, 0, GR_PSET);
  text_at(0, 0, "Copy", 15);
  Shot title_only = shot_screen();
  paint_background();
  ui_menu_bar(0, "Copy", 0, nullptr);
  ui_prompt_line("End (or Enter)");
  ui_prompt_line(nullptr);
  EXPECT_TRUE(same_shot(title_only, shot_screen()));
}

// ---- pop-up menu ---------------------------------------------------------------------------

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
    watch_start(steps({w_key(HK_ESC)}), [&](int i) {
      if (i == 0) open = shot_screen();
    });
    EXPECT_EQ(ui_popup_menu(c.count, c.labels, c.count, 0, 20, c.hotkeys), UI_CANCEL);
    watch_stop();

    EXPECT_EQ(open.at(0, 20), 0);
    EXPECT_EQ(open.at(c.x2, c.y2), 0);
    EXPECT_EQ(open.at(c.x2 + 1, c.y2), before.at(c.x2 + 1, c.y2));
    EXPECT_EQ(open.at(c.x2, c.y2 + 1), before.at(c.x2, c.y2 + 1));
    EXPECT_EQ(open.at(0, 19), before.at(0, 19));
    EXPECT_EQ(open.at(3, 21), shown(9));
    EXPECT_EQ(open.at(c.x2 - 3, c.y2 - 1), shown(9));
    EXPECT_EQ(open.at(c.x2 - 4, c.y2 - 2), shown(9));
    EXPECT_EQ(open.at(5, 23), 0);

    gr_reset_clip();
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
  ms_speed = 4;  // so that the mouse can travel 24 cells up in one poll
  LongList list(10);
  struct Move {
    WatchStep step;
    int cur, top;  // after the step
  };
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
    if (i >= 1 && i <= n_moves) seen.push_back(shot(0, 20, 103, 129));
  });
  EXPECT_EQ(ui_popup_menu(30, list.labels.data(), 10, 0, 20, nullptr), 4);
  EXPECT_EQ(watch_overrun(), 0);
  watch_stop();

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
  ms_speed = 4;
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
    watch_start(c.keys);
    int16_t r = c.long_list ? ui_popup_menu(30, list.labels.data(), 10, 0, 20, LIST_HOTKEYS)
                            : ui_popup_menu(2, ui_confirm_labels, 2, 0, 20, ui_confirm_hotkeys);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
  }
}

TEST_F(ui, popup_puts_back_the_grid_and_the_pointer_it_covered) {
  if (!pat_dots()) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_size = {2, 2};
  pat_put(4, 3, 1);
  pat_put(7, 12, 1);
  ed_cursor_home();
  grid_redraw_all();
  ed_cursor_move_to(3, 4);  // the pointer under the box
  ui_menu_bar(1, app_title_text, 4, app_main_labels);
  Rect clip = {150, 30, 240, 120};
  gr_set_clip(&clip);

  LongList list(20);  // a box as wide as x 183, over the grid
  Shot before = shot_screen();
  Shot open;
  watch_start(steps({w_key(HK_DOWN, true), w_key(HK_DOWN, true), w_key(HK_DOWN, true), w_key(HK_DOWN),
                     w_key(HK_UP, true), w_key(HK_ESC)}),
              [&](int i) {
                if (i == 0) open = shot_screen();
              });
  EXPECT_EQ(ui_popup_menu(30, list.labels.data(), 10, 0, 20, nullptr), UI_CANCEL);
  watch_stop();
  EXPECT_FALSE(same_shot(before, open));
  Rect after;
  gr_get_clip(&after);
  EXPECT_TRUE(same_clip(clip, after));
  EXPECT_TRUE(same_shot(before, shot_screen()));
}

void* no_memory(size_t) { return nullptr; }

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
  ui_alloc_hook = no_memory;
  watch_start(steps({w_key(HK_ENTER)}));
  EXPECT_EQ(ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys), UI_NO_MEMORY);
  EXPECT_EQ(watch_polls(), 0);
  watch_stop();
  EXPECT_TRUE(same_shot(before, shot_screen()));

  // Each opening asks for its own 20000 bytes.
  ui_alloc_hook = counting_malloc;
  asked_times = 0;
  watch_start(steps({w_key(HK_ENTER), w_key(HK_ESC)}));
  EXPECT_EQ(ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys), 0);
  EXPECT_EQ(ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys), UI_CANCEL);
  watch_stop();
  EXPECT_EQ(asked_times, 2);
  EXPECT_EQ(asked_bytes, 20000u);
}

TEST_F(ui, popup_with_a_label_over_28_characters_draws_nothing) {
  paint_background();
  Shot before = shot_screen();
  const char* labels[] = {"ok", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"};
  ui_alloc_hook = counting_malloc;
  asked_times = 0;
  watch_start(steps({w_key(HK_ESC)}));
  EXPECT_EQ(ui_popup_menu(2, labels, 2, 0, 20, nullptr), 0);
  EXPECT_EQ(watch_polls(), 0);
  watch_stop();
  EXPECT_EQ(asked_times, 0);
  EXPECT_TRUE(same_shot(before, shot_screen()));
}

// ---- text field ----------------------------------------------------------------------------

TEST_F(ui, text_field_edits_at_the_end_and_ends_on_enter_or_esc) {
  with_mouse();
  struct Case {
    const char* name;
    int16_t x, max;
    const char* initial;
    std::vector<WatchStep> keys;
    const char* shows;  // before the last key, with the caret after it
    int16_t result;
    const char* text;
  };
  const Case cases[] = {
      {"Load field: text at 80 to 119, caret at 120", 80, 63, "*.VEK", {w_key(HK_ENTER)}, "*.VEK", 0, "*.VEK"},
      {"size field fills up, a fourth digit is ignored", 0, 3, "2",
       {w_char('1'), w_char('3'), w_char('4'), w_key(HK_ENTER)}, "213", 0, "213"},
      {"three Backspaces empty a full field", 0, 3, "123",
       {w_key(HK_BACKSPACE), w_key(HK_BACKSPACE), w_key(HK_BACKSPACE), w_key(HK_ENTER)}, "", 0, ""},
      {"Backspace on an empty field does nothing", 0, 3, "",
       {w_key(HK_BACKSPACE), w_char('A'), w_key(HK_ENTER)}, "A", 0, "A"},
      {"A B Backspace C", 0, 63, "",
       {w_char('A'), w_char('B'), w_key(HK_BACKSPACE), w_char('C'), w_key(HK_ENTER)}, "AC", 0, "AC"},
      {"blanks are characters too", 80, 63, "", {w_key(HK_SPACE), w_char('a'), w_key(HK_ENTER)}, " a", 0, " a"},
      {"arrows and mouse travel do nothing", 0, 3, "7",
       {w_key(HK_LEFT), w_key(HK_RIGHT), w_key(HK_UP), w_mouse(-40, 0), w_key(HK_ENTER)}, "7", 0, "7"},
      {"Esc restores the text it started with", 0, 3, "2",
       {w_char('5'), w_key(HK_BACKSPACE), w_key(HK_BACKSPACE), w_char('x'), w_char('y'), w_key(HK_ESC)},
       "xy", UI_CANCEL, "2"},
      {"Shift+Esc restores it too", 80, 63, "A.VEK",
       {w_key(HK_BACKSPACE), w_char('9'), w_char('9'), w_key(HK_ESC, true)}, "A.VE99", UI_CANCEL_SHIFT,
       "A.VEK"},
      {"a left click accepts", 0, 3, "", {w_char('4'), w_buttons(true, false)}, "4", 0, "4"},
      {"a right click cancels", 0, 3, "1", {w_char('4'), w_buttons(false, true)}, "14", UI_CANCEL, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[80];
    std::memset(buffer, 0xA5, sizeof buffer);
    std::strcpy(buffer, c.initial);
    char entry[80];
    std::memcpy(entry, buffer, sizeof buffer);

    paint_background();
    Rect clip = {300, 200, 400, 300};
    gr_set_clip(&clip);
    Shot open_view, last_view;
    int last = static_cast<int>(c.keys.size()) - 1;
    watch_start(c.keys, [&](int i) {
      if (i == 0) open_view = shot_screen();
      if (i == last) last_view = shot_screen();
    });
    EXPECT_EQ(ui_text_field(c.x, 10, c.max, buffer), c.result);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
    Rect after;
    gr_get_clip(&after);
    EXPECT_TRUE(same_clip(clip, after));
    EXPECT_STREQ(buffer, c.text);
    if (c.result != 0) {
      EXPECT_EQ(std::memcmp(buffer, entry, sizeof buffer), 0);
    }
    Shot end_view = shot_screen();

    // The field as it must look: cleared over max + 1 cells, the text, the caret block after it.
    auto field = [&](const char* shows, bool caret) {
      gr_reset_clip();
      paint_background();
      gr_fill_box(c.x, 10, static_cast<int16_t>(c.x + 8 * c.max), 19, 0, GR_PSET);
      text_at(c.x, 10, shows, 15);
      int cx = c.x + 8 * static_cast<int>(std::strlen(shows));
      if (caret) gr_fill_box(static_cast<int16_t>(cx), 11, static_cast<int16_t>(cx + 7), 18, 15, GR_PSET);
      return shot_screen();
    };
    EXPECT_TRUE(same_shot(field(c.initial, true), open_view));
    EXPECT_TRUE(same_shot(field(c.shows, true), last_view));
    EXPECT_TRUE(same_shot(field(c.shows, false), end_view));
  }
}

TEST_F(ui, text_field_refuses_bad_arguments_without_drawing) {
  struct Case {
    const char* name;
    int16_t max;
    const char* initial;
  };
  const Case cases[] = {
      {"max 65", 65, ""},
      {"text longer than max", 3, "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paint_background();
    Shot before = shot_screen();
    char buffer[80];
    std::strcpy(buffer, c.initial);
    watch_start(steps({w_char('x'), w_key(HK_ENTER)}));
    EXPECT_EQ(ui_text_field(0, 10, c.max, buffer), 0);
    EXPECT_EQ(watch_polls(), 0);
    watch_stop();
    EXPECT_STREQ(buffer, c.initial);
    EXPECT_TRUE(same_shot(before, shot_screen()));
  }
}

// ---- message box and Yes/No question -------------------------------------------------------

TEST_F(ui, message_box_puts_the_notice_20_dots_after_the_message_and_beeps) {
  paint_background();
  ui_menu_bar(0, "Load", 1, app_main_labels);
  Shot waiting;
  watch_start(steps({w_key(HK_ENTER)}), [&](int i) {
    if (i == 0) waiting = shot_screen();
  });
  EXPECT_NE(ui_message_box("0123456789") & EV_CHAR, 0);
  EXPECT_EQ(watch_beeps(), 1);
  watch_stop();

  paint_background();
  ui_menu_bar(0, "Load", 1, app_main_labels);
  gr_fill_box(0, 10, 511, 19, 0, GR_PSET);
  text_at(0, 10, "0123456789", 15);
  text_at(100, 10, "Hit any key.", 15);
  EXPECT_TRUE(same_shot(shot_screen(), waiting));
}

TEST_F(ui, prompt_and_message_draw_whole_under_any_clip_and_give_it_back) {
  const Rect clip = {200, 100, 300, 200};
  struct Case {
    const char* name;
    bool message;
  };
  for (const Case c : {Case{"prompt line", false}, Case{"message box", true}}) {
    SCOPED_TRACE(c.name);
    paint_background();
    gr_set_clip(&clip);
    bool clip_back_while_waiting = false;
    watch_start(steps({w_key(HK_ESC)}), [&](int) {
      Rect now;
      gr_get_clip(&now);
      clip_back_while_waiting = same_clip(clip, now);
    });
    if (c.message)
      ui_message_box("Disk full");
    else
      ui_prompt_line("Disk full");
    watch_stop();
    Rect after;
    gr_get_clip(&after);
    EXPECT_TRUE(same_clip(clip, after));
    if (c.message) {
      EXPECT_TRUE(clip_back_while_waiting);
    }
    Shot actual = shot_screen();

    paint_background();
    gr_reset_clip();
    gr_fill_box(0, 10, 511, 19, 0, GR_PSET);
    text_at(0, 10, "Disk full", 15);
    if (c.message) text_at(92, 10, "Hit any key.", 15);
    EXPECT_TRUE(same_shot(shot_screen(), actual));
  }
}

TEST_F(ui, message_box_waits_for_a_character_or_a_click) {
  with_mouse();
  struct Case {
    const char* name;
    WatchStep end;
    bool nobeep;
  };
  const Case cases[] = {
      {"a letter", w_char('q'), false},
      {"Backspace", w_key(HK_BACKSPACE), false},
      {"Esc", w_key(HK_ESC), false},
      {"a left click", w_buttons(true, false), false},
      {"a right click, silent with NOBEEP", w_buttons(false, true), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snd_nobeep = c.nobeep ? 1 : 0;
    // Steps and keys the poll drops leave the message standing.
    watch_start(steps({w_key(HK_DOWN), w_key(HK_LEFT), w_mouse(40, 0), w_key(HK_F1), w_key(HK_TAB),
                       w_idle(), c.end}));
    EXPECT_NE(ui_message_box("Can not open File \"X.VEK\".") & EV_CHAR, 0);
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_overrun(), 0);
    EXPECT_EQ(watch_beeps(), c.nobeep ? 0 : 1);
    watch_stop();
  }
}

TEST_F(ui, confirm_answers) {
  with_mouse();
  struct Case {
    const char* name;
    std::vector<WatchStep> keys;
    int16_t result;
  };
  const Case cases[] = {
      {"Y", {w_char('Y')}, 0},
      {"y", {w_char('y')}, 0},
      {"N", {w_char('N')}, 1},
      {"n", {w_char('n')}, 1},
      {"Enter, Enter: No is highlighted first", {w_key(HK_ENTER), w_key(HK_ENTER)}, 1},
      {"Enter, Down, Enter", {w_key(HK_ENTER), w_key(HK_DOWN), w_key(HK_ENTER)}, 0},
      {"Enter, y in the pop-up", {w_key(HK_ENTER), w_char('y')}, 0},
      {"Enter, Esc", {w_key(HK_ENTER), w_key(HK_ESC)}, UI_CANCEL},
      {"Enter, Shift+Esc", {w_key(HK_ENTER), w_key(HK_ESC, true)}, UI_CANCEL_SHIFT},
      {"Esc", {w_key(HK_ESC)}, UI_CANCEL},
      {"Shift+Esc", {w_key(HK_ESC, true)}, UI_CANCEL_SHIFT},
      {"right click", {w_buttons(false, true)}, UI_CANCEL},
      {"left click opens the pop-up", {w_buttons(true, false), w_buttons(false, false), w_key(HK_DOWN),
                                       w_key(HK_ENTER)}, 0},
      {"other keys are ignored",
       {w_char('x'), w_char('5'), w_key(HK_BACKSPACE), w_key(HK_DOWN), w_mouse(0, 30), w_char('n')}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    watch_start(c.keys);
    EXPECT_EQ(ui_confirm("Quit OK?"), c.result);
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
  }
}

TEST_F(ui, confirm_shows_the_question_and_the_answers) {
  paint_background();
  Shot asking;
  watch_start(steps({w_char('n')}), [&](int i) {
    if (i == 0) asking = shot(0, 0, 639, 19);
  });
  EXPECT_EQ(ui_confirm("Data initialize OK?"), 1);
  watch_stop();
  paint_background();
  gr_fill_box(0, 0, 511, 19, 0, GR_PSET);
  text_at(0, 0, "Data initialize OK?", 15);
  text_at(0, 10, "No", 15);
  text_at(32, 10, "Yes", 15);
  EXPECT_TRUE(same_shot(shot(0, 0, 639, 19), asking));

  ui_alloc_hook = no_memory;
  watch_start(steps({w_key(HK_ENTER)}));
  EXPECT_EQ(ui_confirm("Quit OK?"), UI_NO_MEMORY);
  watch_stop();
}

}  // namespace
