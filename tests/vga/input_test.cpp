// yarvovga's input devices: the PC keyboard's words and shift byte through INT 16h, the
// Ctrl+arrow codes, the Microsoft mouse driver, the PC speaker.
#include <gtest/gtest.h>

#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "machine/pc/keyboard_bios.h"
#include "machine/pc/speaker.h"
#include "support/input.h"

namespace {

TEST(input_vga, host_keys_give_the_pc_key_words) {
  // The high byte is the scan code, the low byte the character. Shift changes only the character
  // of a letter: 1E61h becomes 1E41h. Ctrl keeps its low five bits, so f (66h) gives 06h. Ctrl+M
  // and Enter share the character 0Dh and differ in scan code alone, 32h against 1Ch. The Down
  // case is pressed with Shift, which leaves an arrow's word unchanged.
  const KeyWordCase cases[] = {
      {"a", HK_CHAR, 'a', false, false, 0x1E61},
      {"A with Shift", HK_CHAR, 'A', true, false, 0x1E41},
      {"1", HK_CHAR, '1', false, false, 0x0231},
      {"*", HK_CHAR, '*', true, false, 0x092A},
      {"\\", HK_CHAR, '\\', false, false, 0x2B5C},
      {"space", HK_SPACE, ' ', false, false, 0x3920},
      {"Ctrl+F", HK_CHAR, 'f', false, true, 0x2106},
      {"Ctrl+M", HK_CHAR, 'm', false, true, 0x320D},
      {"Ctrl+1 gives nothing", HK_CHAR, '1', false, true, 0},
      {"Enter", HK_ENTER, 0, false, false, 0x1C0D},
      {"Ctrl+Enter", HK_ENTER, 0, false, true, 0x1C0A},
      {"Esc", HK_ESC, 0, false, false, 0x011B},
      {"Backspace", HK_BACKSPACE, 0, false, false, 0x0E08},
      {"Tab", HK_TAB, 0, false, false, 0x0F09},
      {"Shift+Tab", HK_TAB, 0, true, false, 0x0F00},
      {"Up", HK_UP, 0, false, false, 0x4800},
      {"Left", HK_LEFT, 0, false, false, 0x4B00},
      {"Right", HK_RIGHT, 0, false, false, 0x4D00},
      {"Down", HK_DOWN, 0, true, false, 0x5000},
      {"Ctrl+Up", HK_UP, 0, false, true, 0x8D00},
      {"Ctrl+Down", HK_DOWN, 0, false, true, 0x9100},
      {"Ctrl+Left", HK_LEFT, 0, false, true, 0x7300},
      {"Ctrl+Right", HK_RIGHT, 0, false, true, 0x7400},
      {"F1", HK_F1, 0, false, false, 0x3B00},
      {"F10", HK_F10, 0, false, false, 0x4400},
      {"Shift+F1", HK_F1, 0, true, false, 0x5400},
      {"Ctrl+F10", HK_F10, 0, false, true, 0x6700},
      {"Home", HK_HOME, 0, false, false, 0x47E0},
      {"End", HK_END, 0, false, false, 0x4FE0},
      {"Insert", HK_INSERT, 0, false, false, 0x52E0},
      {"Delete", HK_DELETE, 0, false, false, 0x53E0},
      {"Page Up", HK_PAGEUP, 0, false, false, 0x49E0},
      {"Page Down", HK_PAGEDOWN, 0, false, false, 0x51E0},
  };
  expect_key_words(cases);
}

// With Alt the PC's keyboard gives no character and a scan code of its own, which the program
// drops: Alt+F opens no menu, Alt+Down moves nothing.
TEST(input_vga, alt_keys_give_their_alt_codes_and_the_program_drops_them) {
  // Each of these words has a zero low byte, meaning no character. Case plays no part: f and F
  // both give 2100h.
  const struct {
    const char* name;
    HostKey key;
    char ch;
    uint16_t word;
  } cases[] = {
      {"Alt+F", HK_CHAR, 'f', 0x2100},     {"Alt+Shift+F", HK_CHAR, 'F', 0x2100},
      {"Alt+1", HK_CHAR, '1', 0x7800},     {"Alt+=", HK_CHAR, '=', 0x8300},
      {"Alt+[", HK_CHAR, '[', 0x1A00},     {"Alt+/", HK_CHAR, '/', 0x3500},
      {"Alt+Enter", HK_ENTER, 0, 0x1C00},  {"Alt+Esc", HK_ESC, 0, 0x0100},
      {"Alt+Tab", HK_TAB, 0, 0xA500},      {"Alt+Up", HK_UP, 0, 0x9800},
      {"Alt+Down", HK_DOWN, 0, 0xA000},    {"Alt+Left", HK_LEFT, 0, 0x9B00},
      {"Alt+Right", HK_RIGHT, 0, 0x9D00},  {"Alt+Delete", HK_DELETE, 0, 0xA300},
      {"Alt+F1", HK_F1, 0, 0x6800},        {"Alt+F10", HK_F10, 0, 0x7100},
  };
  host_install(nullptr);
  mouse_driver_install(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kbd_map_alt_key(c.key, c.ch), c.word);
    kbd_reset();
    // The press must succeed before the poll, since an empty buffer afterwards would otherwise
    // prove nothing about dropping the key.
    ASSERT_EQ(kbd_press_alt(c.key, c.ch), 1);
    InputEvent e;
    // The poll may report neither a character nor a move, yet it has to take the word out; a word
    // left in the buffer would hold up the keys behind it.
    EXPECT_EQ(ev_poll(&e) & (EV_CHAR | EV_MOVE), 0);
    EXPECT_EQ(kbd_buffer_count(), 0) << "taken and dropped";
  }
  EXPECT_EQ(kbd_map_alt_key(HK_SPACE, ' '), 0x3920) << "Alt with the space bar is a space";
  kbd_reset();
}

TEST(input_vga, int16_reads_the_buffer_and_the_shift_byte) {
  host_install(nullptr);
  kbd_reset();
  kbd_set_modifiers(true, true);
  // INT 16h takes its function in AH; 12h returns the shift state, with the shift byte in AL.
  KbdRegs r = {0x1200, 0, false};
  kbd_int16(&r);
  EXPECT_EQ(r.ax & 0xFF, 0x06) << "left Shift bit 1, Ctrl bit 2";
  EXPECT_EQ(ev_shift_flags(0x01), EV_SHIFT) << "right Shift";
  EXPECT_EQ(ev_shift_flags(0x02), EV_SHIFT) << "left Shift";
  EXPECT_EQ(ev_shift_flags(0x04), EV_CTRL);
  EXPECT_EQ(ev_shift_flags(0xF8), 0) << "Alt and the lock keys mean nothing here";

  r = {0x1100, 0, false};
  kbd_int16(&r);
  EXPECT_TRUE(r.zf) << "no key: zero flag set";
  kbd_push_word(0x4800);
  // The zero flag starts out set here and clear in the call before, so each call has to change it
  // to pass.
  r = {0x1100, 0, true};
  kbd_int16(&r);
  EXPECT_FALSE(r.zf);
  EXPECT_EQ(r.ax, 0x4800);
  EXPECT_EQ(kbd_buffer_count(), 1) << "checking leaves the key";
  // Function 10h returns the same word as 11h but removes it, and the count drops from 1 to 0.
  r = {0x1000, 0, false};
  kbd_int16(&r);
  EXPECT_EQ(r.ax, 0x4800);
  EXPECT_EQ(kbd_buffer_count(), 0);
  kbd_reset();
}

TEST(input_vga, function_keys_arrows_and_ctrl_arrows_by_scan_code) {
  // Each row is a scan code, whether it is a function key, whether it is an arrow, then the step
  // in x and y. 3Ah and 45h lie just outside the range 3Bh to 44h and must give nothing, as must
  // 47h (Home) and 54h (Shift+F1). The Ctrl+arrow codes step the same way as the plain ones.
  const KeyCodeCase cases[] = {
      {0x48, 0, 1, 0, -1}, {0x4B, 0, 1, -1, 0}, {0x4D, 0, 1, 1, 0},  {0x50, 0, 1, 0, 1},
      {0x8D, 0, 1, 0, -1}, {0x73, 0, 1, -1, 0}, {0x74, 0, 1, 1, 0},  {0x91, 0, 1, 0, 1},
      {0x3A, 0, 0, 0, 0},  {0x3B, 1, 0, 0, 0},  {0x44, 1, 0, 0, 0},  {0x45, 0, 0, 0, 0},
      {0x47, 0, 0, 0, 0},  {0x54, 0, 0, 0, 0},  {0x3D, 1, 0, 0, 0},
  };
  expect_key_codes(cases);
}

TEST(input_vga, mouse_is_always_the_microsoft_form) {
  host_install(nullptr);
  mouse_driver_install(true);
  ms_state.is_microsoft = 0;  // no effect on this machine
  ASSERT_EQ(ms_init(), 0);
  mouse_host_buttons(false, true);
  // Function 3 reports the buttons in BX, left as bit 0 and right as bit 1, so the right button
  // alone reads 2.
  MouseRegs r = {0x0003, 0, 0, 0};
  int33(&r);
  EXPECT_EQ(r.bx, 2);
  int16_t left, right, x, y;
  ms_read(&left, &right, &x, &y);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1);

  MouseRegs nec = {0x0010, 0, 0, 100};  // means nothing to a Microsoft driver
  int33(&nec);
  // The motion is larger than the screen, so the position stops at 639 and 399. Reaching both
  // limits with the right button still down shows that the call before it changed neither.
  mouse_host_motion(1000, 1000);
  ms_read(&left, &right, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 399);
  EXPECT_EQ(right, 1);
  // Leaves no driver and no mouse marked present for the tests that follow.
  mouse_driver_install(false);
  ms_state.present = 0;
}

TEST(input_vga, beep_sounds_the_speaker_at_1200_hz_for_50_ms) {
  tone_log_start();
  snd_state.nobeep = 0;
  snd_beep();
  EXPECT_EQ(tone_log(), "tone 1200;wait 50;tone 0;");
  EXPECT_EQ(speaker_port_in(0x61) & 0x03, 0) << "speaker off afterwards";
  // Emptied so that the silent run is compared with an empty log and not with the first beep.
  tone_log().clear();
  snd_state.nobeep = 1;
  snd_beep();
  EXPECT_EQ(tone_log(), "");
  snd_state.nobeep = 0;
  tone_log_stop();
}

TEST(input_vga, speaker_sounds_only_with_both_gate_bits) {
  tone_log_start();
  // B6h sets timer channel 2 to a square wave and makes port 42h expect the low byte of the
  // divisor, then the high byte. The two writes below must keep that order.
  speaker_port_out(0x43, 0xB6);
  // The timer runs at 1193182 Hz; divided by 2712 that is 439.96, logged as 439 with the fraction
  // dropped.
  speaker_port_out(0x42, 0x98);  // 0A98h = 2712: 439 Hz
  speaker_port_out(0x42, 0x0A);
  EXPECT_EQ(tone_log(), "") << "no gate, no sound";
  // Bit 0 of port 61h opens the timer gate and bit 1 passes its output to the speaker; a tone
  // needs both.
  speaker_port_out(0x61, 0x01);
  EXPECT_EQ(tone_log(), "") << "gate without speaker data";
  speaker_port_out(0x61, 0x03);
  EXPECT_EQ(tone_log(), "tone 439;");
  speaker_port_out(0x43, 0xB6);
  // With only the low byte written the divisor is half loaded, so the log must not change yet; a
  // tone here would have a wrong pitch.
  speaker_port_out(0x42, 0xA9);  // 1193182 / 0x04A9 = 1000 Hz: the tone changes after the high byte
  EXPECT_EQ(tone_log(), "tone 439;");
  speaker_port_out(0x42, 0x04);
  EXPECT_EQ(tone_log(), "tone 439;tone 1000;");
  // Dropping the gate bit while speaker data stays on is enough to end the tone, logged as tone 0.
  speaker_port_out(0x61, 0x02);
  EXPECT_EQ(tone_log(), "tone 439;tone 1000;tone 0;");
  tone_log_stop();
}

}  // namespace
