// The keyboard BIOS model: the type-ahead buffer and the shift byte.
#include <gtest/gtest.h>

#include "machine/host.h"
#include "machine/keyboard.h"

namespace {

// HostOps takes plain function pointers, so the count has to live outside the test.
int polls_seen = 0;
void count_poll() { polls_seen++; }

TEST(keyboard, buffer_gives_words_in_order_and_drops_keys_when_full) {
  host_install(nullptr);
  kbd_reset();
  EXPECT_EQ(kbd_bios_key_ready(), 0);
  EXPECT_EQ(kbd_bios_key_read(), 0) << "an empty buffer gives 0 and does not wait";
  // A starting point: the check further down compares the difference, so words taken earlier do
  // not matter.
  uint64_t taken = kbd_words_taken();
  for (int i = 0; i < KBD_BUFFER_WORDS; i++) {
    ASSERT_EQ(kbd_push_word(static_cast<uint16_t>(0x1000 + i)), 1);
  }
  // A full buffer refuses the new word and keeps the old ones; the loop below would meet 0x2222 if
  // it had replaced one.
  EXPECT_EQ(kbd_push_word(0x2222), 0) << "the 17th key is lost";
  EXPECT_EQ(kbd_press(HK_ENTER, 0, false, false), 0);
  EXPECT_EQ(kbd_buffer_count(), KBD_BUFFER_WORDS);
  for (int i = 0; i < KBD_BUFFER_WORDS; i++) {
    SCOPED_TRACE(i);
    ASSERT_EQ(kbd_bios_key_ready(), 1);
    // Peek leaves the word in place, so the read after it gets the same one.
    EXPECT_EQ(kbd_bios_key_peek(), 0x1000 + i);
    EXPECT_EQ(kbd_bios_key_read(), 0x1000 + i);
  }
  EXPECT_EQ(kbd_bios_key_ready(), 0);
  EXPECT_EQ(kbd_words_taken(), taken + KBD_BUFFER_WORDS);
  // The ring goes round: room again after taking.
  EXPECT_EQ(kbd_push_word(0x3333), 1);
  EXPECT_EQ(kbd_bios_key_read(), 0x3333);
}

TEST(keyboard, keys_without_a_word_leave_the_buffer_alone) {
  kbd_reset();
  // No key, a control code and a character beyond ASCII: each gives 0 and stores nothing.
  EXPECT_EQ(kbd_press(HK_NONE, 0, false, false), 0);
  EXPECT_EQ(kbd_press(HK_CHAR, '\x01', false, false), 0);
  EXPECT_EQ(kbd_press(HK_CHAR, '\xE9', false, false), 0);
  EXPECT_EQ(kbd_buffer_count(), 0);
}

TEST(keyboard, the_bios_calls_leave_the_host_alone) {
  kbd_reset();
  HostOps ops = {count_poll, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  host_install(&ops);
  polls_seen = 0;
  kbd_set_modifiers(true, false);
  EXPECT_EQ(kbd_bios_shift_state(), kbd_map_shift(true, false));
  kbd_bios_key_ready();
  kbd_bios_key_read();
  EXPECT_EQ(polls_seen, 0) << "the poll of the input event runs the host, not the keyboard BIOS";
  kbd_reset();
  EXPECT_EQ(kbd_bios_shift_state(), 0) << "nothing held after a reset";
  // Takes count_poll out again, so that later tests do not run with it.
  host_install(nullptr);
}

}  // namespace
