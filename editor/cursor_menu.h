#pragma once
// The menus that wait over the grid (main, File, Edit) share one set of hooks: arrow keys and
// mouse travel step the cell cursor while they wait. An editor key that should act in all three
// (one that ev_poll marks with a flag of its own) goes into the other-event hook here, once.
#include "ui/ui.h"

extern const UiMenuHooks ed_cursor_menu_hooks;
