#pragma once
// A test host that drives the program's polling loops in-process (a menu, a dialog, a mode, the
// whole program) and looks at the screen while they run.
// - A list of steps, one taken at each input poll of the program (ev_poll asks the host at its
//   start). A step may press one key, with Shift or Ctrl for that poll,
//   hold or let go of Shift and Ctrl, move the mouse and set its buttons; all of it is fed to the
//   keyboard and mouse models before that poll looks at them.
// - Buttons, and the modifiers of w_hold, stay as a step left them until another step changes
//   them.
// - look(i) runs at poll i before step i is fed, so it sees the screen as the loop left it after
//   handling the steps before i (look(0): as the loop first drew it).
// - When the steps run out, every further poll releases the buttons and modifiers and presses
//   Esc, so a loop that the test forgot to end still ends; watch_overrun() counts those polls (a
//   test that ends its loops itself expects 0). After 100000 such polls the test program stops
//   with a message instead of hanging.
// - Counts the beeps (the speaker or beeper switched on) and records the waits asked for.
// - It does not install the mouse driver: call mouse_driver_install(true) and ms_init() first
//   when the test needs a mouse (ms_init parks it at 296, 96; travel of ms_state.speed dots = one cell).
// - Screens are read back dot by dot from video memory as colour numbers.
// Usage:
//   watch_start({w_buttons(true, false), w_idle(), w_cells(1, 0), w_key(HK_ESC)});
//   ed_dot_mode();
//   EXPECT_EQ(watch_overrun(), 0);
//   watch_stop();
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "machine/keyboard.h"

struct WatchStep {
  HostKey key = HK_NONE;  // a key pressed at this poll (HK_CHAR: ch as typed)
  char ch = 0;
  bool shift = false;  // Shift / Ctrl held at this poll only
  bool ctrl = false;
  int hold = -1;     // -1 unchanged; else held from now on: bit 0 Shift, bit 1 Ctrl
  int buttons = -1;  // -1 unchanged; else held from now on: bit 0 left, bit 1 right
  int mouse_dx = 0;  // mouse travel in dots before this poll
  int mouse_dy = 0;
  int cells_dx = 0;  // and in whole cells, at the ms_state.speed in effect at this poll
  int cells_dy = 0;
};

WatchStep w_idle();
WatchStep w_key(HostKey key, bool shift = false, bool ctrl = false);
WatchStep w_char(char ch, bool shift = false);
WatchStep w_hold(bool shift, bool ctrl);
WatchStep w_buttons(bool left, bool right, bool shift = false);
WatchStep w_mouse(int dx, int dy, bool shift = false);
// Travel of whole cells: ms_state.speed dots per cell, as the speed is when the step is taken.
WatchStep w_cells(int dx, int dy);
// The step with the buttons set as well (for "move while held").
WatchStep w_with_buttons(WatchStep s, bool left, bool right);
// "type": one step per character.
std::vector<WatchStep> w_text(const char* text);
std::vector<WatchStep> w_repeat(const WatchStep& s, int n);
std::vector<WatchStep> w_join(std::initializer_list<std::vector<WatchStep>> parts);

// Empties the key buffer and lets go of the buttons (none seen by the program either), so the
// first press of the run is a click.
void watch_start(const std::vector<WatchStep>& steps, std::function<void(int)> look = {});
// Runs at every wait the program asks for (the banner's pause, a beep), with its length; set it
// after watch_start.
void watch_on_delay(std::function<void(int)> on_delay);
void watch_stop();  // no host again, buttons and modifiers released, key buffer emptied
int watch_polls();    // polls taken since the start
int watch_pending();  // steps not yet taken
int watch_overrun();  // polls after the steps ran out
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
// Text in colour color at (x, y) as the program puts it there, for drawing the screen a test
// expects.
void text_at(int x, int y, const char* text, int color);
