#include "input/events.h"

#include "input/mouse.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "base/chars.h"

EvState ev_state;

static int8_t clamp_step(int v) { return static_cast<int8_t>(v < -128 ? -128 : v > 127 ? 127 : v); }

// The key just taken, decoded. Returns 1 with the event's result in *result when the key decides
// the call, 0 when it was a function key and the mouse is to be read as if no key had waited.
static int decode_key(uint16_t key, InputEvent* e, uint16_t* result) {
  uint8_t c = static_cast<uint8_t>(key & 0xFF);
  uint8_t s = static_cast<uint8_t>(key >> 8);

  // Codes of no key the editor knows: dropped, the shift bits still reported.
  if ((c >= 0x7F && c != 0xE0) || (c >= 0x1C && c <= 0x1F)) {
    *result = e->flags;
    return 1;
  }
  if (c >= 0x20 && c <= 0x7E) {
    e->flags |= EV_CHAR;
    e->ch = c;
    *result = e->flags;
    return 1;
  }
  // Ctrl+M and Ctrl+H give the codes of Enter and Backspace; they are not taken as those keys.
  if ((c == CH_ENTER || c == CH_BACKSPACE) && !(e->flags & EV_CTRL)) {
    e->flags |= EV_CHAR;
    e->ch = c;
    *result = e->flags;
    return 1;
  }
  if (c == CH_ESC) {
    e->flags |= EV_CHAR;
    e->ch = c;
    *result = e->flags;
    return 1;
  }
  // Ctrl+Z gives 1Ah (with Shift: redo), Ctrl+Y 19h.
  if (c == 0x1A || c == 0x19) {
    const uint16_t bit = (c == 0x19 || (e->flags & EV_SHIFT)) ? EV_REDO : EV_UNDO;
    e->flags |= bit;
    *result = bit;
    return 1;
  }
  if (c == 0x13) {  // Ctrl+S
    e->flags |= EV_SAVE;
    *result = EV_SAVE;
    return 1;
  }
  if (c == CH_TAB && !(e->flags & EV_CTRL)) {
    e->flags |= EV_NAV;
    e->nav = EV_NAV_TAB;
    *result = EV_NAV;
    return 1;
  }
  if (c >= 0x01 && c <= 0x1A) {
    *result = 0;
    return 1;
  }
  // c is 00h or E0h: a key without a character.
  if (ev_is_function_key(s)) return 0;
  if (const uint8_t nav = ev_nav_key(s)) {
    e->flags |= EV_NAV;
    e->nav = nav;
    *result = EV_NAV;
    return 1;
  }
  int8_t dx = 0, dy = 0;
  if (!ev_arrow_step(s, &dx, &dy)) {
    *result = 0;
    return 1;
  }
  e->flags |= EV_MOVE;
  e->dx = dx;
  e->dy = dy;
  *result = e->flags;
  return 1;
}

void ev_text_clear() {
  while (kbd_text_read()) {
  }
}

uint16_t ev_poll(InputEvent* e) {
  // The host runs first: it feeds the keyboard buffer and the mouse driver, and paces the program.
  host_poll();
  e->flags = 0;
  e->ch = 0;
  e->dx = 0;
  e->dy = 0;
  e->nav = EV_NAV_NONE;
  e->text = 0;
  e->flags = ev_shift_flags(ev_shift_state());

  if (ev_key_ready()) {
    uint16_t result = 0;
    if (decode_key(ev_key_read(), e, &result)) return result;
  }

  if (const uint32_t text = kbd_text_read()) {
    e->flags |= EV_TEXT;
    e->text = text;
    return EV_TEXT;
  }

  if (!ms_state.present) return 0;

  int16_t left = 0, right = 0, x = 0, y = 0;
  ms_read(&left, &right, &x, &y);
  if (left) e->flags |= EV_LBUTTON;
  if (right) e->flags |= EV_RBUTTON;

  // Press edges: a left click is Enter, a right click Esc, but not while the other button is down.
  if (!right && !ev_state.prev_left && left) {
    e->flags |= EV_CHAR;
    e->ch = CH_ENTER;
  } else if (!left && !ev_state.prev_right && right) {
    e->flags |= EV_CHAR;
    e->ch = CH_ESC;
  }
  ev_state.prev_left = left ? 1 : 0;
  ev_state.prev_right = right ? 1 : 0;
  if (e->flags & EV_CHAR) return e->flags;  // travel waits for the next poll

  // Travel from the park point in whole cells; what does not make a whole cell stays with the
  // mouse. Division and remainder both cut towards zero, so the remainder keeps the travel's sign.
  int speed = ms_speed_clamp(ms_state.speed);
  int ex = x - MS_PARK_X;
  int ey = y - MS_PARK_Y;
  int qx = ex / speed;
  int qy = ey / speed;
  if (qx == 0 && qy == 0) return e->flags;

  e->flags |= EV_MOVE;
  ms_set_pos(static_cast<int16_t>(MS_PARK_X + ex % speed), static_cast<int16_t>(MS_PARK_Y + ey % speed));
  e->dx = clamp_step(qx);
  e->dy = clamp_step(qy);
  return e->flags;
}
