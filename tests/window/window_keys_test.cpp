// What a key press in the window gives the machine's keyboard.
#include "host/window/window_keys.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "host/host_keys.h"

namespace {

// One press and what is expected of it. HK_NONE with ch 0 means the press itself gives no key,
// either because its character comes as text or because the key has no use here. ch is filled only
// beside HK_CHAR and HK_SPACE. The shift, ctrl and alt flags are expected even without a key, as
// in the bare modifier row.
struct KeyCase {
  const char* name;
  int32_t keycode;
  uint16_t mod;
  HostKey key;
  char ch;
  bool shift, ctrl, alt;
};

// Neighbouring rows often differ in one modifier, to pin down what it changes. Ctrl+Shift+Z
// expects the capital 'Z', but Alt+Shift+F the plain 'f'. KMOD_MODE beside KMOD_RALT marks AltGr,
// which expects alt false. A press the window keeps for itself, such as plain F11, cannot stand
// here, since the test below wants both toggles false for each row.
constexpr KeyCase key_cases[] = {
    {"a letter types its text", SDLK_a, KMOD_NONE, HK_NONE, 0, false, false, false},
    {"Shift with a letter types its text", SDLK_a, KMOD_LSHIFT, HK_NONE, 0, true, false, false},
    {"Ctrl with a letter is the letter", SDLK_a, KMOD_LCTRL, HK_CHAR, 'a', false, true, false},
    {"Ctrl+Shift with a letter is the capital", SDLK_z, KMOD_RCTRL | KMOD_RSHIFT, HK_CHAR, 'Z',
     true, true, false},
    {"Ctrl with a digit", SDLK_5, KMOD_LCTRL, HK_CHAR, '5', false, true, false},
    {"Enter", SDLK_RETURN, KMOD_NONE, HK_ENTER, 0, false, false, false},
    {"keypad Enter is Enter", SDLK_KP_ENTER, KMOD_NONE, HK_ENTER, 0, false, false, false},
    {"Esc with Ctrl", SDLK_ESCAPE, KMOD_LCTRL, HK_ESC, 0, false, true, false},
    {"Shift+Esc", SDLK_ESCAPE, KMOD_LSHIFT, HK_ESC, 0, true, false, false},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, HK_BACKSPACE, 0, false, false, false},
    {"Tab", SDLK_TAB, KMOD_NONE, HK_TAB, 0, false, false, false},
    {"Space comes from its key", SDLK_SPACE, KMOD_NONE, HK_SPACE, ' ', false, false, false},
    {"Delete", SDLK_DELETE, KMOD_NONE, HK_DELETE, 0, false, false, false},
    {"Up", SDLK_UP, KMOD_NONE, HK_UP, 0, false, false, false},
    {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, HK_LEFT, 0, false, true, false},
    {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, HK_PAGEDOWN, 0, false, false, false},
    {"F1", SDLK_F1, KMOD_NONE, HK_F1, 0, false, false, false},
    {"Shift+F10", SDLK_F10, KMOD_LSHIFT, HK_F10, 0, true, false, false},
    {"Shift+F11 gives nothing (F11 is the window's own)", SDLK_F11, KMOD_LSHIFT, HK_NONE, 0, true, false, false},
    {"a bare modifier gives nothing", SDLK_LSHIFT, KMOD_LSHIFT, HK_NONE, 0, true, false, false},
    {"Alt with a letter is the key with Alt", SDLK_f, KMOD_LALT, HK_CHAR, 'f', false, false, true},
    {"Alt+Shift with a letter is still the key", SDLK_f, KMOD_LALT | KMOD_LSHIFT, HK_CHAR, 'f',
     true, false, true},
    {"Alt with a cursor key", SDLK_DOWN, KMOD_RALT, HK_DOWN, 0, false, false, true},
    {"AltGr types its text", SDLK_q, KMOD_RALT | KMOD_MODE, HK_NONE, 0, false, false, false},
    {"keypad 8 without NumLock is Up", SDLK_KP_8, KMOD_NONE, HK_UP, 0, false, false, false},
    {"keypad 2 without NumLock is Down", SDLK_KP_2, KMOD_NONE, HK_DOWN, 0, false, false, false},
    {"keypad 4 without NumLock is Left", SDLK_KP_4, KMOD_NONE, HK_LEFT, 0, false, false, false},
    {"keypad 6 without NumLock is Right", SDLK_KP_6, KMOD_NONE, HK_RIGHT, 0, false, false, false},
    {"keypad 7 without NumLock is Home", SDLK_KP_7, KMOD_NONE, HK_HOME, 0, false, false, false},
    {"keypad 3 without NumLock is Page Down", SDLK_KP_3, KMOD_NONE, HK_PAGEDOWN, 0, false, false,
     false},
    {"keypad . without NumLock is Delete", SDLK_KP_PERIOD, KMOD_NONE, HK_DELETE, 0, false, false,
     false},
    {"keypad 5 without NumLock gives nothing", SDLK_KP_5, KMOD_NONE, HK_NONE, 0, false, false,
     false},
    {"keypad 8 with NumLock types its digit", SDLK_KP_8, KMOD_NUM, HK_NONE, 0, false, false,
     false},
    {"keypad Enter with NumLock is Enter", SDLK_KP_ENTER, KMOD_NUM, HK_ENTER, 0, false, false,
     false},
};

TEST(window_keys, a_key_press_gives_the_machine_its_key) {
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(c.name);
    WindowKey k = window_key_press(c.keycode, c.mod);
    // EXPECT rather than ASSERT, so that one wrong field does not hide the others of the same row.
    EXPECT_EQ(k.key, c.key);
    EXPECT_EQ(k.ch, c.ch);
    EXPECT_EQ(k.shift, c.shift);
    EXPECT_EQ(k.ctrl, c.ctrl);
    EXPECT_EQ(k.alt, c.alt);
    EXPECT_FALSE(k.toggles_capture);
    EXPECT_FALSE(k.toggles_full_screen);
  }
}

TEST(window_keys, f11_and_alt_enter_are_the_windows_own) {
  struct Case {
    int32_t keycode;
    // An int, because joining SDL's modifier flags with | gives one; it is narrowed at the call.
    int mod;
    bool full_screen;
  };
  // NumLock is a state and not a held key, so F11 still toggles with it on, while Shift or Ctrl
  // stops it. Either Enter toggles with either Alt, but not once Ctrl is added, nor with AltGr,
  // which is KMOD_RALT with KMOD_MODE.
  for (const Case& c : {Case{SDLK_F11, KMOD_NONE, true}, Case{SDLK_F11, KMOD_NUM, true},
                        Case{SDLK_RETURN, KMOD_LALT, true}, Case{SDLK_KP_ENTER, KMOD_RALT, true},
                        Case{SDLK_F11, KMOD_LSHIFT, false}, Case{SDLK_F11, KMOD_LCTRL, false},
                        Case{SDLK_RETURN, KMOD_NONE, false}, Case{SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, false},
                        Case{SDLK_RETURN, KMOD_RALT | KMOD_MODE, false}}) {
    SCOPED_TRACE(std::to_string(c.keycode) + " " + std::to_string(c.mod));
    const WindowKey k = window_key_press(c.keycode, static_cast<uint16_t>(c.mod));
    EXPECT_EQ(k.toggles_full_screen, c.full_screen);
    // A press that toggles must not reach the machine too. The other rows are not checked for a
    // key, as some do give one: plain Enter is HK_ENTER in the table above.
    if (c.full_screen) {
      EXPECT_EQ(k.key, HK_NONE);
    }
  }
}

TEST(window_keys, ctrl_f10_is_the_windows_own) {
  // The braces turn the single flag into an int. A list of one SDL_Keymod and one int has no
  // common deduced type, and the loop would not compile.
  for (int mod : {int{KMOD_LCTRL}, KMOD_RCTRL | KMOD_LSHIFT}) {
    WindowKey k = window_key_press(SDLK_F10, static_cast<uint16_t>(mod));
    EXPECT_TRUE(k.toggles_capture);
    EXPECT_EQ(k.key, HK_NONE);
  }
  // Neither half is enough: F10 needs Ctrl, and Ctrl needs F10.
  EXPECT_FALSE(window_key_press(SDLK_F10, KMOD_NONE).toggles_capture);
  EXPECT_FALSE(window_key_press(SDLK_F9, KMOD_LCTRL).toggles_capture);
}

// The counterpart of the key table: a letter with Ctrl or Alt already arrives there as HK_CHAR, so
// its text must be refused, or one press could count twice. Plain and shifted letters give HK_NONE
// there and depend on their text being taken.
TEST(window_keys, text_is_taken_unless_ctrl_or_alt_made_it) {
  EXPECT_TRUE(window_text_wanted(KMOD_NONE));
  EXPECT_TRUE(window_text_wanted(KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
  // The right Alt flag alone must not refuse the text, or characters typed with AltGr would be
  // lost.
  EXPECT_TRUE(window_text_wanted(KMOD_RALT | KMOD_MODE));
  EXPECT_FALSE(window_text_wanted(KMOD_RCTRL));
  EXPECT_FALSE(window_text_wanted(KMOD_LALT));
}

// One table names the keys for the script and gives the window their USB usages.
TEST(window_keys, every_named_key_is_found_by_name_and_by_usage) {
  for (int i = 0; i < host_key_name_count; i++) {
    const HostKeyName& k = host_key_names[i];
    SCOPED_TRACE(k.name);
    std::string lower = k.name;
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence the step through unsigned char.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(host_key_named(lower.c_str(), static_cast<int>(lower.size())), k.key);
    // This also catches two rows with the same usage but different keys: a lookup by usage can
    // give only one of them.
    EXPECT_EQ(host_key_of_usage(k.usb_usage), k.key);
  }
  // A name that is not in the table gives HK_NONE; 6 is the length of the word.
  EXPECT_EQ(host_key_named("Return", 6), HK_NONE);
}

}  // namespace
