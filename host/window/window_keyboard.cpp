#include "host/window/window_keyboard.h"

#include <SDL.h>

#include "host/window/window_keys.h"
#include "machine/keyboard.h"

namespace {

struct {
  bool shift = false, ctrl = false;
  Uint16 keydown_mod = 0;  // modifiers of the last key pressed, for the text it types
} keyboard;

}  // namespace

WindowKeyResult window_keyboard_key(const SDL_KeyboardEvent& e) {
  keyboard.keydown_mod = e.keysym.mod;
  WindowKey k = window_key_press(e.keysym.sym, e.keysym.mod);
  if (k.toggles_capture) return WINDOW_KEY_CAPTURE;
  if (k.toggles_full_screen) return WINDOW_KEY_FULL_SCREEN;
  if (k.key == HK_NONE) return WINDOW_KEY_MACHINE;
  if (k.alt) kbd_press_alt(k.key, k.ch);
  else kbd_press(k.key, k.ch, k.shift, k.ctrl);
  return WINDOW_KEY_MACHINE;
}

void window_keyboard_text(const char* text) {
  if (!window_text_wanted(keyboard.keydown_mod)) return;  // taken from the key itself
  bool shift = (keyboard.keydown_mod & KMOD_SHIFT) != 0;
  for (const char* p = text; *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0xC2 && c <= 0xF4) {
      // A character beyond the machine's keys goes to the text queue as its code point.
      const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      uint32_t code = c & (0x3F >> more);
      int i = 1;
      for (; i <= more && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80; i++)
        code = code << 6 | (static_cast<unsigned char>(p[i]) & 0x3F);
      if (i > more) kbd_text_push(code);
      p += i - 1;
      continue;
    }
    if (c <= 0x20 || c >= 0x7f) continue;  // space comes from its key; the key words are single-byte
    kbd_press(HK_CHAR, static_cast<char>(c), shift, false);
  }
}

void window_keyboard_sync() {
  SDL_Keymod mod = SDL_GetModState();
  bool shift = (mod & KMOD_SHIFT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  if (shift == keyboard.shift && ctrl == keyboard.ctrl) return;
  keyboard.shift = shift;
  keyboard.ctrl = ctrl;
  kbd_set_modifiers(shift, ctrl);
}
