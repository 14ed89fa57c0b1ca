// The PC/AT keyboard (US layout): the key words of its BIOS (scan code high, character low) and its
// shift-state byte.
#include "machine/keyboard.h"
#include "base/chars.h"

static const KbdRow pc_rows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

constexpr uint8_t PC_ESC = 0x01, PC_BS = 0x0E, PC_TAB = 0x0F, PC_ENTER = 0x1C, PC_SPACE = 0x39;
constexpr uint8_t PC_HOME = 0x47, PC_UP = 0x48, PC_PGUP = 0x49, PC_LEFT = 0x4B, PC_RIGHT = 0x4D;
constexpr uint8_t PC_END = 0x4F, PC_DOWN = 0x50, PC_PGDN = 0x51, PC_INS = 0x52, PC_DEL = 0x53;
// With Ctrl the cursor keys have codes of their own.
constexpr uint8_t PC_CTRL_UP = 0x8D, PC_CTRL_DOWN = 0x91, PC_CTRL_LEFT = 0x73, PC_CTRL_RIGHT = 0x74;
constexpr uint8_t PC_CTRL_HOME = 0x77, PC_CTRL_END = 0x75, PC_CTRL_PGUP = 0x84;
constexpr uint8_t PC_CTRL_PGDN = 0x76, PC_CTRL_INS = 0x92, PC_CTRL_DEL = 0x93, PC_CTRL_TAB = 0x94;
// F1 to F10: 3Bh..44h alone, 54h..5Dh with Shift, 5Eh..67h with Ctrl.
constexpr uint8_t PC_F1 = 0x3B, PC_SHIFT_F1 = 0x54, PC_CTRL_F1 = 0x5E;
// The grey cursor block (Home, End, Insert, Delete, Page Up, Page Down) gives the character E0h.
constexpr uint8_t PC_GREY = 0xE0;

uint16_t kbd_map_key(HostKey key, char ch, bool shift, bool ctrl) {
  switch (key) {
    case HK_CHAR: return kbd_char_word(pc_rows, 4, PC_SPACE, ch, ctrl);
    case HK_SPACE: return kbd_word(PC_SPACE, ' ');
    case HK_ENTER: return kbd_word(PC_ENTER, ctrl ? 0x0A : CH_ENTER);
    case HK_ESC: return kbd_word(PC_ESC, CH_ESC);
    case HK_BACKSPACE: return kbd_word(PC_BS, ctrl ? 0x7F : CH_BACKSPACE);
    case HK_TAB:
      if (ctrl) return kbd_word(PC_CTRL_TAB, 0);
      return shift ? kbd_word(PC_TAB, 0) : kbd_word(PC_TAB, 0x09);
    case HK_UP: return kbd_word(ctrl ? PC_CTRL_UP : PC_UP, 0);
    case HK_DOWN: return kbd_word(ctrl ? PC_CTRL_DOWN : PC_DOWN, 0);
    case HK_LEFT: return kbd_word(ctrl ? PC_CTRL_LEFT : PC_LEFT, 0);
    case HK_RIGHT: return kbd_word(ctrl ? PC_CTRL_RIGHT : PC_RIGHT, 0);
    case HK_HOME: return kbd_word(ctrl ? PC_CTRL_HOME : PC_HOME, PC_GREY);
    case HK_END: return kbd_word(ctrl ? PC_CTRL_END : PC_END, PC_GREY);
    case HK_INSERT: return kbd_word(ctrl ? PC_CTRL_INS : PC_INS, PC_GREY);
    case HK_DELETE: return kbd_word(ctrl ? PC_CTRL_DEL : PC_DEL, PC_GREY);
    case HK_PAGEUP: return kbd_word(ctrl ? PC_CTRL_PGUP : PC_PGUP, PC_GREY);
    case HK_PAGEDOWN: return kbd_word(ctrl ? PC_CTRL_PGDN : PC_PGDN, PC_GREY);
    case HK_F1: case HK_F2: case HK_F3: case HK_F4: case HK_F5:
    case HK_F6: case HK_F7: case HK_F8: case HK_F9: case HK_F10:
      return kbd_function_word(key, ctrl ? PC_CTRL_F1 : shift ? PC_SHIFT_F1 : PC_F1);
    case HK_NONE: return 0;
  }
  return 0;
}

// With Alt a key gives no character (00h) and a scan code of its own; Alt with the space bar
// still gives the space. Letters and the punctuation keys keep their own scan codes.
constexpr uint8_t PC_ALT_1 = 0x78;  // Alt+1 .. Alt+0, Alt+-, Alt+= : 78h..83h
constexpr uint8_t PC_ALT_TAB = 0xA5, PC_ALT_UP = 0x98, PC_ALT_DOWN = 0xA0, PC_ALT_LEFT = 0x9B;
constexpr uint8_t PC_ALT_RIGHT = 0x9D, PC_ALT_HOME = 0x97, PC_ALT_END = 0x9F, PC_ALT_PGUP = 0x99;
constexpr uint8_t PC_ALT_PGDN = 0xA1, PC_ALT_INS = 0xA2, PC_ALT_DEL = 0xA3, PC_ALT_F1 = 0x68;

uint16_t kbd_map_alt_key(HostKey key, char ch) {
  switch (key) {
    case HK_CHAR: {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      uint8_t scan = kbd_row_scan(pc_rows, 4, ch);
      if (scan == 0) return 0;
      if (scan >= 0x02 && scan <= 0x0D) return kbd_word(static_cast<uint8_t>(PC_ALT_1 + scan - 2), 0);
      return kbd_word(scan, 0);
    }
    case HK_SPACE: return kbd_word(PC_SPACE, ' ');
    case HK_ENTER: return kbd_word(PC_ENTER, 0);
    case HK_ESC: return kbd_word(PC_ESC, 0);
    case HK_BACKSPACE: return kbd_word(PC_BS, 0);
    case HK_TAB: return kbd_word(PC_ALT_TAB, 0);
    case HK_UP: return kbd_word(PC_ALT_UP, 0);
    case HK_DOWN: return kbd_word(PC_ALT_DOWN, 0);
    case HK_LEFT: return kbd_word(PC_ALT_LEFT, 0);
    case HK_RIGHT: return kbd_word(PC_ALT_RIGHT, 0);
    case HK_HOME: return kbd_word(PC_ALT_HOME, 0);
    case HK_END: return kbd_word(PC_ALT_END, 0);
    case HK_INSERT: return kbd_word(PC_ALT_INS, 0);
    case HK_DELETE: return kbd_word(PC_ALT_DEL, 0);
    case HK_PAGEUP: return kbd_word(PC_ALT_PGUP, 0);
    case HK_PAGEDOWN: return kbd_word(PC_ALT_PGDN, 0);
    case HK_F1: case HK_F2: case HK_F3: case HK_F4: case HK_F5:
    case HK_F6: case HK_F7: case HK_F8: case HK_F9: case HK_F10:
      return kbd_function_word(key, PC_ALT_F1);
    case HK_NONE: return 0;
  }
  return 0;
}

// Shift-state byte: bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl. A held Shift is the left one.
uint8_t kbd_map_shift(bool shift, bool ctrl) {
  return static_cast<uint8_t>((shift ? 0x02 : 0) | (ctrl ? 0x04 : 0));
}
