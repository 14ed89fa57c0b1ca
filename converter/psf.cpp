// PSF, the Linux console's fonts, both versions:
//   PSF1: 36 04, mode (1: 512 glyphs, 2: a Unicode table, 4: with sequences), height; glyphs
//         8 dots wide; the table in 16-bit little-endian values, FFFE before each sequence and
//         FFFF at the end of each glyph's entry.
//   PSF2: 72 B5 4A 86, then 32-bit little-endian version, header size, flags (1: a Unicode
//         table), glyph count, bytes a glyph, height, width; the table in UTF-8, FE before each
//         sequence and FF at the end of each glyph's entry.
// Rows are packed 8 dots a byte, the leftmost dot in the most significant bit. Anything after the
// table is not kept.
#include <cstdio>

#include "converter/font.h"
#include "pattern/codes.h"

namespace {

// The table's two marks, apart from every code point.
constexpr uint32_t PSF_END = 0xFFFFFFFF;  // ends a glyph's entry
constexpr uint32_t PSF_SEQ = 0xFFFFFFFE;  // starts a sequence

// Least significant byte first; the caller must have checked that four bytes from at exist. The
// top byte is widened to uint32_t before its shift, since as an int a value of 0x80 or more would
// be shifted into the sign bit.
uint32_t psf_u32(const std::string& d, size_t at) {
  return static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8 | static_cast<uint8_t>(d[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}

// Least significant byte first, so 0x864AB572 goes out as 72 B5 4A 86, the magic bytes of PSF2.
void psf_put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; i++) *out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// The table from pos to the end: one entry for each glyph.
int psf_read_table(const std::string& d, size_t pos, bool psf2, Font* font, ConvError* error) {
  const size_t end = d.size();
  for (FontGlyph& g : font->glyphs) {
    std::vector<uint32_t>* into = &g.codes;
    for (;;) {
      uint32_t v;
      if (psf2) {
        if (pos >= end) break;
        const uint8_t c = d[pos];
        if (c == 0xFF || c == 0xFE) {
          pos++;
          v = c == 0xFF ? PSF_END : PSF_SEQ;
        } else if (!utf8_get(d, &pos, end, &v)) {
          error->what = "bad Unicode table: a value that is not UTF-8";
          return 0;
        }
      } else {
        if (pos + 2 > end) break;
        v = static_cast<uint8_t>(d[pos]) | static_cast<uint8_t>(d[pos + 1]) << 8;
        pos += 2;
        if (v == 0xFFFF) v = PSF_END;
        if (v == 0xFFFE) v = PSF_SEQ;
      }
      if (v == PSF_END) {
        into = nullptr;
        break;
      }
      if (v == PSF_SEQ) {
        g.seqs.emplace_back();
        into = &g.seqs.back();
        continue;
      }
      into->push_back(v);
    }
    if (into) {
      error->what = "bad Unicode table: it ends early";
      return 0;
    }
    for (const auto& s : g.seqs)
      if (s.empty()) {
        error->what = "bad Unicode table: an empty sequence";
        return 0;
      }
    g.has_code = !g.codes.empty();
  }
  return 1;
}

}  // namespace

// Works on a local font and moves it to *font as the last step, so a failure leaves the caller's
// font as it was. The sizes are checked in order, each check relying on the ones before: header,
// cell limits, glyph count, then the length of the data.
int font_psf_read(const std::string& d, const ImageLimits& limits, Font* font, ConvError* error) {
  Font f;
  size_t start;
  uint32_t count, charsize;
  if (d.size() >= 4 && static_cast<uint8_t>(d[0]) == 0x36 && static_cast<uint8_t>(d[1]) == 0x04) {
    f.kind = FONT_PSF1;
    f.psf_mode = static_cast<uint8_t>(d[2]);
    f.width = 8;
    f.height = static_cast<uint8_t>(d[3]);
    // Either bit, 2 or 4, means that a table follows the glyphs.
    f.psf_table = (f.psf_mode & 0x06) != 0;
    count = f.psf_mode & 1 ? 512 : 256;
    charsize = f.height;
    start = 4;
  } else if (d.size() >= 32 && psf_u32(d, 0) == 0x864AB572) {
    f.kind = FONT_PSF2;
    f.psf_version = psf_u32(d, 4);
    // Glyphs start where the header says it ends, so a header longer than 32 bytes is stepped
    // over.
    start = psf_u32(d, 8);
    f.psf_flags = psf_u32(d, 12);
    f.psf_table = (f.psf_flags & 1) != 0;
    count = psf_u32(d, 16);
    charsize = psf_u32(d, 20);
    const uint32_t height = psf_u32(d, 24), width = psf_u32(d, 28);
    // The two limits of 4096 come before the product, which then is at most 4096 * 512 and cannot
    // overflow. Agreement with charsize also makes charsize non-zero here.
    if (start < 32 || width == 0 || height == 0 || width > 4096 || height > 4096 ||
        charsize != height * ((width + 7) / 8)) {
      error->what = "bad PSF header: sizes that do not agree";
      return 0;
    }
    f.width = static_cast<int>(width);
    f.height = static_cast<int>(height);
  } else {
    error->what = "not a PSF font";
    return 0;
  }
  // Height 0 would make charsize 0 for PSF1, and the length check below divides by it.
  if (f.height == 0) {
    error->what = "bad PSF header: height 0";
    return 0;
  }
  char text[160];
  if (f.width > limits.width || f.height > limits.height) {
    std::snprintf(text, sizeof text, "its cell of %d x %d dots is larger than the largest pattern, %d x %d", f.width,
                  f.height, limits.width, limits.height);
    error->what = text;
    return 0;
  }
  if (count == 0 || !font_fits(count, f.width, f.height)) {
    std::snprintf(text, sizeof text, "bad PSF header: %u glyphs (1 to %d can be taken)", count, FONT_MAX_GLYPHS);
    error->what = text;
    return 0;
  }
  // Dividing the remaining length avoids a product of count and charsize that could overflow. The
  // test of start comes first because the unsigned subtraction would wrap.
  if (start > d.size() || (d.size() - start) / charsize < count) {
    error->what = "glyph data ends early";
    return 0;
  }
  const int row_bytes = (f.width + 7) / 8;
  f.glyphs.resize(count);
  for (uint32_t i = 0; i < count; i++) {
    FontGlyph& g = f.glyphs[i];
    img_init(&g.img, f.width, f.height);
    const size_t at = start + static_cast<size_t>(i) * charsize;
    for (int y = 0; y < f.height; y++)
      for (int x = 0; x < f.width; x++)
        img_set(&g.img, x, y, static_cast<uint8_t>(d[at + y * row_bytes + x / 8]) >> (7 - x % 8) & 1);
    // The unused low bits of a row's last byte: width 12 gives 0x0F, width 8 gives 0.
    const uint8_t pad_mask = static_cast<uint8_t>(0xFF >> (f.width % 8 ? f.width % 8 : 8));
    bool padded = false;
    // Bits beyond the width are no dots, but they are kept so that writing can put them back.
    // psf_pad stays empty when all are zero, else it has one byte for each row.
    std::vector<uint8_t> pad(f.height);
    for (int y = 0; y < f.height; y++) {
      pad[y] = static_cast<uint8_t>(d[at + y * row_bytes + row_bytes - 1]) & pad_mask;
      padded = padded || pad[y];
    }
    if (padded) g.psf_pad = std::move(pad);
  }
  if (f.psf_table && !psf_read_table(d, start + static_cast<size_t>(count) * charsize, f.kind == FONT_PSF2, &f, error))
    return 0;
  *font = std::move(f);
  return 1;
}

namespace {

// One width for every glyph: a glyph of another is refused, never made the cell's width.
int psf_check_widths(const Font& font, ConvError* error) {
  char text[160];
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const int advance = font_glyph_advance(font, font.glyphs[i]);
    if (advance == font.width) continue;
    std::snprintf(text, sizeof text, "glyph %s is %d dots wide, not the cell's %d: every glyph of a PSF font has the cell's width",
                  font_dir_names(font)[i].c_str(), advance, font.width);
    error->what = text;
    return 0;
  }
  return 1;
}

// PSF1's four bytes, after what it cannot hold is refused: 8 dots wide, 256 or 512 glyphs, code
// points of 16 bits. *slots becomes the glyphs it holds, the unused ones blank.
int psf1_put_header(const Font& font, bool table, std::string* out, size_t* slots, ConvError* error) {
  const size_t count = font.glyphs.size();
  if (font.width != 8 || count > 512) {
    char text[160];
    std::snprintf(text, sizeof text, "PSF1 holds at most 512 glyphs 8 dots wide, not %zu of %d", count, font.width);
    error->what = text;
    return 0;
  }
  for (const FontGlyph& g : font.glyphs) {
    for (uint32_t c : g.codes)
      if (c > 0xFFFD) {
        error->what = "PSF1 cannot hold code point " + font_hex(c);
        return 0;
      }
    for (const auto& s : g.seqs)
      for (uint32_t c : s)
        if (c > 0xFFFD) {
          error->what = "PSF1 cannot hold code point " + font_hex(c);
          return 0;
        }
  }
  *slots = count > 256 ? 512 : 256;
  int mode = font.kind == FONT_PSF1 ? font.psf_mode : 0;
  mode = (mode & ~0x03) | (*slots == 512 ? 1 : 0) | (table ? 2 : 0);
  for (const FontGlyph& g : font.glyphs)
    if (!g.seqs.empty()) mode |= 4;
  if (!table) mode &= ~0x04;
  *out += '\x36';
  *out += '\x04';
  *out += static_cast<char>(mode);
  *out += static_cast<char>(font.height);
  return 1;
}

// PSF2's 32-byte header; a PSF2 font keeps its version and flags other than the table's.
void psf2_put_header(const Font& font, bool table, std::string* out) {
  const int row_bytes = (font.width + 7) / 8;
  psf_put32(out, 0x864AB572);
  psf_put32(out, font.kind == FONT_PSF2 ? font.psf_version : 0);
  psf_put32(out, 32);
  const uint32_t flags = font.kind == FONT_PSF2 ? font.psf_flags : 0;
  psf_put32(out, (flags & ~1u) | (table ? 1 : 0));
  psf_put32(out, static_cast<uint32_t>(font.glyphs.size()));
  psf_put32(out, static_cast<uint32_t>(row_bytes * font.height));
  psf_put32(out, static_cast<uint32_t>(font.height));
  psf_put32(out, static_cast<uint32_t>(font.width));
}

// Each slot's rows, the bits past the width as the font had them; slots past the glyphs blank.
void psf_put_bitmaps(const Font& font, size_t slots, std::string* out) {
  const size_t count = font.glyphs.size();
  const int row_bytes = (font.width + 7) / 8;
  for (size_t i = 0; i < slots; i++) {
    for (int y = 0; y < font.height; y++)
      for (int b = 0; b < row_bytes; b++) {
        unsigned byte = 0;
        if (i < count) {
          const FontGlyph& g = font.glyphs[i];
          for (int x = b * 8; x < b * 8 + 8 && x < font.width; x++) byte |= img_dot(g.img, x, y) << (7 - x % 8);
          if (b == row_bytes - 1 && g.psf_pad.size() == static_cast<size_t>(font.height))
            byte |= g.psf_pad[y] & (0xFF >> (font.width % 8 ? font.width % 8 : 8));
        }
        *out += static_cast<char>(byte);
      }
  }
}

// One entry of the Unicode table: PSF1 in 16-bit words (FFFFh ends a glyph's, FFFEh starts a
// sequence), PSF2 in UTF-8 (FFh and FEh).
void psf_put_entry(int version, uint32_t v, std::string* out) {
  if (version == 1) {
    if (v == PSF_END) v = 0xFFFF;
    if (v == PSF_SEQ) v = 0xFFFE;
    *out += static_cast<char>(v & 0xFF);
    *out += static_cast<char>(v >> 8);
  } else if (v == PSF_END || v == PSF_SEQ) {
    *out += static_cast<char>(v == PSF_END ? 0xFF : 0xFE);
  } else {
    utf8_put(v, out);
  }
}

// Each slot's code points, then its sequences, then its end.
void psf_put_table(const Font& font, int version, size_t slots, std::string* out) {
  for (size_t i = 0; i < slots; i++) {
    if (i < font.glyphs.size()) {
      for (uint32_t c : font.glyphs[i].codes) psf_put_entry(version, c, out);
      for (const auto& s : font.glyphs[i].seqs) {
        psf_put_entry(version, PSF_SEQ, out);
        for (uint32_t c : s) psf_put_entry(version, c, out);
      }
    }
    psf_put_entry(version, PSF_END, out);
  }
}

}  // namespace

int font_psf_write(const Font& font, int version, std::string* out, ConvError* error) {
  if (version == 0) version = font.kind == FONT_PSF1 ? 1 : 2;
  const bool table = font.kind == FONT_PSF1 || font.kind == FONT_PSF2 ? font.psf_table : true;
  if (font.glyphs.empty()) {
    error->what = "no glyphs to write";
    return 0;
  }
  if (font.own_codes && table)
    return conv_fail(error, "its codes are " + font.charset +
                                "'s own, with no Unicode table known for them, and a PSF's table holds Unicode");
  if (!psf_check_widths(font, error)) return 0;
  size_t slots = font.glyphs.size();
  out->clear();
  if (version == 1) {
    if (!psf1_put_header(font, table, out, &slots, error)) return 0;
  } else {
    psf2_put_header(font, table, out);
  }
  psf_put_bitmaps(font, slots, out);
  if (table) psf_put_table(font, version, slots, out);
  return 1;
}
