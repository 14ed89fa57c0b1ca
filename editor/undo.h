#pragma once
// Undo and redo where the grid is the subject (the main, File and Edit menus and Dot mode): the
// pattern goes back to the state the history holds and the view shows exactly that state.
#include <cstdint>

#include "input/events.h"
#include "ui/ui.h"

// Acts on an event with EV_UNDO or EV_REDO: true when it was one (done, or a beep when there was
// nothing to undo or redo), false for any other event. The pointer is shown afterwards.
bool ed_undo_key(uint16_t flags);
// The menus' hook: the two keys act and the bar stays; every other event goes on to the menu.
UiNext ed_undo_menu_hook(uint16_t flags, const InputEvent& e);
