#pragma once
// The keyboard BIOS model: a type-ahead buffer of 16-bit key words (scan code high, character low)
// and the shift-state byte.
// - Hosts press keys as HostKeys; the machine's keyboard map (machine/pc98, machine/pc) turns them
//   into the words that machine's keyboard gives. A full buffer drops the key, as a BIOS does.
// - The BIOS side reads the shift state, asks whether a key waits, and takes one; the machine's
//   interrupt form (INT 18h on the PC-9801, INT 16h on the PC, in the machine's folder) is built
//   on these.
// - Nothing here waits: taking a key from an empty buffer gives 0.
#include <cstdint>

enum HostKey : int {
  HK_NONE = 0,
  HK_CHAR,  // a printable character, given as ch (as typed: Shift already applied)
  HK_ENTER, HK_ESC, HK_BACKSPACE, HK_TAB, HK_SPACE,
  HK_UP, HK_DOWN, HK_LEFT, HK_RIGHT,
  HK_HOME, HK_END, HK_INSERT, HK_DELETE, HK_PAGEUP, HK_PAGEDOWN,
  HK_F1, HK_F2, HK_F3, HK_F4, HK_F5, HK_F6, HK_F7, HK_F8, HK_F9, HK_F10,
};

constexpr int KBD_BUFFER_WORDS = 16;
// Beside the buffer, a queue of the characters the host's keyboard gives that no key word of the
// machine carries (an accented letter of the host's layout, a Cyrillic one), as code points.
constexpr int KBD_TEXT_CODES = 32;

// Host side.
// One key word into the buffer; 1 when a word went in, 0 when the key gives none or the buffer is full.
int kbd_press(HostKey key, char ch, bool shift, bool ctrl);
// The key pressed with Alt (GRPH on the PC-9801), as the machine's keyboard gives it.
int kbd_press_alt(HostKey key, char ch);
int kbd_push_word(uint16_t word);              // a ready key word; 1 stored, 0 buffer full
void kbd_set_modifiers(bool shift, bool ctrl);  // keys held now
int kbd_buffer_count();
uint64_t kbd_words_taken();  // how many key words the program has read so far
void kbd_reset();            // empty buffer and text queue, no key held
int kbd_text_push(uint32_t code);  // 1 stored, 0 when the queue is full (the character is dropped)
uint64_t kbd_texts_taken();        // how many code points the program has read so far

// BIOS side (the three operations of the machine's keyboard BIOS).
uint8_t kbd_bios_shift_state();
int kbd_bios_key_ready();        // 1 when a word waits (it stays in the buffer)
uint16_t kbd_bios_key_peek();    // the waiting word without taking it, 0 when none
uint16_t kbd_bios_key_read();    // takes the waiting word; 0 when none
uint32_t kbd_text_read();        // takes the oldest code point of the text queue; 0 when none

// The registers of the machine's interrupt form of those operations (machine/pc98/keyboard_bios.h,
// machine/pc/keyboard_bios.h).
struct KbdRegs {
  uint16_t ax, bx;
  bool zf;  // the zero flag as the call leaves it
};

// For the machines' maps. A key word: scan code (key code) high, character low.
constexpr uint16_t kbd_word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }
// The key word of a function key (HK_F1..HK_F10): no character, and a scan code counted on from
// f1_scan, F1's code in the row the modifiers choose (alone, with Shift, Ctrl or Alt).
constexpr uint16_t kbd_function_word(HostKey key, uint8_t f1_scan) {
  return kbd_word(static_cast<uint8_t>(f1_scan + (key - HK_F1)), 0);
}
// A row of the machine's keyboard: the scan code of its first key, then the characters of its keys
// without and with Shift, left to right ('\1' where a key gives no character).
struct KbdRow {
  uint8_t first_scan;
  const char* plain;
  const char* shifted;
};
// The key word of a typed character (as typed: Shift already applied) on a keyboard of these rows
// and this space bar, 0 when no key gives it. Ctrl with a letter or one of @ [ \ ] ^ _ gives the
// control character 00h..1Fh; other keys give nothing with Ctrl.
uint16_t kbd_char_word(const KbdRow* rows, int row_count, uint8_t space_scan, char ch, bool ctrl);
// The scan code of the key that gives ch, with Shift or without; 0 when none does.
uint8_t kbd_row_scan(const KbdRow* rows, int row_count, char ch);

// The machine's map (one per deliverable): the key word of a host key, 0 if it gives none.
uint16_t kbd_map_key(HostKey key, char ch, bool shift, bool ctrl);
uint16_t kbd_map_alt_key(HostKey key, char ch);  // with Alt (GRPH) held
// The machine's shift-state bits for the modifiers held.
uint8_t kbd_map_shift(bool shift, bool ctrl);
