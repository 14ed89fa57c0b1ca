#include "platform/host/window_keys.h"

#include <SDL_keycode.h>

#include "platform/host/host_keys.h"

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
    case SDLK_KP_ENTER: return 0x28;  // the keypad's Enter is Enter
    default: break;
  }
  if (keycode & SDLK_SCANCODE_MASK) return keycode & ~SDLK_SCANCODE_MASK;
  return -1;
}

}  // namespace

WindowKey window_key_press(int32_t keycode, uint16_t mod) {
  WindowKey k;
  k.shift = (mod & KMOD_SHIFT) != 0;
  k.ctrl = (mod & KMOD_CTRL) != 0;
  HostKey named = host_key_of_usage(usage_of(keycode));
  if (named != HK_NONE) {
    k.key = named;
    k.ch = named == HK_SPACE ? ' ' : 0;
    return k;
  }
  if (!k.ctrl || keycode < 0x21 || keycode > 0x7E) return k;  // its text follows, or nothing
  char ch = static_cast<char>(keycode);
  if (k.shift && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  k.key = HK_CHAR;
  k.ch = ch;
  return k;
}

bool window_text_wanted(uint16_t mod) { return (mod & KMOD_CTRL) == 0; }
