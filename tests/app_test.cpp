/*
 * Runs the whole program and its single menus in-process from scripted keys, then checks the
 * screen, the global state and the return value. A script goes to watch_start, whose callback gets
 * step index i before that step is taken, so a picture saved at i shows the effect of steps 0 to i
 * - 1. Runs of app_main that reach the main menu end with the keys of then_quit; the size dialog
 * and the Option menu are called directly on the screen made by editor_screen. Expected pictures
 * are drawn onto the same screen after the run, so the program's own picture must be saved as a
 * Shot first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/alloc_seam.h"
#include "editor/cursor.h"
#include "editor/document.h"
#include "app/app.h"
#include "display/gr.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "input/mouse.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "support/run.h"
#include "support/watch.h"
#include "ui/ui.h"

namespace {

// Every start-up in a test finds its pattern store and block buffer in these two blocks, which
// the program never gives back.
uint8_t test_blocks[2][PATTERN_BYTES];

// The main menu and the Option menu run in-process from a fresh directory (no YARVO.CFG there).
class app : public ::testing::Test {
 protected:
  // The current directory and the pattern blocks belong to the whole process, so both are
  // remembered before they are replaced. ASSERT is used because going on in the wrong directory
  // could pick up somebody's settings or files.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_dir_ = buf;
    dir_ = make_test_dir(std::string("app_") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    blocks_ = pat_blocks();
    pat_set_blocks({test_blocks[0], test_blocks[1]});
  }
  // Undoes the process-wide changes: the allocation hook that the out-of-memory test installs, the
  // pattern blocks and the directory. Left in place, a failing allocator would break whichever
  // test ran next.
  void TearDown() override {
    mem_alloc_seam = nullptr;
    pat_set_blocks(blocks_);
    EXPECT_EQ(chdir(old_dir_.c_str()), 0);
  }
  // The editor screen as the Option menu finds it: grid drawn, cursor away from (0, 0).
  static void editor_screen() {
    gr_init();
    gr_reset_clip();
    // The pattern store outlives a call, and table-driven tests call this once per case, so it is
    // allocated only when there is none yet.
    if (!pat_dots()) {
      ASSERT_EQ(pat_alloc(), 1);
    }
    pat_clear();
    ed_cursor_home();
    grid_redraw_all();
    // (5, 5) is a position that an accepted size change visibly leaves, as that sends the cursor
    // to (0, 0); from (0, 0) the two outcomes could not be told apart.
    ed_cursor_move_to(5, 5);
  }
  std::string dir_, old_dir_;
  PatBlocks blocks_ = {nullptr, nullptr};
};

// Appends the three keys that end a run: F opens the File menu, Q picks Quit and Y confirms it.
// They work only if the steps before them end back in the main menu. The first of them has index
// s.size() as passed in, which is where callers look at the result of their own keys.
std::vector<WatchStep> then_quit(std::vector<WatchStep> s) {
  s.push_back(w_char('F'));
  s.push_back(w_char('Q'));
  s.push_back(w_char('Y'));
  return s;
}

// ---- start-up and the main menu ------------------------------------------------------------

TEST_F(app, start_up_shows_the_banner_for_a_second_then_the_main_menu) {
  Shot banner;
  bool first_wait = true;
  Shot menu;
  watch_start(then_quit({}), [&](int i) {
    if (i == 0) menu = shot_screen();
  });
  // Only the first delay is the banner's; the flag keeps a later one from overwriting the picture
  // with another screen.
  watch_on_delay([&](int) {
    if (first_wait) banner = shot(0, 20, gr_state.max_x, gr_state.max_y);
    first_wait = false;
  });
  char prog[] = "yarvo";
  char* argv[] = {prog, nullptr};
  EXPECT_EQ(app_main(1, argv), 0);
  // Stops here if there was no delay, because the next line reads element 0.
  ASSERT_FALSE(watch_delays().empty());
  EXPECT_EQ(watch_delays()[0], 1000);
  // Together these two say that the script fitted exactly: no input was asked for beyond its end
  // and no step was left unused.
  EXPECT_EQ(watch_overrun(), 0);
  EXPECT_EQ(watch_pending(), 0);
  watch_stop();

  gr_init();
  gr_reset_clip();
  gr_fill_box(0, 0, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  text_at(100, 150, "Yarvo Version 1.0  (C) 2026 The Yarvo authors", 14);
  EXPECT_TRUE(same_shot(shot(0, 20, gr_state.max_x, gr_state.max_y), banner));

  // The title in colour 14: its first solid block, then "File" at x 0 of line 1.
  for (int x = 0; x < 8; x++) EXPECT_EQ(menu.at(x, 4), shown(14));
  EXPECT_EQ(menu.at(256, 4), 0);
  EXPECT_EQ(menu.at(1, 12), shown(15));
  // The banner is gone; the grid's top-left major line stands at (150, 30).
  EXPECT_EQ(menu.at(100 + 8, 150 + 3), 0);
  EXPECT_EQ(menu.at(150, 30), shown(10));
}

TEST_F(app, main_menu_redraws_its_bar_only_after_a_command) {
  struct Case {
    const char* name;
    std::vector<WatchStep> keys;
    bool redrawn;
  };
  const Case cases[] = {
      {"Esc", {w_key(HK_ESC)}, true},
      {"a letter that is no command", {w_char('x')}, false},
      {"Backspace", {w_key(HK_BACKSPACE)}, false},
      {"Enter, then Esc in the pop-up", {w_key(HK_ENTER), w_key(HK_ESC)}, false},
      {"an arrow key", {w_key(HK_RIGHT)}, false},
      {"o, then Esc in the Option menu", {w_char('o'), w_key(HK_ESC)}, true},
      {"d, then Esc in Dot mode (its first poll waits for the buttons)", {w_char('d'), w_idle(), w_key(HK_ESC)},
       true},
      {"e, then Esc in the Edit menu", {w_char('e'), w_key(HK_ESC)}, true},
      {"f, then Esc in the File menu", {w_char('f'), w_key(HK_ESC)}, true},
      {"Quit answered No", {w_char('f'), w_char('q'), w_char('n')}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index of the F that then_quit adds. For Enter, Esc the steps are 0 and 1, so the dot is read
    // at step 2, after both keys have acted and before F opens a menu that would disturb the bar.
    int check = static_cast<int>(c.keys.size());
    bool marked = false;
    // Differs from the 0 of a cleared dot, so a check step that is never reached cannot pass for a
    // redraw.
    int marker = -1;
    // A dot on line 0 that only a new bar clears.
    watch_start(then_quit(c.keys), [&](int i) {
      if (i == 0) {
        gr_pset(508, 5, 12, GR_PSET);
        marked = true;
      }
      if (i == check) marker = dot_at(508, 5);
    });
    char prog[] = "yarvo";
    char* argv[] = {prog, nullptr};
    EXPECT_EQ(app_main(1, argv), 0);
    EXPECT_EQ(watch_overrun(), 0);
    EXPECT_EQ(watch_pending(), 0);
    watch_stop();
    EXPECT_TRUE(marked);
    EXPECT_EQ(marker, c.redrawn ? 0 : shown(12));
  }
}

TEST_F(app, main_menu_dispatches_letters_in_either_case_and_through_its_pop_up) {
  struct Case {
    const char* name;
    std::vector<WatchStep> keys;  // the last key leaves the Option menu
  };
  const Case cases[] = {
      {"O", {w_char('O'), w_key(HK_ESC)}},
      {"o", {w_char('o'), w_key(HK_ESC)}},
      {"pop-up: Down three times, Enter", {w_key(HK_ENTER), w_key(HK_DOWN), w_key(HK_DOWN),
                                           w_key(HK_DOWN), w_key(HK_ENTER), w_key(HK_ESC)}},
      {"pop-up: hot key o", {w_key(HK_ENTER), w_char('o'), w_key(HK_ESC)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index of the last key, the Esc that leaves the Option menu, so the picture shows that menu
    // still waiting. The pop-up case has six keys and is caught at step 5.
    int check = static_cast<int>(c.keys.size()) - 1;
    Shot bar;
    watch_start(then_quit(c.keys), [&](int i) {
      if (i == check) bar = shot(0, 0, 639, 19);
    });
    char prog[] = "yarvo";
    char* argv[] = {prog, nullptr};
    EXPECT_EQ(app_main(1, argv), 0);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();

    // Builds the expected bar: the menu's title on the line at y 0 and its three commands on the
    // line at y 10, in the 20 rows that were saved.
    gr_init();
    gr_reset_clip();
    gr_fill_box(0, 0, gr_state.max_x, 19, 0, GR_PSET);
    text_at(0, 0, "Option", 15);
    text_at(0, 10, "Xsize", 15);
    text_at(56, 10, "Ysize", 15);
    text_at(112, 10, "Mouse speed", 15);
    EXPECT_TRUE(same_shot(shot(0, 0, 639, 19), bar));
  }
}

TEST_F(app, main_menu_steps_the_cursor_by_the_event_without_shift_enlarging_it) {
  int16_t x = -1, y = -1;
  // From (0, 0) x goes 1, 2, 1 and y goes 1, 0, 0, 1: the second Up is stopped at the top edge.
  // Without that stop y would end at 0, and a longer step with Shift would change x or y. The
  // seven keys and the idle step are 0 to 7, so the position is read at step 8.
  watch_start(then_quit({w_key(HK_RIGHT), w_key(HK_RIGHT, true), w_key(HK_DOWN), w_key(HK_LEFT, true),
                         w_key(HK_UP), w_key(HK_UP), w_key(HK_DOWN, true), w_idle()}),
              [&](int i) {
                if (i == 8) {
                  x = pat_state.cursor_x;
                  y = pat_state.cursor_y;
                }
              });
  char prog[] = "yarvo";
  char* argv[] = {prog, nullptr};
  EXPECT_EQ(app_main(1, argv), 0);
  watch_stop();
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
}

TEST_F(app, command_line_name_is_used_only_alone_and_whole) {
  // 59 + 4 + 7 = 70 characters, with the extension in the middle, so a name cut short or ended at
  // .VEK would be noticed.
  const std::string seventy = std::string(59, 'A') + ".VEK" + "1234567";
  // 4091 + 4 = 4095 characters, which with the closing zero fill 4096 bytes; the last case adds
  // one more.
  const std::string longest = std::string(4091, 'B') + ".VEK";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string file_name;
  };
  const Case cases[] = {
      {"no argument", {}, ""},
      {"two arguments", {"A.VEK", "B.VEK"}, ""},
      {"70 characters", {seventy}, seventy},
      {"the longest path", {longest}, longest},
      {"longer than any path: no part of it kept", {longest + "X"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words = {"yarvo"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers are taken only once words is complete, since adding a word could move the
    // strings they point into.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // A value no case expects, so that a callback that never ran is not mistaken for an empty
    // name.
    std::string seen = "-";
    // A file that cannot be loaded is reported in a message box: a blank ends it.
    watch_start(then_quit({w_key(HK_SPACE)}), [&](int i) {
      if (i == 0) seen = doc.name;
    });
    EXPECT_EQ(app_main(static_cast<int>(words.size()), argv.data()), 0);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
    EXPECT_EQ(seen, c.file_name);
  }
}

TEST_F(app, failed_pattern_memory_ends_with_255_before_graphics) {
  // Without blocks to reuse, start-up has to ask the allocator, which the next line makes fail.
  pat_set_blocks({nullptr, nullptr});
  mem_alloc_seam = [](size_t) -> void* { return nullptr; };
  watch_start({w_key(HK_ESC)});
  ::testing::internal::CaptureStdout();
  char prog[] = "yarvo";
  char* argv[] = {prog, nullptr};
  EXPECT_EQ(app_main(1, argv), 255);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Memory allocation error\n");
  // Neither a poll nor a delay took place, so the run ended before the banner and the scripted Esc
  // was never read.
  EXPECT_EQ(watch_polls(), 0);
  EXPECT_TRUE(watch_delays().empty());
}

// ---- Option menu and size dialogs ----------------------------------------------------------

TEST_F(app, size_dialog_stores_only_values_in_range) {
  const bool vga = machine.max_ysize >= 10;  // the VGA's largest pattern is ten units high
  struct Case {
    const char* name;
    int16_t which;
    std::vector<WatchStep> keys;
    int16_t result;
    int16_t size;  // of the chosen dimension afterwards
  };
  const std::vector<WatchStep> bs = {w_key(HK_BACKSPACE)};
  // Joins key lists into one script; w_text gives a list of its own, so typed text can stand
  // between single keys.
  auto keys = [](std::initializer_list<std::vector<WatchStep>> parts) {
    std::vector<WatchStep> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The field opens on the current 2, so a case deletes it first unless it means to type after it.
  // A refused value leaves the dialog open with 2 back in the field, hence the Esc that ends those
  // cases with result 0, or the second Backspace before the 5.
  const Case cases[] = {
      {"1 typed after the 2 is 21: refused", 0, keys({w_text("1"), {w_key(HK_ENTER), w_key(HK_ESC)}}), 0, 2},
      {"12 after deleting the 2", 0, keys({bs, w_text("12"), {w_key(HK_ENTER)}}), 1, 12},
      {"13 refused", 0, keys({bs, w_text("13"), {w_key(HK_ENTER), w_key(HK_ESC)}}), 0, 2},
      {"0 refused", 0, keys({bs, w_text("0"), {w_key(HK_ENTER), w_key(HK_ESC)}}), 0, 2},
      {"-3 refused", 0, keys({bs, w_text("-3"), {w_key(HK_ENTER), w_key(HK_ESC)}}), 0, 2},
      {"not a number refused", 0, keys({bs, w_text("a"), {w_key(HK_ENTER), w_key(HK_ESC)}}), 0, 2},
      {"digits up to the first other character", 0, keys({bs, w_text("3x"), {w_key(HK_ENTER)}}), 1, 3},
      {"a refused value, then a good one", 0,
       keys({bs, w_text("0"), {w_key(HK_ENTER)}, bs, w_text("5"), {w_key(HK_ENTER)}}), 1, 5},
      {"the current value is accepted", 0, {w_key(HK_ENTER)}, 1, 2},
      {"Shift+Esc accepts the current value", 1, {w_key(HK_ESC, true)}, 1, 2},
      {"Esc cancels", 1, keys({bs, w_text("5"), {w_key(HK_ESC)}}), 0, 2},
      {"height 9", 1, keys({bs, w_text("9"), {w_key(HK_ENTER)}}), 1, 9},
      {"height 10: the VGA's largest", 1,
       keys({bs, w_text("10"), {w_key(HK_ENTER)}, vga ? std::vector<WatchStep>{} : std::vector{w_key(HK_ESC)}}),
       static_cast<int16_t>(vga ? 1 : 0), static_cast<int16_t>(vga ? 10 : 2)},
      {"height 11 refused", 1, keys({bs, w_text("11"), {w_key(HK_ENTER), w_key(HK_ESC)}}), 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor_screen();
    pat_state.size = {2, 2};
    watch_start(c.keys);
    EXPECT_EQ(app_size_dialog(c.which), c.result);
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
    EXPECT_EQ(c.which == 0 ? pat_state.size.xsize : pat_state.size.ysize, c.size);
    // The dimension not asked about must keep its 2.
    EXPECT_EQ(c.which == 0 ? pat_state.size.ysize : pat_state.size.xsize, 2);
    // Accepting a value resets the cursor and the limits even if the size stays 2; refusing and
    // cancelling leave the cursor where editor_screen put it.
    if (c.result == 1) {
      EXPECT_EQ(pat_state.cursor_x, 0);
      EXPECT_EQ(pat_state.cursor_y, 0);
      EXPECT_EQ(ed_limits.xend, pat_width());
      EXPECT_EQ(ed_limits.yend, pat_height());
      // Redrawn at the new size: the grid's last major lines.
      EXPECT_EQ(dot_at(154 + 40 * pat_state.size.xsize, 30), shown(10));
      // A unit is 40 dots, so height 9 puts this line at 34 + 360 = 394, while height 10 puts it
      // at 434, beyond a screen of 400 rows but within the VGA's 480.
      EXPECT_EQ(dot_at(150, 34 + 40 * pat_state.size.ysize), shown(10));
    } else {
      EXPECT_EQ(pat_state.cursor_x, 5);
      EXPECT_EQ(pat_state.cursor_y, 5);
    }
  }
}

TEST_F(app, size_dialog_prompts_and_opens_again_on_the_current_value) {
  struct Case {
    const char* name;
    int16_t which;
    const char* prompt;
  };
  const Case cases[] = {
      {"width", 0, "Xsize (1-12)"},
      {"height", 1, machine.size_prompts[1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor_screen();
    Shot first, again;
    // 21 is refused: the field shows 2 again, caret after it.
    watch_start({w_char('1'), w_key(HK_ENTER), w_key(HK_ESC)}, [&](int i) {
      if (i == 0) first = shot(0, 0, 639, 19);
      // Step 2 is the Esc, taken after Enter has refused 21, so this is the field as opened the
      // second time.
      if (i == 2) again = shot(0, 0, 639, 19);
    });
    EXPECT_EQ(app_size_dialog(c.which), 0);
    watch_stop();
    gr_fill_box(0, 0, 639, 19, 0, GR_PSET);
    text_at(0, 0, c.prompt, 15);
    text_at(0, 10, "2", 15);
    // The caret is a solid 8 x 8 block in the character cell after the one digit.
    gr_fill_box(8, 11, 15, 18, 15, GR_PSET);
    Shot expected = shot(0, 0, 639, 19);
    EXPECT_TRUE(same_shot(expected, first));
    EXPECT_TRUE(same_shot(expected, again));
  }
}

TEST_F(app, option_menu_commands) {
  struct Case {
    const char* name;
    std::vector<WatchStep> keys;  // the last leaves the Option menu
    PatternSize size;
    int16_t speed;
  };
  const Case cases[] = {
      {"x", {w_char('x'), w_key(HK_BACKSPACE), w_char('4'), w_key(HK_ENTER), w_key(HK_ESC)}, {4, 2}, 8},
      {"Y", {w_char('Y'), w_key(HK_BACKSPACE), w_char('1'), w_key(HK_ENTER), w_key(HK_ESC)}, {2, 1}, 8},
      {"m", {w_char('m'), w_key(HK_DOWN), w_key(HK_ENTER), w_key(HK_ESC)}, {2, 2}, 9},
      {"pop-up: Down, Enter is Ysize",
       {w_key(HK_ENTER), w_key(HK_DOWN), w_key(HK_ENTER), w_key(HK_BACKSPACE), w_char('3'), w_key(HK_ENTER),
        w_key(HK_ESC)},
       {2, 3}, 8},
      {"pop-up: hot key m", {w_key(HK_ENTER), w_char('m'), w_key(HK_UP), w_key(HK_ENTER), w_key(HK_ESC)}, {2, 2}, 7},
      {"pop-up cancelled, Esc in the size field",
       {w_key(HK_ENTER), w_key(HK_ESC), w_char('x'), w_key(HK_ESC), w_key(HK_ESC)}, {2, 2}, 8},
      {"arrows and other letters do nothing",
       {w_key(HK_RIGHT), w_key(HK_DOWN), w_char('q'), w_key(HK_BACKSPACE), w_key(HK_ESC)}, {2, 2}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Size and speed are global and the previous case may have changed them, so each case starts
    // again from 2 x 2 and 8.
    pat_state.size = {2, 2};
    ms_state.speed = 8;
    editor_screen();
    watch_start(c.keys);
    EXPECT_EQ(app_option_menu(), 1);
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
    EXPECT_EQ(pat_state.size.xsize, c.size.xsize);
    EXPECT_EQ(pat_state.size.ysize, c.size.ysize);
    EXPECT_EQ(ms_state.speed, c.speed);
    // An accepted size homes the cursor, so x tells whether a size was stored; changing the mouse
    // speed must leave it at 5.
    bool changed = c.size.xsize != 2 || c.size.ysize != 2;
    EXPECT_EQ(pat_state.cursor_x, changed ? 0 : 5);
  }
}

}  // namespace
