#include "host/window/window_keys.h"

#include <SDL_keycode.h>

#include "host/host_keys.h"

namespace {

// The USB usage of a key without a character: SDL numbers those keys by it. The keys that have
// an ASCII code as their keycode are named here.
int usage_of(int32_t keycode) {
  switch (keycode) {
    case SDLK_RETURN: return 0x28;
    case SDLK_ESCAPE: return 0x29;
    case SDLK_BACKSPACE: return 0x2A;
    case SDLK_TAB: return 0x2B;
    case SDLK_SPACE: return 0x2C;
    case SDLK_DELETE: return 0x4C;
    default: break;
  }
  if (keycode & SDLK_SCANCODE_MASK) return keycode & ~SDLK_SCANCODE_MASK;
  return -1;
}

// The keypad's keys without NumLock; HK_NONE for the keys that type the same either way.
HostKey keypad_key(int32_t keycode, bool numlock) {
  if (keycode == SDLK_KP_ENTER) return HK_ENTER;
  if (numlock) return HK_NONE;
  switch (keycode) {
    case SDLK_KP_8: return HK_UP;
    case SDLK_KP_2: return HK_DOWN;
    case SDLK_KP_4: return HK_LEFT;
    case SDLK_KP_6: return HK_RIGHT;
    case SDLK_KP_7: return HK_HOME;
    case SDLK_KP_1: return HK_END;
    case SDLK_KP_9: return HK_PAGEUP;
    case SDLK_KP_3: return HK_PAGEDOWN;
    case SDLK_KP_0: return HK_INSERT;
    case SDLK_KP_PERIOD: return HK_DELETE;
    default: return HK_NONE;
  }
}

// Alt, not the AltGr of a layout that types characters with it.
bool alt_held(uint16_t mod) { return (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0; }

}  // namespace

WindowKey window_key_press(int32_t keycode, uint16_t mod) {
  WindowKey k;
  k.shift = (mod & KMOD_SHIFT) != 0;
  k.ctrl = (mod & KMOD_CTRL) != 0;
  k.alt = alt_held(mod);
  if (keycode == SDLK_F10 && k.ctrl) {
    k.toggles_capture = true;
    return k;
  }
  const bool enter = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;
  if ((keycode == SDLK_F11 && !k.ctrl && !k.alt && !k.shift) || (enter && k.alt && !k.ctrl)) {
    k.toggles_full_screen = true;
    return k;
  }
  HostKey named = keypad_key(keycode, (mod & KMOD_NUM) != 0);
  if (named == HK_NONE) named = host_key_of_usage(usage_of(keycode));
  if (named != HK_NONE) {
    k.key = named;
    k.ch = named == HK_SPACE ? ' ' : 0;
    return k;
  }
  if ((!k.ctrl && !k.alt) || keycode < 0x21 || keycode > 0x7E) return k;  // text follows, or none
  char ch = static_cast<char>(keycode);
  if (k.shift && !k.alt && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  k.key = HK_CHAR;
  k.ch = ch;
  return k;
}

bool window_text_wanted(uint16_t mod) { return (mod & KMOD_CTRL) == 0 && !alt_held(mod); }
