/*
 * Plays a list of input steps into the keyboard and mouse models, one step per poll of the host.
 * script_host_start loads the list and installs script_poll, which the polling loop under test
 * then calls; the counters tell afterwards how far it got. All of it works on the single state in
 * script, so one script runs at a time.
 */
#include "support/script_host.h"

#include <cstdio>
#include <cstdlib>

#include "input/mouse.h"
#include "platform/host/host.h"
#include "platform/mouse_driver.h"

namespace {

constexpr int OVERRUN_LIMIT = 100000;

struct ScriptHostState {
  std::vector<ScriptStep> steps;
  std::size_t next = 0;
  int polls = 0;
  int overrun = 0;
  int modifiers = 0;
};

ScriptHostState script;

void script_poll() {
  ++script.polls;
  if (script.next >= script.steps.size()) {
    // The Esc keys should end the loop. One that takes no notice of them is stopped at poll 100001
    // past the steps, so the test run cannot hang.
    if (++script.overrun > OVERRUN_LIMIT) {
      std::fprintf(stderr, "script host: the loop did not end after %d Esc keys\n", OVERRUN_LIMIT);
      std::abort();
    }
    mouse_host_buttons(false, false);
    kbd_set_modifiers(false, false);
    kbd_press(HK_ESC, 0, false, false);
    return;
  }
  const ScriptStep& s = script.steps[script.next++];
  // A held state is remembered here, while key_shift and key_ctrl are added for this step alone:
  // the next step computes shift and ctrl afresh.
  if (s.modifiers >= 0) script.modifiers = s.modifiers;
  const bool shift = (script.modifiers & 1) || s.key_shift;
  const bool ctrl = (script.modifiers & 2) || s.key_ctrl;
  kbd_set_modifiers(shift, ctrl);
  // ms_speed is read when the step is taken, so a speed changed during the run counts. At speed 8,
  // two cells and 3 dots make 19 dots.
  const int dx = s.mouse_dx + s.cells_dx * ms_speed, dy = s.mouse_dy + s.cells_dy * ms_speed;
  // Motion goes in before the buttons, so a step with both presses or releases at the new
  // position.
  if (dx || dy) mouse_host_motion(dx, dy);
  if (s.buttons >= 0) mouse_host_buttons(s.buttons & 1, s.buttons & 2);
  if (s.key != HK_NONE) kbd_press(s.key, s.ch, shift, ctrl);
}

const HostOps script_ops = {script_poll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

ScriptStep step_idle() { return ScriptStep{}; }

ScriptStep step_key(HostKey key, bool shift, bool ctrl) {
  ScriptStep s;
  s.key = key;
  s.key_shift = shift;
  s.key_ctrl = ctrl;
  return s;
}

ScriptStep step_char(char ch, bool shift) {
  ScriptStep s = step_key(HK_CHAR, shift, false);
  s.ch = ch;
  return s;
}

ScriptStep step_hold(bool shift, bool ctrl) {
  ScriptStep s;
  // Both false gives 0, which lets go of the keys; the default -1 would leave them as they are.
  s.modifiers = (shift ? 1 : 0) | (ctrl ? 2 : 0);
  return s;
}

ScriptStep step_buttons(bool left, bool right) { return with_buttons(ScriptStep{}, left, right); }

ScriptStep step_mouse(int dx, int dy) {
  ScriptStep s;
  s.mouse_dx = dx;
  s.mouse_dy = dy;
  return s;
}

ScriptStep step_cells(int dx, int dy) {
  ScriptStep s;
  s.cells_dx = dx;
  s.cells_dy = dy;
  return s;
}

ScriptStep with_buttons(ScriptStep s, bool left, bool right) {
  s.buttons = (left ? 1 : 0) | (right ? 2 : 0);
  return s;
}

void script_host_start(const std::vector<ScriptStep>& steps) {
  // The state is replaced before the host is installed, so the first poll finds the new steps and
  // counters at 0.
  script = ScriptHostState{};
  script.steps = steps;
  kbd_reset();
  host_install(&script_ops);
}

void script_host_stop() {
  // The host goes first, so no further step is fed while the input is released. The counters stay
  // readable until the next start.
  host_install(nullptr);
  mouse_host_buttons(false, false);
  kbd_set_modifiers(false, false);
  kbd_reset();
}

int script_host_polls() { return script.polls; }
// Cannot go below 0: next moves on only while steps are left.
int script_host_pending() { return static_cast<int>(script.steps.size() - script.next); }
int script_host_overrun() { return script.overrun; }
