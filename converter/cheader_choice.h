#pragma once
// The choices of a font's C header (cheader_font.cpp): its layout, PROGMEM, tight boxes and a
// range of code points.
#include <cstdint>

// CHEADER_GFX: the Adafruit GFX library's GFXfont (gfx.cpp), a header of its own.
enum CHeaderLayout { CHEADER_ROWS, CHEADER_ROWS_LSB, CHEADER_PAGES, CHEADER_PACKED, CHEADER_GFX };

struct CHeaderChoice {
  CHeaderLayout layout = CHEADER_ROWS;  // --layout
  bool progmem = false;                 // --progmem
  bool tight = false;                   // --tight: each glyph the box of its dots, and its advance
  bool range = false;                   // --range: only the glyphs with a code point from first to last
  uint32_t first = 0, last = 0;
};
