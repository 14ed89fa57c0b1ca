/*
 * Stores the text screen's code and attribute words and gives byte access to them by segment and
 * offset. Reads and writes both pick the array through words_at, then check the offset against its
 * 4000 bytes.
 */
#include "machine/pc98/text_screen.h"

namespace {

struct {
  uint16_t codes[PC98_TEXT_CELLS];
  uint16_t attrs[PC98_TEXT_CELLS];
  uint8_t console_attribute = 0xE1;
  bool display_on = true;  // DOS runs on the text screen
} text;

uint16_t* words_at(uint16_t segment) {
  if (segment == PC98_SEG_TEXT) return text.codes;
  if (segment == PC98_SEG_ATTR) return text.attrs;
  return nullptr;
}

}  // namespace

uint8_t pc98_tvram_read(uint16_t segment, uint32_t offset) {
  uint16_t* words = words_at(segment);
  if (!words || offset >= 2 * PC98_TEXT_CELLS) return 0xFF;
  // Even offsets give the low byte, odd ones the high byte: offset 3 is bits 15-8 of word 1.
  return static_cast<uint8_t>(words[offset / 2] >> (offset % 2 * 8));
}

void pc98_tvram_write(uint16_t segment, uint32_t offset, uint8_t value) {
  uint16_t* words = words_at(segment);
  if (!words || offset >= 2 * PC98_TEXT_CELLS) return;
  uint16_t& w = words[offset / 2];
  if (offset % 2)
    w = static_cast<uint16_t>((w & 0x00FF) | value << 8);
  else
    w = static_cast<uint16_t>((w & 0xFF00) | value);
}

uint8_t pc98_console_attribute() { return text.console_attribute; }

// Only stores the flag; the CRT BIOS signals the change afterwards.
void pc98_text_set_display(bool on) { text.display_on = on; }

bool pc98_text_display_on() { return text.display_on; }
