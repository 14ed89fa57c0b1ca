#include "editor/cursor_menu.h"

#include "editor/grid.h"

const UiMenuHooks ed_cursor_menu_hooks = {ed_cursor_step, nullptr};
