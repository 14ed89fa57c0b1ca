#pragma once
// What the OpenType and TrueType writers share: the font's sizes in dots and font units, each
// glyph's box and advance, the tables both files hold, the strike, and the file made of tables.
// All numbers in the files are big-endian.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/font.h"

// One glyph as the files place it: its box in the cell (empty for a glyph without dots) and its
// advance, both in dots. Glyph 0, the .notdef, has the cell as its box and no dots.
struct SfntGlyph {
  ImageBox box;
  int advance;
};

struct SfntFont {
  int ppem;             // the pixel size
  int unit;             // font units a dot; units per em = unit x ppem
  int ascent, descent;  // dots of the cell above and below the baseline
  int xoff;             // where the cell's left edge stands from the glyph origin
  std::vector<SfntGlyph> glyphs;  // glyph 0 first, then the font's
  std::string family, style;      // the name table's
  int weight;                     // 400 or 700
  bool italic;
};

// The sizes and names of the font, each glyph's box and advance; 1, or 0 with why it cannot be
// held (strike: within what a strike's byte-sized metrics hold).
int sfnt_prepare(const Font& font, bool strike, SfntFont* s, ConvError* error);

// What the cmap cannot hold as the font has it, in one line; empty when it holds all.
std::string sfnt_notice(const Font& font);

// What only a file with outlines has to say in the tables both hold.
struct SfntOutlines {
  int max_points, max_contours;  // maxp: the most of any glyph
  bool long_offsets;             // loca of 32-bit offsets, else 16-bit ones halved
};

struct SfntTable {
  const char* tag;  // four characters
  std::string data;
};

// head, hhea, hmtx, maxp, cmap, name, OS/2 and post; outlines nullptr for a font of bitmaps alone.
void sfnt_common_tables(const Font& font, const SfntFont& s, const SfntOutlines* outlines,
                        std::vector<SfntTable>* tables);
// EBDT and EBLC: one strike of one bit a dot at the pixel size.
void sfnt_strike_tables(const Font& font, const SfntFont& s, std::vector<SfntTable>* tables);
// The file: the table directory, the tables in the order of their tags, each 4-byte aligned, their
// checksums and the head's checksum adjustment.
std::string sfnt_assemble(std::vector<SfntTable> tables);

// Big-endian numbers appended to, and read from, bytes (reading assumes the bytes are there).
void sfnt_u8(std::string* out, unsigned v);
void sfnt_u16(std::string* out, unsigned v);
void sfnt_u32(std::string* out, uint32_t v);
inline unsigned sfnt_get16(const std::string& d, size_t at) {
  return static_cast<unsigned>(static_cast<uint8_t>(d[at]) << 8 | static_cast<uint8_t>(d[at + 1]));
}
inline uint32_t sfnt_get32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(sfnt_get16(d, at)) << 16 | sfnt_get16(d, at + 2);
}
