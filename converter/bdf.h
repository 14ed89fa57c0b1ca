#pragma once
// What the BDF reader and writer share: the words of a BDF line, and the lines Yarvo adds to a
// BDF for what the format has no word of its own for. Readers that do not know them pass over
// them, as they do all COMMENT lines:
//   COMMENT yarvo-psf psf1 mode N [no-table]            in the header of a font that was a PSF:
//   COMMENT yarvo-psf psf2 version N flags N [no-table]  the PSF header's own values
//   COMMENT yarvo-also [glyph=NAME|code=N] U+XXXX ... U+XXXX+U+YYYY ... [pad=HEX]
//       in a glyph: the code points it stands for beside its ENCODING, the sequences, and the PSF
//       bits right of the cell in each row's last byte; the glyph named by its STARTCHAR (where
//       that is one word no other glyph has), else by its ENCODING (where no other has it), so
//       that the line finds its glyph when another editor moved it to the font's header.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/font.h"

constexpr const char* BDF_PSF_LINE = "COMMENT yarvo-psf";
constexpr const char* BDF_ALSO_LINE = "COMMENT yarvo-also";

// Whether the line starts with the word (whole).
bool bdf_is(const std::string& line, const char* word);
// The line after its first word and the blanks after it.
std::string bdf_rest(const std::string& line);
// Whole numbers after the keyword, each within FONT_BDF_NUMBER_MAX (the first at most first_hi);
// 1 when there are exactly n.
int bdf_numbers(const std::string& line, int n, long* v, long first_hi = FONT_BDF_NUMBER_MAX);
// A property's value without the quotes of a string, empty when the font has none.
std::string bdf_property(const std::vector<std::string>& props, const char* key);
// The charset the font names in its properties, or else in the last two fields of its XLFD name.
std::string bdf_charset(const Font& f);
// A yarvo-also line: the glyph it names, if any, and its words after the name.
struct BdfAlso {
  int line = 0;      // its line in the file
  long inside = -1;  // the glyph it stands in, -1 outside any
  bool named = false;
  std::string glyph, code;  // glyph=NAME, code=N
  std::string words;
};
BdfAlso bdf_also_split(const std::string& line, int line_number, long inside);
// The words of a yarvo-also line (after its name) added to the glyph; 1, or 0 and *problem.
int bdf_also_words(const std::string& words, const FontHead& font, FontFactsGlyph* g, std::string* problem);
// The name each glyph's line is given (" glyph=NAME", " code=N", or empty), of the glyphs' STARTCHAR
// names and ENCODINGs as written.
std::vector<std::string> bdf_also_tags(const std::vector<std::string>& names, const std::vector<std::string>& encodings);
// The lines that name a glyph, or stand outside any, added to the glyphs they name (a named line
// in a glyph whose name is no longer there to the glyph it stands in). 0 with the count of the
// aliases that find no glyph, which would be lost.
int bdf_also_tie(const std::vector<BdfAlso>& lines, Font* font, ConvError* error);
// The sum that tells whether a glyph's dots are still those its box was given for.
uint32_t bdf_dots_sum(const Image& img);
