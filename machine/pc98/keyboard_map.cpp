// The PC-9801 keyboard: the key words its BIOS puts into the buffer (key code high, character low)
// and its shift-state byte.
#include "machine/keyboard.h"
#include "base/chars.h"

// The character keys, row by row. Key 0Ah ("0") gives nothing with SHIFT; 33h is the "_" key.
static const KbdRow pc98_rows[] = {
    {0x01, "1234567890-^\\", "!\"#$%&'()\1=`|"},
    {0x10, "qwertyuiop@[", "QWERTYUIOP~{"},
    {0x1D, "asdfghjkl;:]", "ASDFGHJKL+*}"},
    {0x29, "zxcvbnm,./_", "ZXCVBNM<>?_"},
};

// Key codes of the keys without a character.
constexpr uint8_t PC98_ESC = 0x00, PC98_BS = 0x0E, PC98_TAB = 0x0F, PC98_RETURN = 0x1C;
constexpr uint8_t PC98_SPACE = 0x34, PC98_ROLL_UP = 0x36, PC98_ROLL_DOWN = 0x37;
constexpr uint8_t PC98_INS = 0x38, PC98_DEL = 0x39;
constexpr uint8_t PC98_UP = 0x3A, PC98_LEFT = 0x3B, PC98_RIGHT = 0x3C, PC98_DOWN = 0x3D;
constexpr uint8_t PC98_HOME_CLR = 0x3E, PC98_HELP = 0x3F;
// f·1 to f·10: 62h..6Bh alone, 82h..8Bh with SHIFT, 92h..9Bh with CTRL.
constexpr uint8_t PC98_F1 = 0x62, PC98_SHIFT_F1 = 0x82, PC98_CTRL_F1 = 0x92;

uint16_t kbd_map_key(HostKey key, char ch, bool shift, bool ctrl) {
  switch (key) {
    case HK_CHAR: return kbd_char_word(pc98_rows, 4, PC98_SPACE, ch, ctrl);
    case HK_SPACE: return kbd_word(PC98_SPACE, ' ');
    case HK_ENTER: return kbd_word(PC98_RETURN, CH_ENTER);
    case HK_ESC: return kbd_word(PC98_ESC, CH_ESC);
    case HK_BACKSPACE: return kbd_word(PC98_BS, CH_BACKSPACE);
    case HK_TAB: return kbd_word(PC98_TAB, 0x09);
    case HK_UP: return kbd_word(PC98_UP, 0);
    case HK_DOWN: return kbd_word(PC98_DOWN, 0);
    case HK_LEFT: return kbd_word(PC98_LEFT, 0);
    case HK_RIGHT: return kbd_word(PC98_RIGHT, 0);
    case HK_HOME: return kbd_word(PC98_HOME_CLR, 0);
    case HK_END: return kbd_word(PC98_HELP, 0);
    case HK_INSERT: return kbd_word(PC98_INS, 0);
    case HK_DELETE: return kbd_word(PC98_DEL, 0x7F);
    // ROLL UP brings the following page up: it is the host's Page Down.
    case HK_PAGEUP: return kbd_word(PC98_ROLL_DOWN, 0);
    case HK_PAGEDOWN: return kbd_word(PC98_ROLL_UP, 0);
    case HK_F1: case HK_F2: case HK_F3: case HK_F4: case HK_F5:
    case HK_F6: case HK_F7: case HK_F8: case HK_F9: case HK_F10:
      return kbd_function_word(key, ctrl ? PC98_CTRL_F1 : shift ? PC98_SHIFT_F1 : PC98_F1);
    case HK_NONE: return 0;
  }
  return 0;
}

// GRPH (the host's Alt) turns the character keys into the machine's graphic characters, 80h..9Fh
// and E1h..F4h here, one per key in key-code order; the keys without a character give what they
// give without it.
uint16_t kbd_map_alt_key(HostKey key, char ch) {
  if (key != HK_CHAR) return kbd_map_key(key, ch, false, false);
  uint8_t code = kbd_row_scan(pc98_rows, 4, ch);
  if (code == 0) return 0;
  uint8_t graphic = code < 0x20 ? static_cast<uint8_t>(0x80 + code) : static_cast<uint8_t>(0xE1 + code - 0x20);
  return kbd_word(code, graphic);
}

// Shift-state byte: bit 0 SHIFT, bit 4 CTRL.
uint8_t kbd_map_shift(bool shift, bool ctrl) {
  return static_cast<uint8_t>((shift ? 0x01 : 0) | (ctrl ? 0x10 : 0));
}
