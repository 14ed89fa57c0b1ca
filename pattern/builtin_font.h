#pragma once
// The built-in 8 x 8 font the editor writes its texts in and the converter labels a sheet's rows
// with: 128 glyphs of 8 rows, top row first, bit 7 the leftmost dot. Codes 0 and 13-32 are
// blank, 1-12 line and arrow shapes, 33-126 printable ASCII, 127 a solid block.
#include <cstdint>

constexpr int BUILTIN_FONT_GLYPHS = 128;
constexpr int BUILTIN_FONT_ROWS = 8;

extern const uint8_t builtin_font[BUILTIN_FONT_GLYPHS * BUILTIN_FONT_ROWS];

// The rows of the glyph for code (only its low seven bits count).
inline const uint8_t* builtin_font_glyph(uint8_t code) { return &builtin_font[(code & 0x7F) * BUILTIN_FONT_ROWS]; }
