#pragma once
// What the input tests of the two machines share (tests/pc98/input_test.cpp,
// tests/vga/input_test.cpp): the checks over their tables of key words and key codes, each
// machine giving its own codes, and a host that writes down the tones and waits of a beep.
#include <cstdint>
#include <span>
#include <string>

#include "machine/keyboard.h"

// A host key pressed with Shift and Ctrl as given, and the key word the machine's map gives.
struct KeyWordCase {
  const char* name;
  HostKey key;
  char ch;
  bool shift, ctrl;
  uint16_t word;  // 0: the key gives none
};
void expect_key_words(std::span<const KeyWordCase> cases);

// A key code (the high byte of a key word): a function key or not, and the cursor step it gives
// (arrow 1 with dx, dy; arrow 0 and no step for other keys).
struct KeyCodeCase {
  uint8_t scan;
  int function;
  int16_t arrow;
  int8_t dx, dy;
};
void expect_key_codes(std::span<const KeyCodeCase> cases);

// A host that writes down the tones and waits asked of it, as "tone 2000;wait 50;tone 0;".
void tone_log_start();     // installed, the log empty
std::string& tone_log();   // what it has written down so far; a test may empty it
void tone_log_stop();      // no host again
