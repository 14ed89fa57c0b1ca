#pragma once
// The menus that wait over the grid (main, File, Edit) share one set of hooks: arrow keys and
// mouse travel step the cell cursor while they wait. An editor key that should act in all three
// (one that ev_poll marks with a flag of its own) goes into the other-event hook here, once.
#include "ui/ui.h"

extern const UiMenuHooks ed_cursor_menu_hooks;

// Ctrl+S, which saves the pattern at once: the program sets it (the File menu's); without one
// Ctrl+S is ignored. What it returns is what the menu does next (the bar drawn again after the
// Save field).
void ed_set_save_key(UiNext (*key)());
bool ed_save_key_set();
UiNext ed_save_key();  // runs it; UI_NEXT_PASS without one
// The editor keys of the menus over the grid: undo and redo, then Ctrl+S.
UiNext ed_menu_keys(uint16_t flags, const InputEvent& e);
