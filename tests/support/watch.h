#pragma once
// Drives one menu, dialog or mode in-process and looks at the screen while it runs.
// - A list of steps, one taken at each input poll of the program (the keyboard model asks the
//   host at the start of every poll): a key, Shift held for that poll, mouse travel, buttons.
// - look(i) runs at poll i before step i is fed, so it sees the screen as the loop left it after
//   handling the steps before i (look(0): as the loop first drew it).
// - When the steps run out every poll presses Esc, so a loop the test forgot to end still ends;
//   watch_overrun() counts those polls (a test that ends its loops itself expects 0).
// - Counts the beeps (the speaker or beeper switched on) and records the waits asked for.
// - Screens are read back dot by dot from video memory as colour numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/keyboard.h"

struct WatchStep {
  HostKey key = HK_NONE;  // HK_CHAR: ch as typed
  char ch = 0;
  bool shift = false;  // Shift held at this poll
  int buttons = -1;    // -1 unchanged; else bit 0 left, bit 1 right, held from now on
  int mouse_dx = 0;    // travel in dots before this poll
  int mouse_dy = 0;
};

WatchStep w_idle();
WatchStep w_key(HostKey key, bool shift = false);
WatchStep w_char(char ch);
WatchStep w_buttons(bool left, bool right, bool shift = false);
WatchStep w_mouse(int dx, int dy, bool shift = false);
// "type": one step per character.
std::vector<WatchStep> w_text(const char* text);

void watch_start(const std::vector<WatchStep>& steps, std::function<void(int)> look = {});
// Runs at every wait the program asks for (the banner's pause, a beep), with its length; set it
// after watch_start.
void watch_on_delay(std::function<void(int)> on_delay);
void watch_stop();  // no host again, buttons and modifiers released, key buffer emptied
int watch_polls();
int watch_pending();
int watch_overrun();
int watch_beeps();
const std::vector<int>& watch_delays();

// A rectangle of the screen as colour numbers, row by row.
struct Shot {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  std::vector<uint8_t> dots;
  int at(int x, int y) const { return dots[(y - y1) * (x2 - x1 + 1) + (x - x1)]; }
};
Shot shot(int x1, int y1, int x2, int y2);
Shot shot_screen();
// Same rectangle, same dots; else the first difference with x, y, expected and actual colour.
::testing::AssertionResult same_shot(const Shot& expected, const Shot& actual);
int dot_at(int x, int y);  // the colour number of one dot
// The colour number the machine keeps for colour c (three planes on the PC-9801: c mod 8).
int shown(int c);
