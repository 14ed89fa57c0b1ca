// The menu bar and the prompt line, the text field, and the message box and Yes/No question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/alloc_seam.h"
#include "app/app.h"
#include "display/gr.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/mouse_driver.h"
#include "support/ui_screen.h"
#include "support/watch.h"
#include "ui/ui.h"

namespace {

// ---- menu bar and prompt line -------------------------------------------------------------

TEST_F(ui, menu_bar_clears_to_511_and_places_labels_two_cells_apart) {
  // Each label starts where the one before ends plus two blank cells of 8 dots. The first step, 0
  // to 48, is six cells: four characters and the gap. Entries of label_x past count stay zero and
  // are not read.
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
    // This clip leaves out the top 20 rows, so a bar drawn under the caller's clip would not
    // appear. The bar has to lift the clip for itself and put it back, which the comparison after
    // the call checks.
    Rect clip = {200, 100, 300, 200};
    gr_set_clip(&clip);
    ui_menu_bar(c.emphasis, c.title, c.count, app_main_labels);
    Rect after;
    gr_get_clip(&after);
    EXPECT_TRUE(same_clip(clip, after));
    Shot actual = shot_screen();

    paint_background();
    // The fill stops at column 511, so columns 512 to 639 keep the painted background; a bar that
    // cleared the full width would fail the comparison.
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

  // Second half: a null prompt has to wipe the text left by an earlier prompt and keep the title
  // above it. The expected picture is therefore the cleared bar with the title alone.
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

// ---- text field ----------------------------------------------------------------------------

TEST_F(ui, text_field_edits_at_the_end_and_ends_on_enter_or_esc) {
  with_mouse();
  // x is the left edge in dots and max the number of characters the field holds. result is 0 when
  // the edit is accepted, and text is what the caller's buffer must hold afterwards; after a
  // cancel it differs from what the screen shows.
  struct Case {
    const char* name;
    int16_t x, max;
    const char* initial;
    std::vector<WatchStep> keys;
    const char* shows;  // before the last key, with the caret after it
    int16_t result;
    const char* text;
  };
  // Traced for the Esc case: "2" becomes "25", two Backspaces empty it, x and y make "xy", and Esc
  // hands back "2". In the size field, 1 and 3 make "213", which is max characters, so the 4 is
  // dropped while Enter still ends the edit.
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
    // A known filler behind the terminator lets the test see changes in the whole array and not
    // just in the string.
    std::memset(buffer, 0xA5, sizeof buffer);
    std::strcpy(buffer, c.initial);
    char entry[80];
    std::memcpy(entry, buffer, sizeof buffer);

    paint_background();
    Rect clip = {300, 200, 400, 300};
    gr_set_clip(&clip);
    Shot open_view, last_view;
    int last = static_cast<int>(c.keys.size()) - 1;
    // The callback runs before step i is handed over: step 0 shows the field as opened, the last
    // step shows all the typing done. With a single key both pictures come from the same moment.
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
    // A cancelled edit must leave all 80 bytes as they were on entry, including those after the
    // terminator, where longer typing such as "14" over "1" would leave traces.
    if (c.result != 0) {
      EXPECT_EQ(std::memcmp(buffer, entry, sizeof buffer), 0);
    }
    Shot end_view = shot_screen();

    // The field as it must look: cleared over max + 1 cells, the text, the caret block after it.
    auto field = [&](const char* shows, bool caret) {
      // The narrow clip set before the call is in force again by now; it must go first, or it
      // could cut the reference drawing.
      gr_reset_clip();
      paint_background();
      gr_fill_box(c.x, 10, static_cast<int16_t>(c.x + 8 * c.max), 19, 0, GR_PSET);
      text_at(c.x, 10, shows, 15);
      int cx = c.x + 8 * static_cast<int>(std::strlen(shows));
      // The caret is 8 by 8 dots, rows 11 to 18 of the line that spans 10 to 19. After "213" at x
      // 0 it covers columns 24 to 31.
      if (caret) gr_fill_box(static_cast<int16_t>(cx), 11, static_cast<int16_t>(cx + 7), 18, 15, GR_PSET);
      return shot_screen();
    };
    EXPECT_TRUE(same_shot(field(c.initial, true), open_view));
    EXPECT_TRUE(same_shot(field(c.shows, true), last_view));
    // On return the caret is gone but the typed text stays, even after a cancel: the Esc case
    // still shows "xy" on the screen while the buffer is back to "2". Hence shows is compared here
    // and not text.
    EXPECT_TRUE(same_shot(field(c.shows, false), end_view));
  }
}

TEST_F(ui, text_field_refuses_bad_arguments_without_drawing) {
  struct Case {
    const char* name;
    int16_t max;
    const char* initial;
  };
  // The test above runs fields with max 63; 65 is refused here. The second case fits the buffer
  // but has four characters for a field of three.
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
    // The queued keys would change the text and end the edit if the field opened by mistake, so a
    // failure shows up in the checks below.
    watch_start(steps({w_char('x'), w_key(HK_ENTER)}));
    // A refusal returns 0, the same as an accepted edit, so the result alone does not tell them
    // apart. The poll count of 0, the untouched text and the unchanged screen do.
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
  // The label puts text on the second line first, so the message box has to clear that line before
  // it writes.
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
  // Ten characters of 8 dots end at 80, and 20 more dots give 100.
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
    // The callback looks at the clip while the box is waiting for its key: the caller's clip has
    // to be back before the wait, not just on return.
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
    // The prompt line draws and returns without waiting for a step, so the flag means something
    // for the message box alone.
    if (c.message) {
      EXPECT_TRUE(clip_back_while_waiting);
    }
    Shot actual = shot_screen();

    paint_background();
    gr_reset_clip();
    gr_fill_box(0, 10, 511, 19, 0, GR_PSET);
    text_at(0, 10, "Disk full", 15);
    // "Disk full" is nine characters, 72 dots, and the notice follows 20 dots later at 92.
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
    snd_state.nobeep = c.nobeep ? 1 : 0;
    // Steps and keys the poll drops leave the message standing.
    watch_start(steps({w_key(HK_DOWN), w_key(HK_LEFT), w_mouse(40, 0), w_key(HK_F1), w_key(HK_TAB),
                       w_idle(), c.end}));
    // The result carries EV_CHAR for mouse clicks as well as for keys, so a caller can test one
    // bit for either.
    EXPECT_NE(ui_message_box("Can not open File \"X.VEK\".") & EV_CHAR, 0);
    // No step left over means the box did not end early on one of the six ignored steps; no
    // overrun means it did end on the seventh.
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_overrun(), 0);
    EXPECT_EQ(watch_beeps(), c.nobeep ? 0 : 1);
    watch_stop();
  }
}

TEST_F(ui, confirm_answers) {
  with_mouse();
  // The result reads the other way round from a truth value: 0 is Yes and 1 is No. Cancelling
  // gives its own codes, so callers must not treat every nonzero result as No.
  struct Case {
    const char* name;
    std::vector<WatchStep> keys;
    int16_t result;
  };
  // Letters answer at once, while Enter or a left click opens a pop-up with No highlighted. One
  // Down moves to Yes, so Enter, Down, Enter gives 0. Before the pop-up is open Down does nothing,
  // as the last case shows.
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
  // "No" takes 16 dots and the gap of two cells another 16, the same spacing as the labels of the
  // menu bar.
  text_at(32, 10, "Yes", 15);
  EXPECT_TRUE(same_shot(shot(0, 0, 639, 19), asking));

  // Enter asks for the pop-up, which needs memory. With allocation failing, the question ends with
  // its own code instead of an answer, so one key is enough for the script.
  mem_alloc_seam = no_memory;
  watch_start(steps({w_key(HK_ENTER)}));
  EXPECT_EQ(ui_confirm("Quit OK?"), UI_NO_MEMORY);
  watch_stop();
}

}  // namespace
