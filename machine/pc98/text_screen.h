#pragma once
// The PC-9801's text screen: 80 x 25 character cells shown over the graphics screen while its
// display runs. Text memory holds the character codes at segment A000h and the attributes at
// segment A200h, one 16-bit word per cell (the attribute in the low byte). Bytes outside the
// cells read as FFh and are never written. The text itself is not drawn by this model: while the
// text screen shows, the host shows black.
#include <cstdint>

constexpr uint16_t PC98_SEG_TEXT = 0xA000;
constexpr uint16_t PC98_SEG_ATTR = 0xA200;
constexpr uint32_t PC98_TEXT_CELLS = 80 * 25;

uint8_t pc98_tvram_read(uint16_t segment, uint32_t offset);
void pc98_tvram_write(uint16_t segment, uint32_t offset, uint8_t value);

// The console's current character attribute (kept by DOS in its work area at 0060:011Dh);
// E1h at start: white, shown.
uint8_t pc98_console_attribute();

// The text display (started and stopped by the CRT BIOS).
void pc98_text_set_display(bool on);
bool pc98_text_display_on();
