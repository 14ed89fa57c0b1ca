#pragma once
// A test host that drives the program's polling loops in-process: a list of steps, one taken at
// each input poll (the keyboard model asks the host at the start of every poll).
// - A step may press one key, set the Shift/Ctrl keys held, move the mouse and set its buttons;
//   all of it is fed to the keyboard and mouse models before that poll looks at them.
// - Buttons and held modifiers stay as a step left them until another step changes them.
// - When the steps run out, every further poll releases the buttons and modifiers and presses
//   Esc, so a loop that the script forgot to end still ends; script_host_overrun() counts those
//   polls (a test that ends its loops itself expects 0). After 100000 such polls the test
//   program stops with a message instead of hanging.
// - It does not install the mouse driver: call mouse_driver_install(true) and ms_init() first
//   when the test needs a mouse (ms_init parks it at 296, 96; travel of ms_speed dots = one cell).
// Usage:
//   script_host_start({step_buttons(true, false), step_idle(), step_mouse(8, 0), step_key(HK_ESC)});
//   ed_dot_mode();
//   EXPECT_EQ(script_host_overrun(), 0);
//   script_host_stop();
#include <vector>

#include "platform/keyboard.h"

struct ScriptStep {
  HostKey key = HK_NONE;  // a key pressed at this poll (HK_CHAR: ch as typed)
  char ch = 0;
  bool key_shift = false;  // Shift / Ctrl with this key only
  bool key_ctrl = false;
  int modifiers = -1;  // -1: unchanged; else held from now on: bit 0 Shift, bit 1 Ctrl
  int buttons = -1;    // -1: unchanged; else held from now on: bit 0 left, bit 1 right
  int mouse_dx = 0;    // mouse travel in dots before this poll
  int mouse_dy = 0;
  int cells_dx = 0;    // and in whole cells, at the ms_speed in effect at this poll
  int cells_dy = 0;
};

ScriptStep step_idle();
ScriptStep step_key(HostKey key, bool shift = false, bool ctrl = false);
ScriptStep step_char(char ch, bool shift = false);
ScriptStep step_hold(bool shift, bool ctrl);
ScriptStep step_buttons(bool left, bool right);
ScriptStep step_mouse(int dx, int dy);
// Travel of whole cells: ms_speed dots per cell, as the speed is when the step is taken.
ScriptStep step_cells(int dx, int dy);
// A step with buttons set as well (for "move while held").
ScriptStep with_buttons(ScriptStep s, bool left, bool right);

void script_host_start(const std::vector<ScriptStep>& steps);  // empties the key buffer
void script_host_stop();  // no host again; buttons and modifiers released, key buffer emptied
int script_host_polls();    // polls taken since the start
int script_host_pending();  // steps not yet taken
int script_host_overrun();  // polls after the steps ran out
