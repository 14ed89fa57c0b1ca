#pragma once
// Key translation of the window host: what one SDL key press gives the machine's keyboard. Pure:
// the keycode and modifiers in, the host key out; window.cpp presses it.
// - Named keys (host_keys.h) come from the keycode, so the user's own layout and remappings hold.
// - Printable characters come from the text the key types (the layout's own, Shift and Caps Lock
//   applied), not from here: a plain character key gives HK_NONE and its text follows.
// - With Ctrl or Alt a character key gives its character here (the text would not be what the
//   machine's key gives); with Alt the machine's keyboard gives its Alt (GRPH) form of the key.
// - The keypad: with NumLock its digits type text; without, its keys are the cursor keys, Home,
//   End, Page Up/Down, Insert and Delete. Its Enter is Enter.
// - Ctrl+F10 is the window's own: it captures or releases the mouse and never reaches the machine.
//   So are F11 and Alt+Enter (either Enter): they take the window to full screen and back.
#include <cstdint>

#include "machine/keyboard.h"

struct WindowKey {
  HostKey key = HK_NONE;  // HK_NONE: nothing now
  char ch = 0;
  bool shift = false, ctrl = false, alt = false;
  bool toggles_capture = false;
  bool toggles_full_screen = false;
};

// keycode: an SDL_Keycode; mod: SDL_Keymod bits.
WindowKey window_key_press(int32_t keycode, uint16_t mod);
// Whether the text typed by a key pressed with mod goes to the machine as characters.
bool window_text_wanted(uint16_t mod);
