#pragma once
#include <cstdint>

#include "input/events.h"
#include "ui/ui.h"
// Dot mode: set and clear single dots with keys, or paint them with a mouse button held.
extern int16_t ed_rb_dot_off;  // 1: the right button clears dots instead of leaving the mode
int16_t ed_dot_mode();

// Events that Dot mode hands on to the program above before its own keys (PgDn, PgUp, Home and
// End in a font): UI_NEXT_PASS goes on, UI_NEXT_REDRAW draws Dot mode's bar again, anything else
// only polls again. None by default.
extern UiNext (*ed_dot_other_events)(uint16_t flags, const InputEvent& e);
