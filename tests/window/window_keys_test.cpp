// What a key press in the window gives the machine's keyboard.
#include "platform/host/window_keys.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/host/host_keys.h"

namespace {

struct KeyCase {
  const char* name;
  int32_t keycode;
  uint16_t mod;
  HostKey key;
  char ch;
  bool shift, ctrl;
};

constexpr KeyCase key_cases[] = {
    {"a letter types its text", SDLK_a, KMOD_NONE, HK_NONE, 0, false, false},
    {"Shift with a letter types its text", SDLK_a, KMOD_LSHIFT, HK_NONE, 0, true, false},
    {"Ctrl with a letter is the letter", SDLK_a, KMOD_LCTRL, HK_CHAR, 'a', false, true},
    {"Ctrl+Shift with a letter is the capital", SDLK_z, KMOD_RCTRL | KMOD_RSHIFT, HK_CHAR, 'Z',
     true, true},
    {"Ctrl with a digit", SDLK_5, KMOD_LCTRL, HK_CHAR, '5', false, true},
    {"Enter", SDLK_RETURN, KMOD_NONE, HK_ENTER, 0, false, false},
    {"keypad Enter is Enter", SDLK_KP_ENTER, KMOD_NONE, HK_ENTER, 0, false, false},
    {"Esc with Ctrl", SDLK_ESCAPE, KMOD_LCTRL, HK_ESC, 0, false, true},
    {"Shift+Esc", SDLK_ESCAPE, KMOD_LSHIFT, HK_ESC, 0, true, false},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, HK_BACKSPACE, 0, false, false},
    {"Tab", SDLK_TAB, KMOD_NONE, HK_TAB, 0, false, false},
    {"Space comes from its key", SDLK_SPACE, KMOD_NONE, HK_SPACE, ' ', false, false},
    {"Delete", SDLK_DELETE, KMOD_NONE, HK_DELETE, 0, false, false},
    {"Up", SDLK_UP, KMOD_NONE, HK_UP, 0, false, false},
    {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, HK_LEFT, 0, false, true},
    {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, HK_PAGEDOWN, 0, false, false},
    {"F1", SDLK_F1, KMOD_NONE, HK_F1, 0, false, false},
    {"Shift+F10", SDLK_F10, KMOD_LSHIFT, HK_F10, 0, true, false},
    {"F11 gives nothing", SDLK_F11, KMOD_NONE, HK_NONE, 0, false, false},
    {"a bare modifier gives nothing", SDLK_LSHIFT, KMOD_LSHIFT, HK_NONE, 0, true, false},
};

TEST(window_keys, a_key_press_gives_the_machine_its_key) {
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(c.name);
    WindowKey k = window_key_press(c.keycode, c.mod);
    EXPECT_EQ(k.key, c.key);
    EXPECT_EQ(k.ch, c.ch);
    EXPECT_EQ(k.shift, c.shift);
    EXPECT_EQ(k.ctrl, c.ctrl);
  }
}

TEST(window_keys, text_is_taken_unless_ctrl_made_it) {
  EXPECT_TRUE(window_text_wanted(KMOD_NONE));
  EXPECT_TRUE(window_text_wanted(KMOD_LSHIFT | KMOD_CAPS));
  EXPECT_FALSE(window_text_wanted(KMOD_RCTRL));
}

// One table names the keys for the script and gives the window their USB usages.
TEST(window_keys, every_named_key_is_found_by_name_and_by_usage) {
  for (int i = 0; i < host_key_name_count; i++) {
    const HostKeyName& k = host_key_names[i];
    SCOPED_TRACE(k.name);
    std::string lower = k.name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(host_key_named(lower.c_str(), static_cast<int>(lower.size())), k.key);
    EXPECT_EQ(host_key_of_usage(k.usb_usage), k.key);
  }
  EXPECT_EQ(host_key_named("Return", 6), HK_NONE);
}

}  // namespace
