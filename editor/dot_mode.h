#pragma once
#include <cstdint>

#include "input/events.h"
#include "ui/ui.h"
// Dot mode: set and clear single dots with keys, or paint them with a mouse button held.
// The module's state: the configuration's RB_DOT_OFF.
struct DotState {
  int16_t rb_dot_off = 0;  // 1: the right button clears dots instead of leaving the mode
};
extern DotState ed_dot;
int16_t ed_dot_mode();

// Events that Dot mode hands on to the program above before its own keys (PgDn, PgUp, Home and
// End in a font): UI_NEXT_PASS goes on, UI_NEXT_REDRAW draws Dot mode's bar again, anything else
// only polls again. None by default.
void ed_dot_set_other_events(UiNext (*hook)(uint16_t flags, const InputEvent& e));
