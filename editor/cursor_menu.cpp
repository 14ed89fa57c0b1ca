/*
 * Gives the menus their cursor stepping and editor keys, with undo asked before Ctrl+S.
 */
#include "editor/cursor_menu.h"

#include "editor/cursor.h"
#include "editor/undo.h"

static UiNext (*ed_save_hook)() = nullptr;

void ed_set_save_key(UiNext (*key)()) { ed_save_hook = key; }
bool ed_save_key_set() { return ed_save_hook != nullptr; }
UiNext ed_save_key() { return ed_save_hook ? ed_save_hook() : UI_NEXT_PASS; }

UiNext ed_menu_keys(uint16_t flags, const InputEvent& e) {
  const UiNext undo = ed_undo_menu_hook(flags, e);
  if (undo != UI_NEXT_PASS) return undo;
  // With no save key set, the event is passed on like one without EV_SAVE.
  if ((flags & EV_SAVE) && ed_save_key_set()) return ed_save_key();
  return UI_NEXT_PASS;
}

const UiMenuHooks ed_cursor_menu_hooks = {ed_cursor_step, ed_menu_keys};
