// yarvo98's input devices: the PC-9801 keyboard's words and shift byte through INT 18h, the
// Microsoft and NEC mouse driver forms, the BIOS beeper.
#include <gtest/gtest.h>

#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "machine/pc98/keyboard_bios.h"
#include "support/input.h"

namespace {

// The high byte of a word is the key's code and the low byte its character: 1D61h is key 1Dh with
// 'a'. SHIFT changes only the character of a letter (1D41h), but gives a function key another
// code, 62h becoming 82h for f1. CTRL turns a letter into its place in the alphabet, F into 06h
// and Z into 1Ah. A word of 0 means that the combination gives no key.
TEST(input_pc98, host_keys_give_the_pc98_key_words) {
  const KeyWordCase cases[] = {
      {"a", HK_CHAR, 'a', false, false, 0x1D61},
      {"A with SHIFT", HK_CHAR, 'A', true, false, 0x1D41},
      {"1", HK_CHAR, '1', false, false, 0x0131},
      {"*", HK_CHAR, '*', true, false, 0x272A},
      {"_", HK_CHAR, '_', false, false, 0x335F},
      {"space", HK_SPACE, ' ', false, false, 0x3420},
      {"CTRL+F", HK_CHAR, 'f', false, true, 0x2006},
      {"CTRL+Z", HK_CHAR, 'z', false, true, 0x291A},
      {"CTRL+1 gives nothing", HK_CHAR, '1', false, true, 0},
      {"RETURN", HK_ENTER, 0, false, false, 0x1C0D},
      {"ESC", HK_ESC, 0, false, false, 0x001B},
      {"BS", HK_BACKSPACE, 0, false, false, 0x0E08},
      {"TAB", HK_TAB, 0, false, false, 0x0F09},
      {"up", HK_UP, 0, false, false, 0x3A00},
      {"left", HK_LEFT, 0, false, false, 0x3B00},
      {"right", HK_RIGHT, 0, false, false, 0x3C00},
      {"down", HK_DOWN, 0, true, false, 0x3D00},
      {"f1", HK_F1, 0, false, false, 0x6200},
      {"f10", HK_F10, 0, false, false, 0x6B00},
      {"SHIFT+f1", HK_F1, 0, true, false, 0x8200},
      {"CTRL+f10", HK_F10, 0, false, true, 0x9B00},
      {"ROLL UP", HK_PAGEDOWN, 0, false, false, 0x3600},
      {"ROLL DOWN", HK_PAGEUP, 0, false, false, 0x3700},
      {"INS", HK_INSERT, 0, false, false, 0x3800},
      {"DEL", HK_DELETE, 0, false, false, 0x397F},
      {"HOME CLR", HK_HOME, 0, false, false, 0x3E00},
      {"HELP", HK_END, 0, false, false, 0x3F00},
  };
  expect_key_words(cases);
}

// GRPH (the host's Alt) makes the character keys give graphic characters, which the program
// drops: GRPH+F opens no menu. The keys without a character are the same as without GRPH.
TEST(input_pc98, grph_keys_give_graphic_characters_the_program_drops) {
  host_install(nullptr);
  mouse_driver_install(false);
  for (char ch : {'f', 'F', '1', 'q', '_', '@'}) {
    SCOPED_TRACE(ch);
    uint16_t word = kbd_map_alt_key(HK_CHAR, ch);
    EXPECT_EQ(word >> 8, kbd_map_key(HK_CHAR, ch, false, false) >> 8) << "the key's own code";
    uint8_t graphic = word & 0xFF;
    // The character must fall in 80h to 9Fh or E1h to FFh; E0h itself is not accepted.
    EXPECT_TRUE((graphic >= 0x80 && graphic <= 0x9F) || (graphic > 0xE0 && graphic <= 0xFF));
    kbd_reset();
    ASSERT_EQ(kbd_press_alt(HK_CHAR, ch), 1);
    InputEvent e;
    // The poll must report neither a character nor a movement and still take the key out of the
    // buffer. A key left there would be met again by the next poll.
    EXPECT_EQ(ev_poll(&e) & (EV_CHAR | EV_MOVE), 0);
    EXPECT_EQ(kbd_buffer_count(), 0);
  }
  EXPECT_EQ(kbd_map_alt_key(HK_DOWN, 0), 0x3D00);
  EXPECT_EQ(kbd_map_alt_key(HK_ENTER, 0), 0x1C0D);
  kbd_reset();
}

// AH picks the INT 18h function: 2 returns the shift byte in AL, 1 looks at the next key and 0
// takes it. The order matters, since the look at an empty buffer has to come before a key is
// pushed, and the look at a full one before the key is taken.
TEST(input_pc98, int18_reads_the_buffer_and_the_shift_byte) {
  host_install(nullptr);
  kbd_reset();
  kbd_set_modifiers(true, true);
  KbdRegs r = {0x0200, 0, false};
  kbd_int18(&r);
  EXPECT_EQ(r.ax & 0xFF, 0x11) << "bit 0 SHIFT, bit 4 CTRL";
  EXPECT_EQ(ev_shift_flags(0x01), EV_SHIFT);
  EXPECT_EQ(ev_shift_flags(0x10), EV_CTRL);
  // EEh is every bit except 0 and 4, the two that count.
  EXPECT_EQ(ev_shift_flags(0xEE), 0) << "the other bits (CAPS, KANA, GRPH) mean nothing here";

  // BX starts as FFFFh, so a BH of 0 must have been written by the call.
  r = {0x0100, 0xFFFF, false};
  kbd_int18(&r);
  EXPECT_EQ(r.bx >> 8, 0) << "no key: BH = 0";
  kbd_push_word(0x3A00);
  r = {0x0100, 0, false};
  kbd_int18(&r);
  EXPECT_NE(r.bx >> 8, 0);
  EXPECT_EQ(r.ax, 0x3A00);
  EXPECT_EQ(kbd_buffer_count(), 1) << "sensing leaves the key";
  r = {0x0000, 0, false};
  kbd_int18(&r);
  EXPECT_EQ(r.ax, 0x3A00);
  EXPECT_EQ(kbd_buffer_count(), 0);
  kbd_reset();
}

// After the code each row tells whether it is a function key, whether it is an arrow, and the
// arrow's step in x and y, with up as -1. Function keys run from 62h to 6Bh, and 61h and 6Ch test
// both ends. The shifted f1, 82h, does not count as one.
TEST(input_pc98, function_keys_and_arrows_by_key_code) {
  const KeyCodeCase cases[] = {
      {0x3A, 0, 1, 0, -1}, {0x3B, 0, 1, -1, 0}, {0x3C, 0, 1, 1, 0}, {0x3D, 0, 1, 0, 1},
      {0x61, 0, 0, 0, 0},  {0x62, 1, 0, 0, 0},  {0x6B, 1, 0, 0, 0}, {0x6C, 0, 0, 0, 0},
      {0x48, 0, 0, 0, 0},  {0x82, 0, 0, 0, 0},  {0x3E, 0, 0, 0, 0},
  };
  expect_key_codes(cases);
}

// The driver answers in the form of the range functions last used; ms_read decodes by the
// setting. Both forms must see the same buttons.
TEST(input_pc98, mouse_buttons_in_the_microsoft_and_nec_forms) {
  host_install(nullptr);
  struct Case {
    const char* name;
    int16_t microsoft;
    bool left, right;
    // In the NEC form AX is the left button and BX the right, each 0 or FFFFh. In the Microsoft
    // form AX keeps the function number 3 and BX holds bit 0 for left and bit 1 for right.
    uint16_t ax, bx;  // what the status call answers
  };
  const Case cases[] = {
      {"NEC, none", 0, false, false, 0x0000, 0x0000},
      {"NEC, left", 0, true, false, 0xFFFF, 0x0000},
      {"NEC, right", 0, false, true, 0x0000, 0xFFFF},
      {"NEC, both", 0, true, true, 0xFFFF, 0xFFFF},
      {"Microsoft, none", 1, false, false, 0x0003, 0x0000},
      {"Microsoft, left", 1, true, false, 0x0003, 0x0001},
      {"Microsoft, right", 1, false, true, 0x0003, 0x0002},
      {"Microsoft, both", 1, true, true, 0x0003, 0x0003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mouse_driver_install(true);
    // The setting has to be in place before ms_init, so that the driver is put into the same form
    // that ms_read will decode.
    ms_state.is_microsoft = c.microsoft;
    ASSERT_EQ(ms_init(), 0);
    mouse_host_buttons(c.left, c.right);
    MouseRegs r = {0x0003, 0, 0, 0};
    int33(&r);
    EXPECT_EQ(r.ax, c.ax);
    EXPECT_EQ(r.bx, c.bx);
    // The host has reported no motion, so the position is still where ms_init parked the mouse.
    EXPECT_EQ(r.cx, MS_PARK_X);
    EXPECT_EQ(r.dx, MS_PARK_Y);
    // The buttons start at -1, which is neither answer, so ms_read must have written both.
    int16_t left = -1, right = -1, x = 0, y = 0;
    ms_read(&left, &right, &x, &y);
    EXPECT_EQ(left, c.left ? 1 : 0);
    EXPECT_EQ(right, c.right ? 1 : 0);
    EXPECT_EQ(x, MS_PARK_X);
    EXPECT_EQ(y, MS_PARK_Y);
  }
  // Both mouse tests end by going back to the NEC setting with no driver present, so later tests
  // do not inherit a mouse.
  ms_state.is_microsoft = 0;
  mouse_driver_install(false);
  ms_state.present = 0;
}

// A motion of 5000 either way is more than the whole range, so the position must stop at an edge
// wherever it started: x at 639, y at 0.
TEST(input_pc98, range_set_through_either_form_bounds_the_travel) {
  host_install(nullptr);
  for (int16_t microsoft = 0; microsoft < 2; microsoft++) {
    SCOPED_TRACE(microsoft ? "Microsoft" : "NEC");
    mouse_driver_install(true);
    ms_state.is_microsoft = microsoft;
    ms_init();
    mouse_host_motion(5000, -5000);
    int16_t left, right, x, y;
    ms_read(&left, &right, &x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
  }
  ms_state.is_microsoft = 0;
  mouse_driver_install(false);
  ms_state.present = 0;
}

// The log keeps the calls in order, so it shows that the tone is turned off only after the wait.
TEST(input_pc98, beep_sounds_the_bios_beeper_for_50_ms) {
  tone_log_start();
  snd_state.nobeep = 0;
  snd_beep();
  EXPECT_EQ(tone_log(), "tone 2000;wait 50;tone 0;");
  // Emptied so that the second check sees only what the silenced call does.
  tone_log().clear();
  snd_state.nobeep = 1;
  snd_beep();
  EXPECT_EQ(tone_log(), "") << "NOBEEP: silent, and no wait";
  snd_state.nobeep = 0;
  tone_log_stop();
}

}  // namespace
