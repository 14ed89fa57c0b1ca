// ev_poll on the machine of this test program: key words fed into the keyboard buffer, mouse
// travel and buttons fed into the driver, the event and the result read back.
#include <gtest/gtest.h>

#include "input/events.h"
#include "input/mouse.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"

namespace {

// The returned word and the event are kept side by side because they can differ. Ctrl+A returns 0
// while e.flags still shows EV_CTRL, and without a mouse a held Shift appears in e.flags only, so
// the tests compare both.
struct Polled {
  uint16_t result;
  InputEvent e;
};

// Each call is exactly one ev_poll, which matters to the tests that count host runs or driver
// reads, and to those where one poll's leftovers decide what the next one returns.
Polled poll() {
  Polled p;
  p.result = ev_poll(&p.e);
  return p;
}

// Asks the driver through int 33h function 3, which returns the position in CX and DX, so the
// tests see what the driver itself holds after ev_poll has moved it. The casts read both registers
// as signed 16-bit values.
void mouse_position(int* x, int* y) {
  MouseRegs r = {0x0003, 0, 0, 0};
  int33(&r);
  *x = static_cast<int16_t>(r.cx);
  *y = static_cast<int16_t>(r.dx);
}

// Moves the driver's position to (x, y) by host travel (the ratio is 8 : 8 after ms_init).
void mouse_to(int x, int y) {
  // Host travel is relative, so the distance from the current position is fed in: from (296, 96) a
  // target of (312, 96) becomes the motion (16, 0).
  int cx, cy;
  mouse_position(&cx, &cy);
  mouse_host_motion(x - cx, y - cy);
}

// The driver, ms_state and the speed outlive a single test, so they are set up again before each
// one. A failed ms_init ends the test before its body runs. At speed 8 a cell is 8 units of
// travel, the figure behind the distances in tests that set no speed of their own.
class events_poll : public ::testing::Test {
 protected:
  void SetUp() override {
    mouse_driver_install(true);
    ms_state.is_microsoft = 0;
    ASSERT_EQ(ms_init(), 0);
    ms_set_speed(8);
  }
};

// Takes an arrow's key word from the keyboard's own mapping, without modifiers, so the table below
// need not repeat that mapping.
uint16_t arrow(HostKey k) { return kbd_map_key(k, 0, false, false); }

// The host runs once at the start of each poll, before the keyboard is looked at: a key it
// presses then is that poll's.
TEST_F(events_poll, a_poll_lets_the_host_run_first) {
  // A lambda used as a plain function pointer cannot capture a local, but it can reach a static
  // one. The counter is set to 0 separately because a static keeps its value if the test is run
  // again in the same process.
  static int polls;
  polls = 0;
  const HostOps ops = {[] {
                         if (polls++ == 0) kbd_press(HK_CHAR, 'a', false, false);
                       },
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  // The key is pressed on the first host run only. The first poll must therefore already return
  // 'a', and the second must run the host again yet find no character.
  host_install(&ops);
  Polled p = poll();
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(p.result, EV_CHAR);
  EXPECT_EQ(p.e.ch, 'a');
  p = poll();
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(p.e.flags & EV_CHAR, 0);
  // The host is taken out while ops still exists, since ops is local to this test.
  host_install(nullptr);
}

TEST_F(events_poll, keys_decode_by_the_first_rule_that_fits) {
  struct Case {
    const char* name;
    // Both bytes count: 1C0Dh and 320Dh share the character 0Dh, but only the first, with Enter's
    // scan code, gives a character. 0E08h and 2308h differ in the same way for Backspace.
    uint16_t word;  // scan code high, character low
    bool shift, ctrl;
    uint16_t result;  // the returned word
    uint16_t flags;   // the event's flags
    uint8_t ch;
  };
  const uint16_t up = arrow(HK_UP);
  // Keeps the scan code and puts E0h in the low byte, the form an enhanced keyboard's separate
  // arrow keys report; a word 4800h would become 48E0h.
  const uint16_t grey_up = static_cast<uint16_t>((up & 0xFF00) | 0xE0);
  const Case cases[] = {
      {"printable", 0x1E61, false, false, EV_CHAR, EV_CHAR, 'a'},
      {"capital with Shift", 0x1E41, true, false, EV_CHAR | EV_SHIFT, EV_CHAR | EV_SHIFT, 'A'},
      {"blank", 0x3920, false, false, EV_CHAR, EV_CHAR, ' '},
      {"tilde 7Eh", 0x2B7E, false, false, EV_CHAR, EV_CHAR, 0x7E},
      {"7Fh keeps the shift bits", 0x0E7F, true, false, EV_SHIFT, EV_SHIFT, 0},
      {"80h dropped", 0x0080, false, false, 0, 0, 0},
      {"FFh keeps the shift bits", 0x00FF, false, true, EV_CTRL, EV_CTRL, 0},
      {"1Ch dropped", 0x001C, true, false, EV_SHIFT, EV_SHIFT, 0},
      {"1Fh dropped", 0x0C1F, true, false, EV_SHIFT, EV_SHIFT, 0},
      {"Enter", 0x1C0D, false, false, EV_CHAR, EV_CHAR, 0x0D},
      {"Shift+Enter", 0x1C0D, true, false, EV_CHAR | EV_SHIFT, EV_CHAR | EV_SHIFT, 0x0D},
      {"Backspace", 0x0E08, false, false, EV_CHAR, EV_CHAR, 0x08},
      {"Ctrl+M is no Enter", 0x320D, false, true, 0, EV_CTRL, 0},
      {"Ctrl+H is no Backspace", 0x2308, false, true, 0, EV_CTRL, 0},
      {"Esc", 0x011B, false, false, EV_CHAR, EV_CHAR, 0x1B},
      {"Ctrl+Esc is Esc", 0x011B, false, true, EV_CHAR | EV_CTRL, EV_CHAR | EV_CTRL, 0x1B},
      {"Shift+Esc", 0x011B, true, false, EV_CHAR | EV_SHIFT, EV_CHAR | EV_SHIFT, 0x1B},
      {"line feed 0Ah", 0x1C0A, false, false, 0, 0, 0},
      {"Tab: a key of the font map's, as the paging keys", 0x0F09, false, false, EV_NAV, EV_NAV, 0},
      {"Ctrl+A", 0x1E01, true, true, 0, EV_SHIFT | EV_CTRL, 0},
      {"Ctrl+X", 0x2D18, false, true, 0, EV_CTRL, 0},
      // Undo and redo: a bit of their own and otherwise as a dropped key.
      {"Ctrl+Z undoes", 0x2C1A, false, true, EV_UNDO, EV_CTRL | EV_UNDO, 0},
      {"Ctrl+Shift+Z redoes", 0x2C1A, true, true, EV_REDO, EV_SHIFT | EV_CTRL | EV_REDO, 0},
      {"Ctrl+Y redoes", 0x1519, false, true, EV_REDO, EV_CTRL | EV_REDO, 0},
      {"00h of no arrow", 0x7700, false, false, 0, 0, 0},
      {"E0h of no arrow keeps nothing", 0x52E0, true, false, 0, EV_SHIFT, 0},
      {"arrow with E0h", grey_up, false, false, EV_MOVE, EV_MOVE, 0},
      {"arrow with Shift", up, true, false, EV_MOVE | EV_SHIFT, EV_MOVE | EV_SHIFT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kbd_reset();
    kbd_set_modifiers(c.shift, c.ctrl);
    mouse_host_buttons(true, false);  // a key taken hides the mouse: no Enter from this click
    ASSERT_EQ(kbd_push_word(c.word), 1);
    // The count is taken just before the poll, so any driver read during it shows. With the left
    // button down, the rows expecting 0 also prove that a dropped word, such as 0Ah, still ends
    // the poll before the mouse: otherwise EV_LBUTTON would be in the result.
    uint64_t reads = mouse_status_reads();
    Polled p = poll();
    EXPECT_EQ(p.result, c.result);
    EXPECT_EQ(p.e.flags, c.flags);
    EXPECT_EQ(p.e.ch, c.ch);
    EXPECT_EQ(mouse_status_reads(), reads) << "the mouse is not read when a key was taken";
    EXPECT_EQ(kbd_buffer_count(), 0);
  }
}

TEST_F(events_poll, arrow_keys_step_one_cell) {
  struct Case {
    const char* name;
    HostKey key;
    int8_t dx, dy;
  };
  const Case cases[] = {
      {"Up", HK_UP, 0, -1}, {"Down", HK_DOWN, 0, 1}, {"Left", HK_LEFT, -1, 0}, {"Right", HK_RIGHT, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ctrl must only add its bit: the step stays one cell with it held.
    for (int ctrl = 0; ctrl < 2; ctrl++) {
      SCOPED_TRACE(ctrl ? "with Ctrl" : "alone");
      kbd_set_modifiers(false, ctrl != 0);
      ASSERT_EQ(kbd_press(c.key, 0, false, ctrl != 0), 1);
      Polled p = poll();
      uint16_t want = EV_MOVE | (ctrl ? EV_CTRL : 0);
      EXPECT_EQ(p.result, want);
      EXPECT_EQ(p.e.flags, want);
      EXPECT_EQ(p.e.dx, c.dx);
      EXPECT_EQ(p.e.dy, c.dy);
    }
  }
}

// The paging keys of either keyboard (the PC-9801's ROLL UP, ROLL DOWN, HOME CLR and HELP stand
// where the host has Page Down, Page Up, Home and End): a bit of their own, the key in nav, and
// otherwise as a dropped key.
TEST_F(events_poll, paging_keys_say_which_in_nav) {
  struct Case {
    const char* name;
    HostKey key;
    uint8_t nav;
  };
  const Case cases[] = {{"Page Down", HK_PAGEDOWN, EV_NAV_NEXT},
                        {"Page Up", HK_PAGEUP, EV_NAV_PREV},
                        {"Home", HK_HOME, EV_NAV_FIRST},
                        {"End", HK_END, EV_NAV_LAST}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shift is held to show the difference between the two words: the result is EV_NAV alone,
    // while the flags keep EV_SHIFT as well.
    kbd_set_modifiers(true, false);
    ASSERT_EQ(kbd_press(c.key, 0, true, false), 1);
    Polled p = poll();
    EXPECT_EQ(p.result, EV_NAV);
    EXPECT_EQ(p.e.flags, EV_NAV | EV_SHIFT);
    EXPECT_EQ(p.e.nav, c.nav);
    EXPECT_EQ(p.e.ch, 0);
  }
  kbd_set_modifiers(false, false);
  ASSERT_EQ(kbd_press(HK_INSERT, 0, false, false), 1);
  EXPECT_EQ(poll().e.nav, EV_NAV_NONE) << "Insert is no paging key";
}

TEST_F(events_poll, function_key_does_not_hide_a_click) {
  const HostKey keys[] = {HK_F1, HK_F2, HK_F5, HK_F9, HK_F10};
  for (HostKey k : keys) {
    // Shows the number on the key, F5 as 5, which relies on the HK_F values being consecutive.
    SCOPED_TRACE(k - HK_F1 + 1);
    // The button stays down from one round to the next, and Enter comes only when it goes down.
    // Clearing the remembered state makes each round a new press; without this the second key
    // would give EV_LBUTTON alone.
    ev_state.prev_left = 0;
    mouse_host_buttons(true, false);
    ASSERT_EQ(kbd_press(k, 0, false, false), 1);
    Polled p = poll();
    EXPECT_EQ(p.result, EV_CHAR | EV_LBUTTON);
    EXPECT_EQ(p.e.ch, 0x0D);
    EXPECT_EQ(kbd_buffer_count(), 0) << "the function key is taken and dropped";
  }
  // The left button is still down here, so a result of 0 also shows that its state is ignored once
  // no mouse is present.
  ms_state.present = 0;
  ASSERT_EQ(kbd_press(HK_F3, 0, false, false), 1);
  EXPECT_EQ(poll().result, 0) << "without a mouse the dropped key leaves nothing";
}

TEST_F(events_poll, nothing_waiting_gives_only_the_held_bits) {
  uint64_t reads = mouse_status_reads();
  Polled p = poll();
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.e.flags, 0);
  // With no key waiting, one poll asks the driver exactly once.
  EXPECT_EQ(mouse_status_reads(), reads + 1);

  kbd_set_modifiers(true, true);
  p = poll();
  EXPECT_EQ(p.result, EV_SHIFT | EV_CTRL);
  kbd_set_modifiers(false, false);

  ms_state.present = 0;
  kbd_set_modifiers(true, false);
  reads = mouse_status_reads();
  p = poll();
  EXPECT_EQ(p.result, 0) << "no mouse: the result is 0";
  EXPECT_EQ(p.e.flags, EV_SHIFT) << "but the event still shows Shift";
  EXPECT_EQ(mouse_status_reads(), reads) << "and the driver is not asked";
}

TEST_F(events_poll, buttons_give_a_character_at_their_press_edge_only) {
  struct Poll {
    const char* name;
    bool left, right;
    uint16_t result;
    uint8_t ch;
  };
  // The rows are one continuous sequence: each is judged against the buttons of the row before, so
  // they cannot be reordered or run singly. A character comes only when one button goes down from
  // both up. Pressing the second while the first is held, pressing both together or letting one go
  // gives just the held bits.
  const Poll polls[] = {
      {"left pressed: Enter", true, false, EV_LBUTTON | EV_CHAR, 0x0D},
      {"left held", true, false, EV_LBUTTON, 0},
      {"right pressed while left held", true, true, EV_LBUTTON | EV_RBUTTON, 0},
      {"left let go, right still held", false, true, EV_RBUTTON, 0},
      {"both up", false, false, 0, 0},
      {"right pressed: Esc", false, true, EV_RBUTTON | EV_CHAR, 0x1B},
      {"right held", false, true, EV_RBUTTON, 0},
      {"left pressed while right held", true, true, EV_LBUTTON | EV_RBUTTON, 0},
      {"right let go, left still held", true, false, EV_LBUTTON, 0},
      {"both up again", false, false, 0, 0},
      {"both at once", true, true, EV_LBUTTON | EV_RBUTTON, 0},
      {"up", false, false, 0, 0},
      {"left pressed again: Enter", true, false, EV_LBUTTON | EV_CHAR, 0x0D},
  };
  for (const Poll& c : polls) {
    SCOPED_TRACE(c.name);
    mouse_host_buttons(c.left, c.right);
    Polled p = poll();
    EXPECT_EQ(p.result, c.result);
    EXPECT_EQ(p.e.ch, c.ch);
  }
}

TEST_F(events_poll, a_key_wins_over_travel_and_a_click_over_travel) {
  // 16 units at speed 8 are two cells. The poll that takes 'x' leaves them in the driver, and the
  // next one returns dx 2.
  mouse_to(296 + 16, 96);
  ASSERT_EQ(kbd_press(HK_CHAR, 'x', false, false), 1);
  Polled p = poll();
  EXPECT_EQ(p.result, EV_CHAR);
  EXPECT_EQ(p.e.ch, 'x');
  p = poll();
  EXPECT_EQ(p.result, EV_MOVE);
  EXPECT_EQ(p.e.dx, 2);

  // The press edge is used up by the first poll, so the second reports the button as held, without
  // EV_CHAR, together with the waiting step of -8 / 8 = -1.
  mouse_to(296, 96 - 8);
  mouse_host_buttons(true, false);
  p = poll();
  EXPECT_EQ(p.result, EV_CHAR | EV_LBUTTON) << "the click first";
  p = poll();
  EXPECT_EQ(p.result, EV_MOVE | EV_LBUTTON) << "the travel at the next poll";
  EXPECT_EQ(p.e.dy, -1);
}

TEST_F(events_poll, travel_turns_into_cells_and_keeps_its_remainder) {
  struct Case {
    const char* name;
    int16_t speed;
    int x, y;              // where the driver is when polled
    uint16_t result;
    int8_t dx, dy;
    int after_x, after_y;  // where the driver is afterwards
  };
  // Travel is measured from (296, 96) and divided by the speed, rounding toward zero; the driver
  // is then put back to that point plus the remainder. At speed 8, x = 285 is -11: one cell left
  // and -3 over, so it ends at 293. At speed 4, x = 639 is 343: 85 cells and 3 over, ending at
  // 299.
  const Case cases[] = {
      {"less than a cell stays", 8, 300, 96, 0, 0, 0, 300, 96},
      {"one cell right", 8, 310, 96, EV_MOVE, 1, 0, 302, 96},
      {"left and down", 8, 285, 120, EV_MOVE, -1, 3, 293, 96},
      {"-7 at speed 8 stays", 8, 289, 96, 0, 0, 0, 289, 96},
      {"whole cells park exactly", 8, 312, 80, EV_MOVE, 2, -2, 296, 96},
      {"speed 4, to the far corner", 4, 639, 399, EV_MOVE, 85, 75, 299, 99},
      {"speed 4, to the near corner", 4, 0, 0, EV_MOVE, -74, -24, 296, 96},
      {"speed 5, mixed signs", 5, 283, 103, EV_MOVE, -2, 1, 293, 98},
      {"speed 32, up only", 32, 290, 30, EV_MOVE, 0, -2, 290, 94},
      {"speed 32, left far", 32, 0, 96, EV_MOVE, -9, 0, 288, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ms_set_speed(c.speed);
    ms_set_pos(MS_PARK_X, MS_PARK_Y);
    mouse_to(c.x, c.y);
    Polled p = poll();
    EXPECT_EQ(p.result, c.result);
    EXPECT_EQ(p.e.dx, c.dx);
    EXPECT_EQ(p.e.dy, c.dy);
    int x, y;
    mouse_position(&x, &y);
    EXPECT_EQ(x, c.after_x);
    EXPECT_EQ(y, c.after_y);
  }
}

TEST_F(events_poll, travel_below_a_cell_adds_up_over_polls) {
  // The travel reaches 3, 6 and then 9 units. The first two polls must leave the position alone,
  // or the small movements would be lost. The third takes one cell of 8 and leaves 1 over, giving
  // 297 and 95.
  mouse_host_motion(3, -3);
  EXPECT_EQ(poll().result, 0);
  mouse_host_motion(3, -3);
  EXPECT_EQ(poll().result, 0);
  mouse_host_motion(3, -3);
  Polled p = poll();
  EXPECT_EQ(p.result, EV_MOVE);
  EXPECT_EQ(p.e.dx, 1);
  EXPECT_EQ(p.e.dy, -1);
  int x, y;
  mouse_position(&x, &y);
  EXPECT_EQ(x, 297);
  EXPECT_EQ(y, 95);
}

TEST_F(events_poll, a_step_is_clamped_to_a_signed_byte) {
  // At speed 4 the usual right edge of 639 allows only 85 cells from 296, too few to reach the
  // limit. The wider range lets 800 units through, which are 200 cells; stored unclamped in a
  // signed byte, 200 would turn into -56, a step to the left.
  ms_set_range(0, 0, 2000, 399);  // wider than the program's range: more than 127 cells at once
  ms_set_speed(4);
  mouse_to(296 + 4 * 200, 96);
  Polled p = poll();
  EXPECT_EQ(p.result, EV_MOVE);
  EXPECT_EQ(p.e.dx, 127);
}

}  // namespace
