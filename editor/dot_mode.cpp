#include "editor/dot_mode.h"

#include "display/pointer.h"
#include "editor/cursor.h"
#include "editor/cursor_menu.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "editor/undo.h"
#include "input/events.h"
#include "base/chars.h"
#include "ui/ui.h"

DotState ed_dot;
static UiNext (*ed_dot_other_events)(uint16_t flags, const InputEvent& e) = nullptr;

void ed_dot_set_other_events(UiNext (*hook)(uint16_t flags, const InputEvent& e)) {
  ed_dot_other_events = hook;
}

static const char* const dot_help[2] = {"on:[Enter] or [Z]  ", "off:[Shift]+[Enter] or [X]"};

static void dot_set_under_cursor() {
  MsPointerHidden hidden;
  ed_set_dot(pat_state.cursor_x, pat_state.cursor_y);
}

static void dot_clear_under_cursor() {
  MsPointerHidden hidden;
  ed_clear_dot(pat_state.cursor_x, pat_state.cursor_y);
}

namespace {

// A dot key's work; true when it leaves Dot.
bool dot_key_enter(uint16_t flags) {
  if (flags & EV_SHIFT)
    dot_clear_under_cursor();
  else
    dot_set_under_cursor();
  return false;
}

bool dot_key_set(uint16_t) {
  dot_set_under_cursor();
  return false;
}

bool dot_key_clear(uint16_t) {
  dot_clear_under_cursor();
  return false;
}

bool dot_key_leave(uint16_t) { return true; }

struct DotKey {
  uint8_t key;   // upper-cased
  bool paints;   // a step of the history of its own, outside a mouse stroke
  bool (*run)(uint16_t flags);
};

constexpr DotKey dot_keys[] = {
    {CH_ENTER, true, dot_key_enter},
    {'Z', true, dot_key_set},
    {'X', true, dot_key_clear},
    {CH_ESC, false, dot_key_leave},
};

// The buttons' painting. The cell last painted by a button (the repeat guard) is shared by both
// buttons and forgotten as soon as a held button is seen released. A mouse stroke is one step of
// the history, from the press to the release however many cells it painted.
struct DotStroke {
  int16_t last_x = -1, last_y = -1;
  bool left_painting = false, right_painting = false;
  bool stroke = false;
};

// A button seen released ends its painting, and with both released the stroke ends.
void dot_see_releases(DotStroke* s, uint16_t flags) {
  if (!(flags & EV_RBUTTON)) {
    if (s->right_painting) s->last_x = s->last_y = -1;
    s->right_painting = false;
  }
  if (!(flags & EV_LBUTTON)) {
    if (s->left_painting) s->last_x = s->last_y = -1;
    s->left_painting = false;
  }
  if (s->stroke && !s->left_painting && !s->right_painting) {
    hist_end();
    s->stroke = false;
  }
}

// Undo, Save and the caller's own events; true when the event was theirs.
bool dot_other_keys(DotStroke* s, const InputEvent& e) {
  if (ed_undo_key(e.flags)) return true;
  if ((e.flags & EV_SAVE) && ed_save_key_set()) {
    if (s->stroke) hist_end();  // what was painted so far is what is saved
    s->stroke = false;
    if (ed_save_key() == UI_NEXT_REDRAW) ui_menu_bar(0, "Dot", 2, dot_help);
    return true;
  }
  if (ed_dot_other_events) {
    const UiNext next = ed_dot_other_events(e.flags, e);
    if (next == UI_NEXT_REDRAW) ui_menu_bar(0, "Dot", 2, dot_help);
    if (next != UI_NEXT_PASS) return true;
  }
  return false;
}

// The key a held button stands for on the cell under the cursor: X for the right button (where it
// paints clear), Enter for the left, none on the cell it painted last. The right button runs
// first, so with both held clearing wins. A press starts a stroke.
uint8_t dot_button_key(DotStroke* s, uint16_t flags, uint8_t ch) {
  const auto fresh = [s] { return s->last_x != pat_state.cursor_x || s->last_y != pat_state.cursor_y; };
  const auto painted = [s] {
    s->last_x = pat_state.cursor_x;
    s->last_y = pat_state.cursor_y;
  };
  if (ed_dot.rb_dot_off == 1 && (flags & EV_RBUTTON)) {
    ch = fresh() ? 'X' : 0;
    painted();
    s->right_painting = true;
  }
  if (flags & EV_LBUTTON) {
    if (fresh()) ch = CH_ENTER;
    painted();
    s->left_painting = true;
  }
  if ((s->left_painting || s->right_painting) && !s->stroke) {
    hist_begin();
    s->stroke = true;
  }
  return ch;
}

}  // namespace

int16_t ed_dot_mode() {
  ui_menu_bar(0, "Dot", 2, dot_help);

  // The click that chose Dot must not paint: throw events away until no button is held.
  InputEvent e;
  while (ev_poll(&e) & (EV_LBUTTON | EV_RBUTTON)) {
  }

  DotStroke s;
  bool done = false;
  while (!done) {
    ev_poll(&e);
    if (e.flags & EV_MOVE) {
      ed_cursor_step(e.dx, e.dy);
      continue;
    }
    dot_see_releases(&s, e.flags);
    if (dot_other_keys(&s, e)) continue;
    const uint8_t c = ch_upper(dot_button_key(&s, e.flags, e.ch));
    for (const DotKey& k : dot_keys) {
      if (k.key != c) continue;
      // A dot set or cleared with a key is one step of its own.
      const bool key_step = k.paints && !s.stroke;
      if (key_step) hist_begin();
      done = k.run(e.flags);
      if (key_step) hist_end();
      break;
    }
  }
  if (s.stroke) hist_end();
  return 0;
}
