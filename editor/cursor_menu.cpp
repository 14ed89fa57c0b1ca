/*
 * Pairs the grid's cursor step with the undo menu hook.
 */
#include "editor/cursor_menu.h"

#include "editor/grid.h"
#include "editor/undo.h"

const UiMenuHooks ed_cursor_menu_hooks = {ed_cursor_step, ed_undo_menu_hook};
