#pragma once
// A whole font as the converter holds it between its files: one cell-sized image per glyph, in the
// font's own order, with the code points each glyph stands for and whatever else of the font file
// must survive a trip through a directory of patterns (kept in the directory's facts file,
// pattern/font_facts.h).
//   Taking apart: a font reader (BDF, PSF, .hex) fills a Font; font_dir_write puts one .VEK per glyph and
//   the facts into a directory. Putting together: font_dir_read builds a Font from the directory
//   and a font writer (BDF, PSF, C header) turns it into the file's bytes.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "converter/error.h"
#include "converter/image.h"
#include "converter/facts.h"

// The facts of each glyph (pattern/font_facts.h) and its dots.
struct FontGlyph : FontFactsGlyph {
  Image img;  // exactly the cell
};

// Where a reader hands each glyph on as soon as it is whole, so that a font of any size need not
// be held: taking a font apart writes each glyph's pattern at once. The reader has the font's
// cell, kind and charset in place before its first glyph. take gives 1, or 0 with *error (the
// reader then stops as on a fault of its own).
struct FontSink {
  int (*take)(void* ctx, const FontHead& head, FontGlyph&& glyph, ConvError* error);
  void* ctx;
};

struct Font : FontHead {
  std::vector<FontGlyph> glyphs;
  FontSink* sink = nullptr;  // set: the glyphs go there, and handed counts them
  size_t handed = 0;
  // Where only some of a font's glyphs are held (a sheet of a --range): the number and
  // fingerprint of all its glyphs' files, as a sheet records them (converter/sheet.h); else empty.
  std::string glyph_files;
};

// A reader's glyph, kept in font->glyphs or handed to its sink. 1, or 0 with *error.
int font_add(Font* font, FontGlyph&& glyph, ConvError* error);
// How many glyphs a reader has had so far, kept or handed.
inline size_t font_count(const Font& font) { return font.glyphs.size() + font.handed; }

// Names the glyphs one after another as the directory is written (font_dir_names), for a reader's
// glyphs as they come.
struct FontNamer {
  bool by_index = false;   // a PSF without a table: every glyph by its index
  std::vector<bool> taken;  // first code points that name a file already
  std::set<uint32_t> taken_beyond;  // those beyond the last code point, should a font have them
  uint32_t next = 0;       // the index of the next glyph
};
void font_namer_start(FontNamer* namer, const FontHead& head);
std::string font_namer_next(FontNamer* namer, const FontFactsGlyph& glyph);

// A directory of patterns written glyph by glyph as a reader hands them on (font_dir_write, with
// the same refusals and failures): begin, then font_dir_sink as the font's sink, then end with
// the font's head once reading is over (done false when it failed: nothing is written then).
struct FontDirStream;
FontDirStream* font_dir_begin(const std::string& dir, bool force);
FontSink font_dir_sink(FontDirStream* stream);
int font_dir_end(FontDirStream* stream, const FontHead& head, bool done, ConvError* error);

constexpr long FONT_MAX_DOTS = 64L << 20;  // all glyphs' dots together, held one byte each

// 1 when count glyphs of the cell may be held (FONT_MAX_GLYPHS, FONT_MAX_DOTS).
inline bool font_fits(size_t count, int width, int height) {
  return count <= static_cast<size_t>(FONT_MAX_GLYPHS) && static_cast<long>(count) * width * height <= FONT_MAX_DOTS;
}
// The facts of a font as its directory is written, every glyph's file named by font_dir_names;
// and a font of the facts, every glyph's dots still to be read.
FontFacts font_facts_of(const Font& font);
Font font_of_facts(FontFacts facts);

// Bytes of a font file to a Font and back. Readers refuse a cell larger than the limits and a
// font of more than FONT_MAX_GLYPHS glyphs; they give 1, or 0 with a one-line reason.
int font_bdf_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
int font_bdf_write(const Font& font, std::string* bytes, ConvError* error);
int font_psf_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
// version 0 takes the font's own (PSF1 or PSF2), else PSF2; 1 or 2 asks for that one.
int font_psf_write(const Font& font, int version, std::string* bytes, ConvError* error);
// Unifont's .hex; the cell is 8 x 16, or 16 x 16 where a glyph is that wide.
int font_unihex_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
// Writing says in *notice, when given, what a .hex cannot hold as the font has it (a code point
// that shares its glyph with others, a sequence), in one line; empty when it holds all.
int font_unihex_write(const Font& font, std::string* bytes, ConvError* error, std::string* notice = nullptr);

// PCF, the X server's compiled font (converter/pcf.h): read as the BDF of it would be; written as
// the tool bdftopcf makes it of the font's BDF.
int font_pcf_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
int font_pcf_write(const Font& font, std::string* bytes, ConvError* error);

// Windows raster fonts (fnt.cpp): FNT of version 2 or 3 read and written (version 3 unless the font
// was a version 2), FON read: its one FNT, or the one of a cell --size chooses, and written.
int font_fnt_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
// Writing says in *notice, when given, what a FNT cannot hold as the font has it (a glyph's
// aliases, its sequences, a glyph whose code another took first), in one line; empty when none.
int font_fnt_write(const Font& font, std::string* bytes, ConvError* error, std::string* notice = nullptr);
int font_fon_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
// A FON (the NE container of Windows) holding the FNTs given, in their order, with the directory
// of them Windows reads first; its module named after the first one's face.
int font_fon_write(const std::vector<std::string>& fnts, std::string* bytes, ConvError* error);
// The FNTs a FON holds, in its order (at least one). 1, or 0 with why there are none to be had.
int font_fon_fonts(const std::string& data, std::vector<std::string>* fnts, ConvError* error);
// A FON's font of the cell width x height (0 x 0: its only font); its fonts' cells named when none is.
int font_fon_read_size(const std::string& data, const ImageLimits& limits, int width, int height, Font* font,
                       ConvError* error);

// gzip data (it starts with 1F 8B) inflated in place, at most max bytes; other data is left.
int font_gunzip(std::string* data, size_t max, ConvError* error);

// The directory of patterns. Writing puts one .VEK for each glyph and the facts file into dir,
// made when missing and written whole; an existing dir is replaced only with force and only when
// it is a glyph directory (its facts file and the pattern files that names, nothing else), and
// nothing is written when it would be refused. Reading builds the font from every .VEK in dir named by a code point (hex,
// or "G" and hex for a glyph without one) at the facts file's cell or at the cell given (width
// and height > 0). Both give 1, or 0 with the path at fault in error->where and why.
int font_dir_write(const std::string& dir, const Font& font, bool force, ConvError* error);
// The name of every glyph's pattern file (without ".VEK") as the directory is written: its first
// code point in upper-case hex (at least four digits), or by index ("G" and four hex digits) where
// it has none or another glyph took the name; in a PSF without a table by index alone.
// The name a font takes from the directory or file it comes from when it has none of its own: the
// last part of path, control characters made "_" (it stands on a line of its own).
std::string font_name_of_path(const char* path);
std::vector<std::string> font_dir_names(const Font& font);
int font_dir_read(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* font,
                  ConvError* error);
// What font_dir_read builds but the glyphs' dots (every image empty), without reading a pattern.
int font_dir_scan(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* font,
                  ConvError* error);
