#pragma once
// A whole font as the converter holds it between its files: one cell-sized image per glyph, in the
// font's own order, with the code points each glyph stands for and whatever else of the font file
// must survive a trip through a directory of patterns (kept in the directory's facts file).
//   Taking apart: a font reader (BDF, PSF) fills a Font; font_dir_write puts one .VEK per glyph and
//   the facts into a directory. Putting together: font_dir_read builds a Font from the directory
//   and a font writer (BDF, PSF, C header) turns it into the file's bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/image.h"

enum FontKind { FONT_PLAIN, FONT_BDF, FONT_PSF1, FONT_PSF2 };  // PLAIN: patterns without facts

struct FontGlyph {
  std::string file;                          // its pattern file in the directory, without ".VEK"
  std::vector<uint32_t> codes;               // the code points it stands for, the first naming it
  std::vector<std::vector<uint32_t>> seqs;   // PSF: sequences of code points it also stands for
  bool has_code = false;                     // false: a glyph without a code point (codes empty)
  std::string bdf_name;                      // STARTCHAR, empty when not known
  std::string bdf_encoding;                  // ENCODING as the file gave it, empty when not known
  std::string bdf_swidth, bdf_dwidth;        // "480 0", empty when not known
  std::vector<uint8_t> psf_pad;              // PSF: the bits right of the cell in each row's last
                                             // byte, kept so that the glyph data comes back the
                                             // same; empty when all are clear
  Image img;                                 // exactly the cell
};

struct Font {
  FontKind kind = FONT_PLAIN;
  int width = 0, height = 0;  // the cell
  int ascent = -1;            // rows above the baseline; -1 when not known
  int bdf_xoff = 0;           // where the cell's left edge stands from the glyph origin
  std::string name;
  std::vector<std::string> bdf_header;      // header lines kept as they were (COMMENT, SIZE, ...)
  std::vector<std::string> bdf_properties;  // the lines between STARTPROPERTIES and ENDPROPERTIES
  bool psf_table = true;                    // PSF: a Unicode table (without one, files by index)
  int psf_mode = 0;                         // PSF1: the mode byte
  uint32_t psf_version = 0, psf_flags = 0;  // PSF2: the header's version and flags
  std::vector<FontGlyph> glyphs;
};

constexpr int FONT_MAX_GLYPHS = 65536;
constexpr long FONT_MAX_DOTS = 64L << 20;  // all glyphs' dots together, held one byte each
constexpr uint32_t FONT_MAX_CODE = 0x10FFFF;
constexpr const char* FONT_FACTS_FILE = "FONT.TXT";

// 1 when count glyphs of the cell may be held (FONT_MAX_GLYPHS, FONT_MAX_DOTS).
inline bool font_fits(size_t count, int width, int height) {
  return count <= static_cast<size_t>(FONT_MAX_GLYPHS) && static_cast<long>(count) * width * height <= FONT_MAX_DOTS;
}
// The rows above the baseline: the font's own, or three quarters of the cell.
int font_ascent(const Font& font);
// Names every glyph's file: its first code point in upper-case hex (at least four digits), or
// by index ("G" and four hex digits) where it has none or another glyph took the name; in a
// PSF without a table every file is named by index alone.
void font_name_files(Font* font);
std::string font_hex(uint32_t value);  // upper case, at least four digits
// The facts file's text and its reading. Reading gives 1, or 0 with "line N: ..." in *error.
std::string font_facts_write(const Font& font);
int font_facts_read(const std::string& text, Font* font, std::string* error);

// Bytes of a font file to a Font and back. Readers refuse a cell larger than the limits and a
// font of more than FONT_MAX_GLYPHS glyphs; they give 1, or 0 with a one-line reason.
int font_bdf_read(const std::string& data, const ImageLimits& limits, Font* font, std::string* error);
int font_bdf_write(const Font& font, std::string* bytes, std::string* error);
int font_psf_read(const std::string& data, const ImageLimits& limits, Font* font, std::string* error);
// version 0 takes the font's own (PSF1 or PSF2), else PSF2; 1 or 2 asks for that one.
int font_psf_write(const Font& font, int version, std::string* bytes, std::string* error);
std::string font_cheader_write(const Font& font, const std::string& name);

// gzip data (it starts with 1F 8B) inflated in place, at most max bytes; other data is left.
int font_gunzip(std::string* data, size_t max, std::string* error);

// The directory of patterns. Writing puts one .VEK for each glyph and the facts file into dir,
// made when missing; an existing file is replaced only with force, and nothing is written when
// one would be refused. Reading builds the font from every .VEK in dir named by a code point (hex,
// or "G" and hex for a glyph without one) at the facts file's cell or at the cell given (width
// and height > 0). Both give 1, or 0 with *where (the path at fault) and *error.
int font_dir_write(const std::string& dir, const Font& font, bool force, std::string* where, std::string* error);
int font_dir_read(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* font,
                  std::string* where, std::string* error);
