#pragma once
// The keyboard of the window host: key presses and the text they type into the machine's
// keyboard BIOS (the translation is window_keys.h), and the held Shift and Ctrl as its shift state.
struct SDL_KeyboardEvent;

enum WindowKeyResult {
  WINDOW_KEY_MACHINE,  // the machine's (or nothing)
  WINDOW_KEY_CAPTURE,  // Ctrl+F10: the window's own, capture or release the mouse
  WINDOW_KEY_FULL_SCREEN,  // F11 or Alt+Enter: the window's own, full screen or back
};

WindowKeyResult window_keyboard_key(const SDL_KeyboardEvent& e);
void window_keyboard_text(const char* text);
// The modifiers held now, into the shift state (after each pump).
void window_keyboard_sync();
