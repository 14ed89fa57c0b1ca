#pragma once
// What the BDF reader and writer share: the words of a BDF line, and the lines Yarvo adds to a
// BDF for what the format has no word of its own for. Readers that do not know them pass over
// them, as they do all COMMENT lines:
//   COMMENT yarvo-psf psf1 mode N [no-table]            in the header of a font that was a PSF:
//   COMMENT yarvo-psf psf2 version N flags N [no-table]  the PSF header's own values
//   COMMENT yarvo-also U+XXXX ... U+XXXX+U+YYYY ... [pad=HEX]
//       in a glyph: the code points it stands for beside its ENCODING, the sequences, and the PSF
//       bits right of the cell in each row's last byte.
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
// The sum that tells whether a glyph's dots are still those its box was given for.
uint32_t bdf_dots_sum(const Image& img);
