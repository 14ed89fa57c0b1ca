#include "editor/cursor_menu.h"

#include "editor/cursor.h"
#include "editor/undo.h"

UiNext (*ed_save_key)() = nullptr;

UiNext ed_menu_keys(uint16_t flags, const InputEvent& e) {
  const UiNext undo = ed_undo_menu_hook(flags, e);
  if (undo != UI_NEXT_PASS) return undo;
  if ((flags & EV_SAVE) && ed_save_key) return ed_save_key();
  return UI_NEXT_PASS;
}

const UiMenuHooks ed_cursor_menu_hooks = {ed_cursor_step, ed_menu_keys};
