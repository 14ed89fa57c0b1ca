#pragma once
// A whole font on one sheet: a PNG of its glyphs in the font's order, 16 a row at their cell's
// size times a scale, a one-dot grid of light grey between them, and above each row the code
// point of its first glyph in the editor's built-in font. The sheet says how it is laid out in a
// text chunk of its own (keyword "yarvo-sheet"), so that a sheet edited in a paint program can
// be taken back dot for dot:
//   yarvo-sheet 1
//   font Lat15-Fixed16.psf.gz
//   glyphs 257 5C3B0E9A1F2D4C77
//   cell 8 16
//   scale 1
//   columns 16
//   size 145 280
//   places 0000-00FF G0100
// "font" and "glyphs" say which font the sheet shows: its name (or that of the directory or file
// it came from) and the number and fingerprint of all its glyphs' pattern files (a 64-bit FNV-1a
// of their names in order, each followed by a line feed), so that it goes back into no other
// font's directory. Sheets of earlier versions have neither. "places" names the pattern file of
// every place in order (its name in the glyph directory, without ".VEK", each once), a run of
// names that count up by one written as the first and the last.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/error.h"
#include "converter/font.h"
#include "converter/image.h"

constexpr int SHEET_COLUMNS = 16;
constexpr int SHEET_MAX_SCALE = 64;
constexpr long SHEET_MAX_DOTS = 64L << 20;  // a larger sheet is refused before it is drawn or read
constexpr const char* SHEET_KEYWORD = "yarvo-sheet";

struct SheetLayout {
  std::string font;                 // the font's name, "" on a sheet of an earlier version
  std::string glyphs;               // "COUNT FINGERPRINT" of the font's glyph files, or ""
  int cell_width = 0, cell_height = 0, scale = 1, columns = SHEET_COLUMNS;
  int width = 0, height = 0;        // the picture
  std::vector<std::string> places;  // the pattern file of each place
};

// What goes on the sheet: every glyph, or with range those whose first code point lies in
// first..last; at scale.
struct SheetChoice {
  int scale = 1;
  bool range = false;
  uint32_t first = 0, last = FONT_MAX_CODE;
};

// The font's sheet as PNG bytes, each place naming the glyph's file (a font read from a directory
// keeps its files' names, which another order would not give again). 1 done; 0 with a one-line
// reason.
int sheet_write(const Font& font, const SheetChoice& choice, std::string* png, ConvError* error);
// The layout of a sheet Yarvo wrote and the dots of every place, each a cell-sized image; a place
// has a dot where at least half of its scale x scale square is darker than half. The cell must
// lie within limits. 1 done; 0 with a one-line reason (no layout chunk, a size that no longer
// fits it, a bad picture).
int sheet_read(const std::string& png, const ImageLimits& limits, SheetLayout* layout, std::vector<Image>* cells,
               ConvError* error);
// "COUNT FINGERPRINT" of a font's glyph files (without ".VEK"), and those of a font as the sheet
// names them: its glyphs' own, or those its directory would give them.
std::string sheet_fingerprint(std::vector<std::string> files);
std::vector<std::string> sheet_glyph_files(const Font& font);
// The text of the layout chunk, and its reading (1, or 0 with *error).
std::string sheet_layout_text(const SheetLayout& layout);
int sheet_layout_read(const std::string& text, SheetLayout* layout, ConvError* error);
// The sheet taken back into dir, the glyph directory it was made from (another only with force):
// every pattern whose dots in the cell differ from its place's is written again (dots outside
// the cell kept), the others are left alone, all at once (the directory is written whole, its
// other files carried over as they are). A directory holding a link, a directory or another
// file of a kind that cannot be carried, is refused. 1 done with the names of the files written
// in *changed; 0 with *error (where: the path at fault, left empty when it is the sheet), every
// file as it was.
int sheet_to_dir(const std::string& png, const std::string& dir, const ImageLimits& limits, bool force,
                 std::vector<std::string>* changed, ConvError* error);
