#pragma once
// The menus that wait over the grid (main, File, Edit) share one set of hooks: arrow keys and
// mouse travel step the cell cursor while they wait. An editor key that should act in all three
// (one that ev_poll marks with a flag of its own) goes into the other-event hook here, once.
#include "ui/ui.h"

extern const UiMenuHooks ed_cursor_menu_hooks;

// Ctrl+S, which saves the pattern at once: set by the program (the File menu's), none: ignored.
// What it returns is what the menu does next (the bar drawn again after the Save field).
extern UiNext (*ed_save_key)();
// The editor keys of the menus over the grid: undo and redo, then Ctrl+S.
UiNext ed_menu_keys(uint16_t flags, const InputEvent& e);
