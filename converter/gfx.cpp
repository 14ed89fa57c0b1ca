// A font as the C header of a GFXfont, the font the Adafruit GFX library draws with: one contiguous
// range of codes, each glyph the box of its dots packed bit after bit (the first dot the most
// significant bit, no padding at a row's end, each glyph from a new byte), its place from the
// cursor on the baseline and its advance in a GFXglyph, and the GFXfont that holds both.
// The library's structs are declared by the header under the library's own include guard, so that
// the header compiles alone and beside the library's gfxfont.h.
#include <algorithm>
#include <climits>

#include "converter/cheader.h"
#include "converter/formats.h"

namespace {

constexpr uint32_t GFX_LAST_CODE = 0xFFFF;  // first and last are 16 bits
constexpr size_t GFX_MAX_BITMAP = 0xFFFF;   // so is each glyph's offset into the bitmaps

const char gfx_structs[] =
    "#ifndef _GFXFONT_H_\n"
    "#define _GFXFONT_H_\n"
    "/* The structs as the library's gfxfont.h declares them, for a program without the library. */\n"
    "typedef struct {\n"
    "  uint16_t bitmapOffset;\n"
    "  uint8_t width;\n"
    "  uint8_t height;\n"
    "  uint8_t xAdvance;\n"
    "  int8_t xOffset;\n"
    "  int8_t yOffset;\n"
    "} GFXglyph;\n"
    "\n"
    "typedef struct {\n"
    "  uint8_t *bitmap;\n"
    "  GFXglyph *glyph;\n"
    "  uint16_t first;\n"
    "  uint16_t last;\n"
    "  uint8_t yAdvance;\n"
    "} GFXfont;\n"
    "#endif\n";

std::string gfx_code(uint32_t code) { return "U+" + font_hex(code); }

}  // namespace

int conv_gfx_write(const Font& font, const std::string& name, const CHeaderChoice& choice, std::string* bytes,
                   ConvError* error) {
  // The range: the one asked for, else from the least code point of the font to the greatest.
  uint32_t first = choice.first, last = choice.last;
  if (!choice.range) {
    first = UINT32_MAX, last = 0;
    for (const FontGlyph& g : font.glyphs)
      for (const uint32_t c : g.codes) first = std::min(first, c), last = std::max(last, c);
    if (first > last) return conv_fail(error, "no glyph has a code point, and a GFX font is a range of them");
  }
  if (last > GFX_LAST_CODE)
    return conv_fail(error, "a GFX font's codes end at U+FFFF, and the font's go to " + gfx_code(last) +
                                " (--range chooses the codes)");
  std::vector<const FontGlyph*> of(last - first + 1, nullptr);
  size_t found = 0;
  for (const FontGlyph& g : font.glyphs)
    for (const uint32_t c : g.codes)
      if (c >= first && c <= last && !of[c - first]) of[c - first] = &g, found++;
  if (found == 0) return conv_fail(error, "no glyph has its code point in " + gfx_code(first) + "-" + gfx_code(last));
  const bool yoff_own = font.kind == FONT_BDF && font.bdf_yoff_own;
  const int ascent = yoff_own ? font.height + font.bdf_yoff : font_ascent(font);

  std::string bitmaps, glyphs;
  size_t offset = 0, gaps = 0;
  for (uint32_t c = first; c <= last; c++) {
    const FontGlyph* g = of[c - first];
    if (!g) {
      gaps++;
      glyphs += "    {" + std::to_string(offset) + ", 0, 0, 0, 0, 0}, /* " + gfx_code(c) + ": none */\n";
      continue;
    }
    const ImageBox b = img_tight_box(g->img);
    const int advance = font_glyph_advance(font, *g);
    const int x_offset = b.width ? b.left + font.bdf_xoff : 0, y_offset = b.width ? b.top - ascent : 0;
    if (advance < 0 || advance > 255 || x_offset < -128 || x_offset > 127 || y_offset < -128 || y_offset > 127)
      return conv_fail(error, gfx_code(c) + ": its advance or place is more than a GFX glyph holds (an advance of 0 to "
                                            "255, a place of -128 to 127 dots)");
    std::string line;
    unsigned byte = 0;
    int bit = 0;
    size_t count = 0;
    for (int y = 0; y < b.height; y++)
      for (int x = 0; x < b.width; x++) {
        byte |= img_dot(g->img, b.left + x, b.top + y) << (7 - bit);
        if (++bit == 8) line += " " + cheader_hex(byte, 2) + ",", byte = 0, bit = 0, count++;
      }
    if (bit) line += " " + cheader_hex(byte, 2) + ",", count++;
    if (count) bitmaps += "    /* " + gfx_code(c) + " */" + line + "\n";
    glyphs += "    {" + std::to_string(offset) + ", " + std::to_string(b.width) + ", " + std::to_string(b.height) + ", " +
              std::to_string(advance) + ", " + std::to_string(x_offset) + ", " + std::to_string(y_offset) + "}, /* " +
              gfx_code(c) + " */\n";
    offset += count;
    if (offset > GFX_MAX_BITMAP)
      return conv_fail(error, "the glyphs' bitmaps take more than the 65535 bytes a GFX font's offsets reach "
                              "(--range chooses fewer codes)");
  }

  const std::string guard = cheader_guard(name);
  std::string out = "/* " + name + ": a GFXfont of " + std::to_string(found) + " glyphs, " + gfx_code(first) + " to " +
                    gfx_code(last) + ", of a cell of " + std::to_string(font.width) + " x " +
                    std::to_string(font.height) + " dots" +
                    (font.own_codes ? ", its codes " + font.charset + "'s own" : "") +
                    ", for the Adafruit GFX library\n   (setFont(&" + name + ")). Each glyph is the box of its dots, " +
                    "packed bit after bit from the top left,\n   the first dot the most significant bit, from a new byte; " +
                    "its offsets are from the cursor\n   on the baseline to the box's top left. " +
                    (gaps ? "The " + std::to_string(gaps) + " codes of the range without a glyph have an\n   empty one " +
                                "(no dots, advance 0)."
                          : std::string("Every code of the range has its glyph.")) +
                    " */\n";
  out += "#ifndef " + guard + "\n#define " + guard + "\n\n#include <stdint.h>\n";
  out += "#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#endif\n#ifndef PROGMEM\n#define PROGMEM\n#endif\n\n";
  out += gfx_structs;
  out += "\nconst uint8_t " + name + "Bitmaps[] PROGMEM = {\n" + (bitmaps.empty() ? "    0x00,\n" : bitmaps) + "};\n";
  out += "\nconst GFXglyph " + name + "Glyphs[] PROGMEM = {\n" + glyphs + "};\n";
  out += "\nconst GFXfont " + name + " PROGMEM = {(uint8_t *)" + name + "Bitmaps, (GFXglyph *)" + name + "Glyphs, " +
         cheader_hex(first, 4) + ", " + cheader_hex(last, 4) + ", " + std::to_string(font.height) + "};\n";
  out += "\n#endif\n";
  *bytes = std::move(out);
  return 1;
}
