#pragma once
// What the editor takes from a font's facts file (FONT.TXT, which yarvo-convert writes beside
// the glyphs of a font it took apart): the cell, the baseline, and the glyphs in the font's
// order with the code points each stands for. The rest of the file is the converter's.
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* FONT_INFO_FILE = "FONT.TXT";

struct FontInfoGlyph {
  std::string file;              // its pattern file without ".VEK", as the facts name it
  std::vector<uint32_t> codes;   // the code points it stands for, none for a glyph without one
};

struct FontInfo {
  int width = 0, height = 0;  // the cell
  int baseline = -1;          // rows above the baseline; -1 when the font gives none
  bool by_index = false;      // the files are named by glyph index, not by code point
  std::vector<FontInfoGlyph> glyphs;
};

// 1 when text gives a cell; 0 when it is no facts file the editor can use.
int font_info_read(const std::string& text, FontInfo* info);
