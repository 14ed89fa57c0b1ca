#pragma once
// The facts file of a glyph directory, FONT.TXT: what the converter writes beside the pattern files
// when it takes a font apart (one .VEK a glyph), and what it reads to put them together again. The
// editor reads it too, to know that a pattern belongs to a font and what that font's cell, baseline
// and glyph order are. Only the facts are here: the glyphs' dots stay in their .VEK files.
//
// The file is text, one fact a line, "KEY VALUE"; empty lines and lines starting with "#" are
// passed over. In the order written:
//   format plain|bdf|psf1|psf2|hex   where the font came from (plain: patterns without a font file)
//   cell W H                         the cell every glyph has, in dots
//   baseline N                       rows of the cell above the baseline, when the font gives them
//   name TEXT                        the font's name
//   charset NAME [own-codes]         the charset a BDF names (registry-encoding); own-codes: no
//                                    Unicode table is known for it, and the codes are its own,
//                                    written C+XXXX in the glyph lines where others have U+XXXX
//   psf-mode N, psf-version N, psf-flags N, psf-table yes|no      the PSF header's own values
//   bdf-xoff N                       where the cell's left edge stands from a glyph's origin (for a
//                                    BDF, and any font whose cell starts elsewhere than there)
//   bdf-yoff N                       where its bottom stands, when the baseline is outside the cell
//   bdf-header LINE, property LINE   BDF header lines and properties, kept as the font had them
//   glyph FILE [U+XXXX ...] [U+XXXX+U+YYYY ...] [pad=HEX] [width=N] [bdf NAME|ENCODING|SWIDTH|DWIDTH[|BBX|SUM]]
//       one line a glyph, in the font's order: its pattern file without ".VEK", the code points it
//       stands for (the first names it), the sequences it also stands for ("U+0020+" is a sequence
//       of one), the PSF bits right of the cell in each row's last byte, the glyph's own width
//       (its advance) where it is not the cell's (a .hex font's glyphs of 8 in a cell of 16, a
//       glyph of a proportional font), and its BDF facts: the box it had, with the sum of the dots
//       it had it for (eight hex digits). A BDF glyph's advance is its DWIDTH.
// The general lines and the glyphs' are read here, the formats' own (psf-mode, psf-version,
// psf-flags, bdf-xoff, bdf-yoff, bdf-header, property) where the reader is given the converter's
// knowledge of them; the converter writes the whole file (converter/facts.h), the editor a glyph's
// line. Writing and reading give back the same text, byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pattern/codes.h"

enum FontKind { FONT_PLAIN, FONT_BDF, FONT_PSF1, FONT_PSF2, FONT_HEX };

constexpr int FONT_MAX_GLYPHS = 65536;
constexpr uint32_t FONT_MAX_CODE = CODE_MAX;
constexpr long FONT_BDF_NUMBER_MAX = 1000000;  // the largest width or offset a BDF may give
constexpr const char* FONT_FACTS_FILE = "FONT.TXT";
// A facts file of more than this is none the converter wrote (65,536 glyphs take a few MiB).
constexpr long FONT_FACTS_MAX = 16L << 20;

// What the facts say of one glyph.
struct FontFactsGlyph {
  std::string file;                          // its pattern file in the directory, without ".VEK"
  std::vector<uint32_t> codes;               // the code points it stands for, the first naming it
  std::vector<std::vector<uint32_t>> seqs;   // PSF: sequences of code points it also stands for
  bool has_code = false;                     // false: a glyph without a code point (codes empty)
  std::string bdf_name;                      // STARTCHAR, empty when not known
  std::string bdf_encoding;                  // ENCODING as the file gave it, empty when not known
  std::string bdf_swidth, bdf_dwidth;        // "480 0", empty when not known
  std::string bdf_bbx;                       // BBX as the file gave it ("5 7 1 0"), empty when not known
  uint32_t bdf_sum = 0;                      // with bdf_bbx: the sum of the dots it was given for, so
                                             // that an edited glyph gets the tight box of its dots
  std::vector<uint8_t> psf_pad;              // PSF: the bits right of the cell in each row's last
                                             // byte, kept so that the glyph data comes back the
                                             // same; empty when all are clear
  int width = -1;                            // the glyph's own width (width=N), -1: the font's
                                             // (its DWIDTH, else the cell's)
};

// What the facts say of the whole font.
struct FontHead {
  FontKind kind = FONT_PLAIN;
  int width = 0, height = 0;  // the cell
  int ascent = -1;            // rows above the baseline; -1 when not known
  int bdf_xoff = 0;           // where the cell's left edge stands from the glyph origin
  bool bdf_yoff_own = false;  // the baseline lies outside the cell (every glyph above or below it):
  int bdf_yoff = 0;           // where the cell's bottom then stands from it, which ascent cannot say
  std::string name;
  std::string charset;        // the charset a BDF names ("KOI8-R"), empty when it names none
  bool own_codes = false;     // the codes are the charset's own, no Unicode table being known for it
  std::vector<std::string> bdf_header;      // header lines kept as they were (COMMENT, SIZE, ...)
  std::vector<std::string> bdf_properties;  // the lines between STARTPROPERTIES and ENDPROPERTIES
  bool psf_table = true;                    // PSF: a Unicode table (without one, files by index)
  int psf_mode = 0;                         // PSF1: the mode byte
  uint32_t psf_version = 0, psf_flags = 0;  // PSF2: the header's version and flags
};

// The whole facts file.
struct FontFacts : FontHead {
  std::vector<FontFactsGlyph> glyphs;  // in the font's order
};

// The rows above the baseline: the font's own, or three quarters of the cell.
int font_ascent(const FontHead& font);

// How far a glyph advances the pen: its own width, else its BDF DWIDTH, else the cell's width.
int font_glyph_advance(const FontHead& font, const FontFactsGlyph& g);
// The glyph's advance set: a BDF glyph's DWIDTH (its SWIDTH then made from it), else its own width,
// which is written only where it is not the cell's.
void font_set_advance(const FontHead& font, FontFactsGlyph* g, int advance);

const char* font_kind_name(FontKind kind);  // as the format line names it: "plain", "bdf", ...
// text as a whole number from lo to hi into *v: 1, or 0 when it is none.
int font_facts_number(const std::string& text, long lo, long hi, long* v);
// The fault of text that goes into a font file as it stands, or nullptr: a control character
// (a line break among them) would end the line there or start another in the file written, and a
// NUL would end a number early.
const char* font_facts_text_fault(const std::string& text);

// Whole numbers apart by blanks, as a BDF line gives them: between min_count and max_count of them,
// the first within first_lo..first_hi and the others within BDF's own range.
bool font_facts_bdf_numbers(const std::string& text, int min_count, int max_count, long first_lo, long first_hi);

// A font format's own facts of the whole font, which only the converter reads and writes
// (converter/facts.h): the lines of its keys (FONT_FACTS_FORMAT_KEYS), and a check once every
// line is read. Without one the reader passes those lines over unread: the editor takes the
// general facts and the glyphs' lines.
constexpr const char* FONT_FACTS_FORMAT_KEYS[] = {"psf-mode", "psf-version", "psf-flags", "bdf-xoff",
                                                  "bdf-yoff", "bdf-header",  "property"};
struct FontFactsFormat {
  // A line whose key is no general one: 1 read into *f, 0 with *error, -1 no key of the format's.
  int (*line)(const std::string& key, const std::string& value, FontFacts* f, std::string* error);
  // Once all lines are read: 1, or 0 with *error and the glyph at fault in *glyph.
  int (*check)(const FontFacts& f, size_t* glyph, std::string* error);
};

// The words of a glyph line after its file: the code points from the from-th on, the sequences,
// the PSF pad bits and the glyph's width where it is not the cell's
// (" U+0391 U+0041+U+0301 pad=0102"); and one such word added to a glyph of the font (whose cell
// is 0 x 0 while not known), 1 or 0 with *error. The codes of a charset without a Unicode table
// are written "C+0041", not as code points. The BDF writer and reader use them too.
std::string font_facts_words(const FontFactsGlyph& g, size_t from, const FontHead& font);
int font_facts_word_read(const std::string& word, const FontHead& font, FontFactsGlyph* g, std::string* error);
// One glyph's line as the writer writes it, without its line end; and that line put in place of
// the glyph's own in a facts file's text, every other byte kept (0 when no line is the glyph's).
std::string font_facts_glyph_line(const FontFactsGlyph& g, const FontHead& font);
int font_facts_replace_glyph(std::string* text, const FontFactsGlyph& g, const FontHead& font);

// 1 read; 0 with "line N: ..." (or "no cell given") in *error, *facts untouched.
int font_facts_read(const std::string& text, FontFacts* facts, std::string* error,
                    const FontFactsFormat* format = nullptr);

// Whether the directory dir is a glyph directory: one that holds the converter's facts file.
enum FontFactsFound {
  FACTS_NONE,  // no FONT.TXT in it (or dir is no directory)
  FACTS_READ,  // FONT.TXT read into *facts
  FACTS_BAD,   // a FONT.TXT that cannot be read or is no facts file: *error says why
};
FontFactsFound font_facts_find(const std::string& dir, FontFacts* facts, std::string* error,
                               const FontFactsFormat* format = nullptr);
