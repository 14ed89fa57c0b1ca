/*
 * Feeds scripted keys to the menu loop and compares what it did with what the case expects:
 * commands run, characters offered to the hook, steps, redraws and the value returned. The
 * commands and hooks write into variables at namespace scope, which SetUp empties before each
 * test. The fixture's run() starts the script and lets ui_menu_run take keys until the menu ends.
 * It leaves the watch open, so the overrun and pending counts have to be read before watch_stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gr.h"
#include "input/events.h"
#include "base/chars.h"
#include "support/watch.h"
#include "ui/ui.h"

namespace {

// A small menu whose commands and hooks write down what reached them.
std::string ran;          // one letter per command run
std::string offered;      // the characters the other-event hook saw
std::vector<int> stepped;  // dx, dy of each step
UiNext hook_answer = UI_NEXT_PASS;

UiNext note(int16_t arg) {
  ran += static_cast<char>(arg);
  return UI_NEXT_REDRAW;
}
UiNext note_and_leave(int16_t arg) {
  ran += static_cast<char>(arg);
  return UI_NEXT_LEAVE;
}
void note_step(int16_t dx, int16_t dy) {
  stepped.push_back(dx);
  stepped.push_back(dy);
}
// Only characters are noted, and only '!' gets hook_answer; others pass on, so a case can mix '!'
// with command letters and ESC.
UiNext offer(uint16_t flags, const InputEvent& e) {
  if (!(flags & EV_CHAR)) return UI_NEXT_PASS;
  offered += static_cast<char>(e.ch);
  return e.ch == '!' ? hook_answer : UI_NEXT_PASS;
}

// The last column is the argument the function gets, the second what ui_menu_run returns when that
// command leaves: Leave adds 'l' to ran and returns 'L'.
constexpr UiCommand commands[] = {
    {"Alpha", 'A', note, 'a'},
    {"Beta", 'B', note, 'b'},
    {"Leave", 'L', note_and_leave, 'l'},
};
constexpr UiMenuText text = ui_menu_text(commands);
constexpr UiMenuHooks hooks = {note_step, offer};
constexpr UiMenu menu = ui_menu_of({.title = "Test", .hooks = &hooks}, commands, text);

// A dot on line 0 that only a new bar clears.
constexpr int MARK_X = 500, MARK_Y = 5, MARK_COLOR = 5;

class ui_menu : public ::testing::Test {
 protected:
  void SetUp() override {
    gr_init();
    gr_reset_clip();
    ran.clear();
    offered.clear();
    stepped.clear();
    hook_answer = UI_NEXT_PASS;
  }

  // Runs m over keys; redrawn[i] tells whether the bar was drawn again before poll i + 1.
  uint8_t run(const UiMenu& m, const std::vector<WatchStep>& keys, std::vector<bool>* redrawn) {
    // Poll 0 has no earlier key to judge and only sets the mark. The key that ends the menu gets
    // no entry either, so '!' then ESC give one value. The lambda refers to run's parameters and
    // must not be called after run returns.
    watch_start(keys, [&](int i) {
      if (i > 0) redrawn->push_back(dot_at(MARK_X, MARK_Y) == 0);
      gr_pset(MARK_X, MARK_Y, MARK_COLOR, GR_PSET);
    });
    return ui_menu_run(m);
  }
};

TEST_F(ui_menu, the_other_event_hook_sees_every_key_first_and_decides_what_follows) {
  struct Case {
    const char* name;
    UiNext answer;
    std::vector<WatchStep> keys;
    uint8_t left_by;
    const char* ran;
    const char* offered;
    std::vector<bool> redrawn;
  };
  // In the last case b and A run at once and redraw, Enter opens the pop-up, two Downs go from
  // Alpha to Leave, and the second Enter runs it. Six keys give five redraw values; the hook notes
  // the first Enter but not the one inside the pop-up.
  const Case cases[] = {
      {"passed on: no command, no redraw", UI_NEXT_PASS, {w_char('!'), w_key(HK_ESC)}, CH_ESC, "", "!\x1B", {false}},
      {"taken, the bar stays", UI_NEXT_WAIT, {w_char('!'), w_char('a'), w_key(HK_ESC)}, CH_ESC, "a", "!a\x1B",
       {false, true}},
      {"taken, the bar drawn again", UI_NEXT_REDRAW, {w_char('!'), w_key(HK_ESC)}, CH_ESC, "", "!\x1B", {true}},
      {"taken, the menu leaves", UI_NEXT_LEAVE, {w_char('!'), w_char('a')}, 0, "", "!", {}},
      {"letters in either case, pop-up choice", UI_NEXT_PASS,
       {w_char('b'), w_char('A'), w_key(HK_ENTER), w_key(HK_DOWN), w_key(HK_DOWN), w_key(HK_ENTER)}, 'L', "bal",
       "bA\r", {true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not per case.
    ran.clear();
    offered.clear();
    hook_answer = c.answer;
    std::vector<bool> redrawn;
    EXPECT_EQ(run(menu, c.keys, &redrawn), c.left_by);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(redrawn, c.redrawn);
    EXPECT_EQ(watch_overrun(), 0);
    // When the hook leaves on '!', the 'a' behind it stays unread.
    EXPECT_EQ(watch_pending(), c.answer == UI_NEXT_LEAVE ? 1 : 0);
    watch_stop();
  }
}

TEST_F(ui_menu, steps_go_to_the_step_hook_alone_or_nowhere) {
  std::vector<bool> redrawn;
  run(menu, {w_key(HK_DOWN), w_key(HK_LEFT), w_key(HK_ESC)}, &redrawn);
  EXPECT_EQ(stepped, (std::vector<int>{0, 1, -1, 0}));
  EXPECT_EQ(offered, "\x1B");
  watch_stop();

  // Without hooks a step is no key: nothing happens.
  stepped.clear();
  constexpr UiMenu bare = ui_menu_of({.title = "Bare"}, commands, text);
  redrawn.clear();
  EXPECT_EQ(run(bare, {w_key(HK_DOWN), w_char('l')}, &redrawn), 'L');
  EXPECT_TRUE(stepped.empty());
  EXPECT_EQ(redrawn, (std::vector<bool>{false}));
}

TEST_F(ui_menu, a_menu_that_esc_does_not_end_only_draws_its_bar_again) {
  constexpr UiMenu top = ui_menu_of({.title = "Top", .esc_leaves = false}, commands, text);
  std::vector<bool> redrawn;
  // Each ESC redraws, 'x' matches no command and changes nothing, and 'L' ends the loop.
  EXPECT_EQ(run(top, {w_key(HK_ESC), w_key(HK_ESC), w_char('x'), w_char('L')}, &redrawn), 'L');
  EXPECT_EQ(redrawn, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(watch_overrun(), 0);
}

}  // namespace
