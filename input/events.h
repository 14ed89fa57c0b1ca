#pragma once
// The polled input event: one look at the keyboard and, when no key was taken, one at the mouse.
// ev_poll never waits. It first lets the host run (host_poll): that is where the host feeds keys
// and mouse travel in and paces the program. The three keyboard operations are the machine's
// (input/pc98, input/vga).
#include <cstdint>

struct InputEvent {
  uint16_t flags;
  uint8_t ch;  // valid with EV_CHAR
  int8_t dx;   // cell steps, valid with EV_MOVE
  int8_t dy;
  uint8_t nav;  // valid with EV_NAV: one of EV_NAV_*
  uint32_t text = 0;  // valid with EV_TEXT: a code point
};

constexpr uint16_t EV_CTRL = 0x0004;
constexpr uint16_t EV_SHIFT = 0x0008;
constexpr uint16_t EV_MOVE = 0x0040;
constexpr uint16_t EV_CHAR = 0x0080;
constexpr uint16_t EV_LBUTTON = 0x0100;
constexpr uint16_t EV_RBUTTON = 0x0200;
// Ctrl+Z (undo) and Ctrl+Y or Ctrl+Shift+Z (redo): otherwise dropped keys, so the event carries
// nothing else of theirs and a loop that does not look for these bits sees a dropped key.
constexpr uint16_t EV_UNDO = 0x0400;
constexpr uint16_t EV_REDO = 0x0800;
// The paging keys (PgUp, PgDn, Home, End; on the PC-9801 ROLL DOWN, ROLL UP, HOME CLR, HELP) and
// Tab, in the same way: the event says which in nav and carries nothing else of theirs.
constexpr uint16_t EV_NAV = 0x1000;
// Ctrl+S (save at once), in the same way.
constexpr uint16_t EV_SAVE = 0x4000;
// A character the host's keyboard gave beyond the machine's keys (é on a French layout, а on a
// Russian one), one a poll once no key waits, in the same way: the code point in text.
constexpr uint16_t EV_TEXT = 0x2000;
enum EvNav : uint8_t { EV_NAV_NONE, EV_NAV_PREV, EV_NAV_NEXT, EV_NAV_FIRST, EV_NAV_LAST, EV_NAV_TAB };

// The buttons as the last poll found them (a press is an event once, when it comes).
struct EvState {
  uint8_t prev_left = 0, prev_right = 0;
};
extern EvState ev_state;
inline void ev_state_reset() { ev_state = EvState(); }

uint16_t ev_poll(InputEvent* e);
// The characters beyond the machine's keys that wait, dropped (before a loop that reads them).
void ev_text_clear();

// The machine's keyboard BIOS, one form per deliverable (input/pc98: INT 18h, input/vga: INT 16h).
uint8_t ev_shift_state();
int16_t ev_key_ready();
uint16_t ev_key_read();  // high byte scan code, low byte character code
// Turns the shift-state byte into EV_SHIFT / EV_CTRL (machine form).
uint16_t ev_shift_flags(uint8_t state);
// The step of an arrow key's scan code (the PC's Ctrl+arrow codes included): 1 with *dx or *dy
// set to -1 or +1, 0 when scan is no arrow key.
int16_t ev_arrow_step(uint8_t scan, int8_t* dx, int8_t* dy);
// Which paging key scan is (machine form), EV_NAV_NONE for any other key.
uint8_t ev_nav_key(uint8_t scan);
// 1 when scan is one of the function keys (dropped without hiding the mouse).
int16_t ev_is_function_key(uint8_t scan);
