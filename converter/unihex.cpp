// Unifont's .hex: one line a glyph, its code point in hex, a colon, and its rows from the top in
// hex, 32 digits for a glyph 8 dots wide or 64 for one 16 wide, always 16 rows, the leftmost dot
// in the most significant bit. The reader keeps each glyph's width, so that a narrow glyph in a
// font of wide cells is written narrow again; a glyph drawn beyond its width is written wide. It
// takes lines ended by CR LF and a last line without its end, as editors and printf leave them;
// the writer ends every line with LF alone. A line stands for one code point: a glyph of several
// is written once for each, and sequences cannot be written at all (the writer says so).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "converter/font.h"

namespace {

constexpr int HEX_HEIGHT = 16;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int hex_fail(int line, const std::string& what, ConvError* error) {
  return conv_fail(error, "line " + std::to_string(line) + ": " + what);
}

// One line: the code point, and the glyph's dots set into img, 16 x 16 and clear; *width 8 or 16.
int hex_line(const std::string& d, size_t at, size_t end, int line, uint32_t* code, int* width, Image* img,
             ConvError* error) {
  size_t colon = at;
  while (colon < end && d[colon] != ':') colon++;
  if (colon == end) return hex_fail(line, "no colon after the code point", error);
  if (colon == at || colon - at > 6) return hex_fail(line, "a code point of 1 to 6 hex digits comes first", error);
  uint32_t value = 0;
  for (size_t i = at; i < colon; i++) {
    const int v = hex_digit(d[i]);
    if (v < 0) return hex_fail(line, "a code point of 1 to 6 hex digits comes first", error);
    value = value << 4 | static_cast<uint32_t>(v);
  }
  if (value > FONT_MAX_CODE) return hex_fail(line, "a code point beyond U+10FFFF", error);
  const size_t digits = end - colon - 1;
  if (digits != 32 && digits != 64)
    return hex_fail(line, "a glyph of " + std::to_string(digits) + " hex digits (32 or 64 are a glyph)", error);
  *width = digits == 32 ? 8 : 16;
  const int row_digits = *width / 4;
  for (int y = 0; y < HEX_HEIGHT; y++)
    for (int k = 0; k < row_digits; k++) {
      const int v = hex_digit(d[colon + 1 + y * row_digits + k]);
      if (v < 0) return hex_fail(line, "a glyph's dots are hex digits", error);
      for (int b = 0; b < 4; b++) img->dots[y * 16 + k * 4 + b] = v >> (3 - b) & 1;
    }
  *code = value;
  return 1;
}

// The width a glyph is written at: its own (8 or 16), or 16 where dots lie beyond it.
int hex_width_of(const FontGlyph& g, int own) {
  for (int y = 0; y < g.img.height; y++)
    for (int x = own; x < g.img.width; x++)
      if (img_dot(g.img, x, y)) return 16;
  return own;
}

// The cell's width before the glyphs are read, so that each glyph can be handed on in its cell at
// once: 16 where a line holds a glyph of 64 digits, else 8.
int hex_cell_width(const std::string& d) {
  for (size_t at = 0; at < d.size();) {
    size_t end = d.find('\n', at);
    if (end == std::string::npos) end = d.size();
    const size_t colon = d.find(':', at);
    if (colon < end) {
      size_t digits = 0;
      for (size_t i = colon + 1; i < end; i++) digits += hex_digit(d[i]) >= 0;
      if (digits > 32) return 16;
    }
    at = end + 1;
  }
  return 8;
}

}  // namespace

int font_unihex_read(const std::string& d, const ImageLimits& limits, Font* font, ConvError* error) {
  Font f;
  f.sink = font->sink;
  f.kind = FONT_HEX;
  f.width = hex_cell_width(d);
  f.height = HEX_HEIGHT;
  std::vector<bool> seen(FONT_MAX_CODE + 1);
  if (!f.sink) f.glyphs.reserve(std::min<size_t>(std::count(d.begin(), d.end(), '\n'), FONT_MAX_GLYPHS));
  int line = 0;
  for (size_t at = 0; at < d.size();) {
    line++;
    size_t next = d.find('\n', at);
    if (next == std::string::npos) next = d.size();
    const size_t end = next > at && d[next - 1] == '\r' ? next - 1 : next;
    if (font_count(f) >= static_cast<size_t>(FONT_MAX_GLYPHS)) return hex_fail(line, "more glyphs than can be taken", error);
    FontGlyph g;
    img_init(&g.img, 16, HEX_HEIGHT);
    uint32_t code = 0;
    if (!hex_line(d, at, end, line, &code, &g.width, &g.img, error)) return 0;
    if (seen[code]) return hex_fail(line, "a second glyph for U+" + font_hex(code), error);
    seen[code] = true;
    g.codes = {code};
    g.has_code = true;
    // A font of narrow glyphs alone has the narrow cell.
    if (f.width == 8) img_fit(g.img, 8, HEX_HEIGHT, &g.img, error);
    if (!font_add(&f, std::move(g), error)) return 0;
    at = next + 1;
  }
  if (font_count(f) == 0) return conv_fail(error, "no glyphs in it");
  if (f.width > limits.width || f.height > limits.height) {
    char text[128];
    std::snprintf(text, sizeof text, "its cell of %d x %d dots is larger than the largest pattern, %d x %d", f.width,
                  f.height, limits.width, limits.height);
    return conv_fail(error, text);
  }
  *font = std::move(f);
  return 1;
}

int font_unihex_write(const Font& font, std::string* bytes, ConvError* error, std::string* notice) {
  if (font.height != HEX_HEIGHT || font.width > 16)
    return conv_fail(error, "a .hex font has cells of 8 x 16 or 16 x 16 dots, this one's are " + std::to_string(font.width) +
             " x " + std::to_string(font.height));
  static const char digits[] = "0123456789ABCDEF";
  std::vector<bool> written(FONT_MAX_CODE + 1);
  std::string out;
  out.reserve(font.glyphs.size() * 70);
  size_t aliases = 0, sequences = 0, taken = 0;  // what the file cannot hold as the font has it
  for (const FontGlyph& g : font.glyphs) {
    if (!g.has_code) {
      return conv_fail(error, "glyph " + font_dir_names(font)[&g - font.glyphs.data()] +
                                  " has no code point, which every glyph of a .hex font has");
    }
    // The two widths of the format, and no other: a glyph of another is refused, never evened out.
    const int advance = g.width < 0 && g.bdf_dwidth.empty() ? (font.width <= 8 ? 8 : 16) : font_glyph_advance(font, g);
    if (advance != 8 && advance != 16)
      return conv_fail(error, "glyph " + font_dir_names(font)[&g - font.glyphs.data()] + " is " + std::to_string(advance) +
                                  " dots wide: a .hex glyph is 8 or 16 dots wide");
    const int width = hex_width_of(g, advance);
    sequences += g.seqs.size();
    for (uint32_t code : g.codes) {
      if (written[code]) {
        taken++;
        continue;
      }
      if (code != g.codes[0]) aliases++;
      written[code] = true;
      out += font_hex(code);
      out += ':';
      for (int y = 0; y < HEX_HEIGHT; y++)
        for (int k = 0; k < width / 4; k++) {
          int v = 0;
          for (int b = 0; b < 4; b++) {
            const int x = k * 4 + b;
            v = v << 1 | (x < g.img.width && img_dot(g.img, x, y));
          }
          out += digits[v];
        }
      out += '\n';
    }
  }
  if (notice) {
    std::string said;
    auto add = [&](size_t n, const char* one, const char* many) {
      if (n) said += (said.empty() ? "" : ", ") + std::to_string(n) + (n == 1 ? one : many);
    };
    add(aliases, " alias dropped", " aliases dropped");
    add(sequences, " sequence left out", " sequences left out");
    add(taken, " code point of two glyphs written for the first alone", " code points of two glyphs written for the first alone");
    *notice = said.empty() ? "" : said + " (a .hex has a glyph of its own for each code point)";
  }
  *bytes = std::move(out);
  return 1;
}
