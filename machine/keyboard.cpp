/*
 * Keeps two rings between the host, which pushes, and the program, which takes: key words and code
 * points. Taking moves head on and lowers count, so entries leave in the order they came. A push
 * into a full ring returns 0 and overwrites nothing. Key words come from the machine's maps, for
 * which kbd_char_word looks typed characters up in keyboard rows.
 */
#include "machine/keyboard.h"

// The type-ahead buffer is a ring of KBD_BUFFER_WORDS words; the shift byte follows the keys held.
static struct {
  uint16_t words[KBD_BUFFER_WORDS];
  int head;   // next word to take
  int count;  // words waiting
  uint8_t shift_state;
  uint64_t taken;
  uint32_t text[KBD_TEXT_CODES];  // the text queue, a ring as the buffer is
  int text_head, text_count;
  uint64_t texts_taken;
} kbd;

// Code 0 is refused because kbd_text_read returns 0 for an empty queue.
int kbd_text_push(uint32_t code) {
  if (code == 0 || kbd.text_count == KBD_TEXT_CODES) return 0;
  kbd.text[(kbd.text_head + kbd.text_count) % KBD_TEXT_CODES] = code;
  kbd.text_count++;
  return 1;
}

uint32_t kbd_text_read() {
  if (kbd.text_count == 0) return 0;
  const uint32_t code = kbd.text[kbd.text_head];
  kbd.text_head = (kbd.text_head + 1) % KBD_TEXT_CODES;
  kbd.text_count--;
  kbd.texts_taken++;
  return code;
}

uint64_t kbd_texts_taken() { return kbd.texts_taken; }

int kbd_push_word(uint16_t word) {
  if (kbd.count == KBD_BUFFER_WORDS) return 0;
  // The free slot lies count places past head, wrapping: head 14 with 3 waiting gives 17 % 16 = 1.
  kbd.words[(kbd.head + kbd.count) % KBD_BUFFER_WORDS] = word;
  kbd.count++;
  return 1;
}

int kbd_press(HostKey key, char ch, bool shift, bool ctrl) {
  uint16_t word = kbd_map_key(key, ch, shift, ctrl);
  if (word == 0) return 0;
  return kbd_push_word(word);
}

int kbd_press_alt(HostKey key, char ch) {
  uint16_t word = kbd_map_alt_key(key, ch);
  if (word == 0) return 0;
  return kbd_push_word(word);
}

void kbd_set_modifiers(bool shift, bool ctrl) { kbd.shift_state = kbd_map_shift(shift, ctrl); }

int kbd_buffer_count() { return kbd.count; }

uint64_t kbd_words_taken() { return kbd.taken; }

// The counts of words and texts taken run on through a reset.
void kbd_reset() {
  kbd.head = 0;
  kbd.count = 0;
  kbd.text_head = kbd.text_count = 0;
  kbd.shift_state = kbd_map_shift(false, false);
}

uint8_t kbd_bios_shift_state() { return kbd.shift_state; }

int kbd_bios_key_ready() { return kbd.count > 0 ? 1 : 0; }

uint16_t kbd_bios_key_peek() { return kbd.count > 0 ? kbd.words[kbd.head] : 0; }

uint16_t kbd_bios_key_read() {
  if (kbd.count == 0) return 0;
  uint16_t word = kbd.words[kbd.head];
  kbd.head = (kbd.head + 1) % KBD_BUFFER_WORDS;
  kbd.count--;
  kbd.taken++;
  return word;
}

// Scan codes rise by one along a row, so the third key of a row starting at 10h gives 12h. shifted
// must be at least as long as plain, whose end stops the search.
uint8_t kbd_row_scan(const KbdRow* rows, int row_count, char ch) {
  for (int r = 0; r < row_count; r++) {
    for (int i = 0; rows[r].plain[i] != '\0'; i++) {
      if (rows[r].plain[i] == ch || rows[r].shifted[i] == ch) {
        return static_cast<uint8_t>(rows[r].first_scan + i);
      }
    }
  }
  return 0;
}

uint16_t kbd_char_word(const KbdRow* rows, int row_count, uint8_t space_scan, char ch, bool ctrl) {
  uint8_t c = static_cast<uint8_t>(ch);
  if (c == ' ') return kbd_word(space_scan, ' ');
  if (c < 0x21 || c > 0x7E) return 0;
  uint8_t scan = kbd_row_scan(rows, row_count, ch);
  if (scan == 0) return 0;
  if (!ctrl) return kbd_word(scan, c);
  // Keeps the low five bits: 'a' (61h) and 'A' (41h) both give 01h. '@' gives 00h, yet the word is
  // not 0, as scan is not.
  if ((c >= 'a' && c <= 'z') || (c >= 0x40 && c <= 0x5F)) return kbd_word(scan, c & 0x1F);
  return 0;
}
