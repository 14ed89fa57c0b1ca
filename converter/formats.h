#pragma once
// The converter's file formats. Readers take the whole file's bytes, check every size and length
// against the data they were given, and return 1 with the image or 0 with a one-line reason in
// error->what (no file name: the caller knows it). Writers return the file's bytes, or 0 and why.
//   PBM  plain (P1) and raw (P4) on reading; raw P4 on writing, or plain P1 on request.
//   XBM  the X bitmap C text, 8-bit values, least significant bit leftmost.
//   PNG  any PNG on reading (a dot is set where the luminance is below half, transparency counts
//        as white); 1-bit greyscale on writing.
//   .h   output only: a C array of rows packed 8 dots a byte, most significant bit leftmost.
//   .VEK the editor's own pattern files, read and written by the editor's own reader and writer.
//   .bdf, .pcf, .psf, .hex  whole fonts only (font.h), read also through gzip; .h writes a whole font
//        too, and .png a font's sheet (sheet.h).
//   .otb, .ttf  whole fonts as OpenType bitmaps and TrueType outlines (sfnt.h).
#include <string>

#include "converter/cheader_choice.h"
#include "converter/font.h"
#include "converter/image.h"
#include "converter/sheet.h"
#include "pattern/pattern_file.h"

// What a writer is told besides the image.
struct ConvWriteOptions {
  const char* out;  // the path given for OUT, for the names written into the file
  bool plain;       // --plain
  int psf_version;  // --psf1 1, --psf2 2, else 0
  SheetChoice sheet;  // --scale, --range
  CHeaderChoice cheader;  // --layout, --progmem, --tight, --range
  bool strike;            // --strike: a TrueType font with its bitmaps too
  std::string* notice = nullptr;  // where a writer says, in one line, what the format could not hold
};

// One row per format, read from the file's bytes and written as bytes; a column left empty means
// it cannot be.
struct ConvFormat {
  const char* extension;  // lower case, without the dot
  int (*read_bytes)(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error);
  int (*write_bytes)(const Image& img, const ConvWriteOptions& opt, std::string* bytes, ConvError* error);
  // Whole fonts: from the file's bytes (gzip already inflated), and to them.
  int (*read_font)(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
  int (*write_font)(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error);
  const char* usage;  // its line in the usage text
};

extern const ConvFormat conv_formats[];
extern const int conv_format_count;

// The row for a path's extension, in any letter case; nullptr when there is none. A font that is
// read may have ".gz" after its extension.
const ConvFormat* conv_format_of(const char* path);
// The extensions of the rows that can be read (or written), as the usage text lists them:
// ".vek, .pbm or .png".
std::string conv_format_list(bool writable);

int conv_pbm_read(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error);
std::string conv_pbm_write(const Image& img, int plain);

int conv_xbm_read(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error);
std::string conv_xbm_write(const Image& img, const std::string& name);

int conv_png_read(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error);
int conv_png_write(const Image& img, std::string* out);  // 1 done, 0 libpng failed

std::string conv_cheader_write(const Image& img, const std::string& name);
std::string conv_cheader_font_write(const Font& font, const std::string& name, const CHeaderChoice& choice);
// The font as the Adafruit GFX library's GFXfont: name the font, nameBitmaps and nameGlyphs its
// arrays; the codes of --range, else the font's least to its greatest. 0 and why for codes beyond
// U+FFFF, bitmaps beyond 65535 bytes, or a glyph's advance or place beyond what GFXglyph holds.
int conv_gfx_write(const Font& font, const std::string& name, const CHeaderChoice& choice, std::string* bytes,
                   ConvError* error);
// The layout of a name ("rows", "rows-lsb", "pages", "packed", "gfx"); 0 when there is none of that name.
int conv_cheader_layout(const std::string& name, CHeaderLayout* layout);
// A C identifier made from a path's base name without its extension: every character that may
// not stand in an identifier becomes "_", a leading digit gets a "_" in front, and a name that
// may be taken already (a keyword of C or C++, a name of <stdint.h> or <avr/pgmspace.h>, a
// predefined macro, one beginning with "_" and a capital or "__", main) a "_" after it.
std::string conv_identifier(const char* path);

// The .VEK files through the editor's own reader and writer, with the characters of --on and
// --off. Reading refuses a pattern larger than the limits and says where an illegal character
// stands: from the file's bytes, or from the file at path. The characters are the default ones
// until conv_vek_set_chars gives others.
void conv_vek_set_chars(PatternChars chars);
int conv_vek_read_bytes(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error);
int conv_vek_read(const char* path, const ImageLimits& limits, Image* img, ConvError* error);
// Writes the image as the editor's Save would, at the smallest size that covers it, with
// header_name in the header. 1 written; 0 and *error for an image larger than a pattern.
int conv_vek_write(const Image& img, const char* header_name, std::string* bytes, ConvError* error);
// The name as the editor's Save holds it: upper case, at most PATTERN_NAME_MAX characters (a
// longer path is represented by its last element, file_last_element's).
std::string conv_vek_header_name(const char* path);
