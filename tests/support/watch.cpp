/*
 * Plays a list of steps into the keyboard and mouse models from inside the program's own input
 * polls, and reads the screen back for comparison. watch_start fills the one watch record and
 * installs watch_ops; from then on the program's loop drives everything, each poll calling
 * watch_poll, which shows the screen to look and then feeds the next step. watch_stop takes the
 * host away but leaves the counters readable until the next watch_start.
 */
#include "support/watch.h"

#include <cstdio>
#include <cstdlib>

#include "display/gr.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "support/vram.h"

namespace {

constexpr int WATCH_OVERRUN_LIMIT = 100000;

struct WatchState {
  std::vector<WatchStep> steps;
  std::function<void(int)> look;
  std::function<void(int)> on_delay;
  std::size_t next = 0;
  int polls = 0;
  int overrun = 0;
  int held = 0;  // modifiers held by w_hold: bit 0 Shift, bit 1 Ctrl
  int beeps = 0;
  std::vector<int> delays;
};

// The host's callbacks are plain functions with no context argument, so the run in progress lives
// here and there can be one at a time.
WatchState watch;

void watch_poll() {
  int index = watch.polls++;
  // Past the last step look is not called any more: to see what the last step did, a test adds one
  // more step after it.
  if (watch.next >= watch.steps.size()) {
    if (++watch.overrun > WATCH_OVERRUN_LIMIT) {
      std::fprintf(stderr, "watch: the loop did not end after %d Esc keys\n", WATCH_OVERRUN_LIMIT);
      std::abort();
    }
    // Let go before the key goes in, so this is a plain Esc and not Shift+Esc, which the pop-up
    // answers with another result.
    mouse_host_buttons(false, false);
    kbd_set_modifiers(false, false);
    kbd_press(HK_ESC, 0, false, false);
    return;
  }
  if (watch.look) watch.look(index);
  const WatchStep& s = watch.steps[watch.next++];
  if (s.hold >= 0) watch.held = s.hold;
  // Worked out afresh at each poll from held, so a step's own Shift ends with it: after
  // w_hold(true, false), a key with ctrl gets both, and an idle step after it has Shift alone.
  const bool shift = (watch.held & 1) || s.shift;
  const bool ctrl = (watch.held & 2) || s.ctrl;
  kbd_set_modifiers(shift, ctrl);
  // The two kinds of travel add up: mouse_dx 1 and cells_dx 2 at speed 4 make 9 dots.
  const int dx = s.mouse_dx + s.cells_dx * ms_state.speed, dy = s.mouse_dy + s.cells_dy * ms_state.speed;
  if (dx || dy) mouse_host_motion(dx, dy);
  if (s.buttons >= 0) mouse_host_buttons(s.buttons & 1, s.buttons & 2);
  if (s.key != HK_NONE) kbd_press(s.key, s.ch, shift, ctrl);
}

void watch_delay(int ms) {
  watch.delays.push_back(ms);
  if (watch.on_delay) watch.on_delay(ms);
}

void watch_tone(int hz) {
  // A tone of 0 is the switching off and does not count.
  if (hz > 0) watch.beeps++;
}

const HostOps watch_ops = {watch_poll, watch_delay, watch_tone, nullptr, nullptr, nullptr, nullptr};

}  // namespace

WatchStep w_idle() { return {}; }

WatchStep w_key(HostKey key, bool shift, bool ctrl) { return {.key = key, .shift = shift, .ctrl = ctrl}; }

WatchStep w_char(char ch, bool shift) { return {.key = HK_CHAR, .ch = ch, .shift = shift}; }

WatchStep w_hold(bool shift, bool ctrl) { return {.hold = (shift ? 1 : 0) | (ctrl ? 2 : 0)}; }

WatchStep w_buttons(bool left, bool right, bool shift) { return w_with_buttons({.shift = shift}, left, right); }

WatchStep w_mouse(int dx, int dy, bool shift) { return {.shift = shift, .mouse_dx = dx, .mouse_dy = dy}; }

WatchStep w_cells(int dx, int dy) { return {.cells_dx = dx, .cells_dy = dy}; }

WatchStep w_with_buttons(WatchStep s, bool left, bool right) {
  // Neither button gives 0, which lets both go, unlike the default -1, which leaves them as they
  // are.
  s.buttons = (left ? 1 : 0) | (right ? 2 : 0);
  return s;
}

std::vector<WatchStep> w_text(const char* text) {
  std::vector<WatchStep> steps;
  // Capitals are sent as typed characters, without Shift held.
  for (; *text; text++) steps.push_back(w_char(*text));
  return steps;
}

std::vector<WatchStep> w_repeat(const WatchStep& s, int n) { return std::vector<WatchStep>(n, s); }

std::vector<WatchStep> w_join(std::initializer_list<std::vector<WatchStep>> parts) {
  std::vector<WatchStep> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void watch_start(const std::vector<WatchStep>& steps, std::function<void(int)> look) {
  // Replaces the whole record, on_delay included, which is why watch_on_delay has to come after
  // this call.
  watch = WatchState{};
  watch.steps = steps;
  watch.look = std::move(look);
  kbd_reset();
  // Buttons a step before let go: the first press of this run is a click.
  mouse_host_buttons(false, false);
  ev_state.prev_left = 0;
  ev_state.prev_right = 0;
  host_install(&watch_ops);
}

void watch_stop() {
  host_install(nullptr);
  mouse_host_buttons(false, false);
  kbd_set_modifiers(false, false);
  kbd_reset();
  watch.look = nullptr;
  watch.on_delay = nullptr;
}

void watch_on_delay(std::function<void(int)> on_delay) { watch.on_delay = std::move(on_delay); }

int watch_polls() { return watch.polls; }
int watch_pending() { return static_cast<int>(watch.steps.size() - watch.next); }
int watch_overrun() { return watch.overrun; }
int watch_beeps() { return watch.beeps; }
const std::vector<int>& watch_delays() { return watch.delays; }

Shot shot(int x1, int y1, int x2, int y2) {
  Shot s;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  s.dots.reserve(static_cast<std::size_t>((x2 - x1 + 1) * (y2 - y1 + 1)));
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) s.dots.push_back(static_cast<uint8_t>(test_dot_color(x, y)));
  return s;
}

int dot_at(int x, int y) { return test_dot_color(x, y); }

Shot shot_screen() { return shot(0, 0, gr_state.max_x, gr_state.max_y); }

::testing::AssertionResult same_shot(const Shot& expected, const Shot& actual) {
  // Compared first because at() does no range check and works out its index from each shot's own
  // rectangle.
  if (expected.x1 != actual.x1 || expected.y1 != actual.y1 || expected.x2 != actual.x2 ||
      expected.y2 != actual.y2)
    return ::testing::AssertionFailure() << "different rectangles";
  for (int y = expected.y1; y <= expected.y2; y++)
    for (int x = expected.x1; x <= expected.x2; x++)
      if (expected.at(x, y) != actual.at(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y
                                             << "): expected colour " << expected.at(x, y)
                                             << ", actual " << actual.at(x, y);
  return ::testing::AssertionSuccess();
}

// With 3 planes the mask is 7, so 9 becomes 1 and 15 becomes 7; with 4 it is 15 and colours 0 to
// 15 stay as they are.
int shown(int c) { return c & ((1 << machine.planes) - 1); }

void text_at(int x, int y, const char* text, int color) {
  gr_set_color(static_cast<int16_t>(color));
  gr_puts(static_cast<int16_t>(x), static_cast<int16_t>(y), text, GR_PSET);
}
