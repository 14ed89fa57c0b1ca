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

int16_t ed_dot_mode() {
  ui_menu_bar(0, "Dot", 2, dot_help);

  // The click that chose Dot must not paint: throw events away until no button is held.
  InputEvent e;
  while (ev_poll(&e) & (EV_LBUTTON | EV_RBUTTON)) {
  }

  // The cell last painted by a button (the repeat guard), shared by both buttons and forgotten
  // as soon as a held button is seen released.
  int16_t last_x = -1, last_y = -1;
  int16_t left_painting = 0, right_painting = 0;
  int16_t done = 0;
  // A mouse stroke is one step of the history, from the press to the release however many cells
  // it painted; a dot set or cleared with a key is one step of its own.
  bool stroke = false;
  while (!done) {
    ev_poll(&e);
    if (e.flags & EV_MOVE) {
      ed_cursor_step(e.dx, e.dy);
      continue;
    }
    if (!(e.flags & EV_RBUTTON)) {
      if (right_painting) last_x = last_y = -1;
      right_painting = 0;
    }
    if (!(e.flags & EV_LBUTTON)) {
      if (left_painting) last_x = last_y = -1;
      left_painting = 0;
    }
    if (stroke && !left_painting && !right_painting) {
      hist_end();
      stroke = false;
    }
    if (ed_undo_key(e.flags)) continue;
    if ((e.flags & EV_SAVE) && ed_save_key_set()) {
      if (stroke) hist_end();  // what was painted so far is what is saved
      stroke = false;
      if (ed_save_key() == UI_NEXT_REDRAW) ui_menu_bar(0, "Dot", 2, dot_help);
      continue;
    }
    if (ed_dot_other_events) {
      const UiNext next = ed_dot_other_events(e.flags, e);
      if (next == UI_NEXT_REDRAW) ui_menu_bar(0, "Dot", 2, dot_help);
      if (next != UI_NEXT_PASS) continue;
    }
    uint8_t ch = e.ch;
    // The right button paints clear; it runs first, so with both held clearing wins.
    if (ed_dot.rb_dot_off == 1 && (e.flags & EV_RBUTTON)) {
      ch = (last_x != pat_state.cursor_x || last_y != pat_state.cursor_y) ? 'X' : 0;
      last_x = pat_state.cursor_x;
      last_y = pat_state.cursor_y;
      right_painting = 1;
    }
    if (e.flags & EV_LBUTTON) {
      if (last_x != pat_state.cursor_x || last_y != pat_state.cursor_y) ch = CH_ENTER;
      last_x = pat_state.cursor_x;
      last_y = pat_state.cursor_y;
      left_painting = 1;
    }
    if ((left_painting || right_painting) && !stroke) {
      hist_begin();
      stroke = true;
    }
    const uint8_t c = ch_upper(ch);
    const bool key_step = !stroke && (c == CH_ENTER || c == 'Z' || c == 'X');
    if (key_step) hist_begin();
    switch (c) {
      case CH_ENTER:
        if (e.flags & EV_SHIFT)
          dot_clear_under_cursor();
        else
          dot_set_under_cursor();
        break;
      case 'Z':
        dot_set_under_cursor();
        break;
      case 'X':
        dot_clear_under_cursor();
        break;
      case CH_ESC:
        done = 1;
        break;
      default:
        break;
    }
    if (key_step) hist_end();
  }
  if (stroke) hist_end();
  return 0;
}
