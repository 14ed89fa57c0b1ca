// A whole font's C header, for programs and display drivers that draw its glyphs: every glyph's
// bytes one after another in the layout chosen, with a table of the code points in rising order
// and the glyph of each. The layouts:
//   rows      a row a whole number of bytes from the top, the leftmost dot the most significant bit
//   rows-lsb  the same with the leftmost dot the least significant bit
//   pages     columns of 8 rows a byte from the left, the top dot the least significant bit, page
//             after page from the top (as monochrome OLED and LCD controllers take them)
//   packed    the dots row after row without padding, 8 a byte, the first the most significant bit
// Each glyph is its whole cell, or with "tight" the box of its dots, its place in the cell and its
// advance in a table. Data is uint8_t, code points uint32_t; with "progmem" the arrays are marked
// PROGMEM for the program memory of AVR chips (and the mark is empty elsewhere).
#include <algorithm>
#include <cstdlib>

#include "converter/cheader.h"
#include "converter/formats.h"

namespace {

const char* const cheader_layout_names[] = {"rows", "rows-lsb", "pages", "packed", "gfx"};


// The box's dots as the layout packs them.
std::vector<uint8_t> cheader_pack(const Image& img, const ImageBox& b, CHeaderLayout layout) {
  std::vector<uint8_t> out;
  auto dot = [&](int x, int y) { return img_dot(img, b.left + x, b.top + y); };
  if (layout == CHEADER_PAGES) {
    for (int page = 0; page * 8 < b.height; page++)
      for (int x = 0; x < b.width; x++) {
        unsigned byte = 0;
        for (int r = 0; r < 8 && page * 8 + r < b.height; r++) byte |= dot(x, page * 8 + r) << r;
        out.push_back(static_cast<uint8_t>(byte));
      }
  } else if (layout == CHEADER_PACKED) {
    out.assign((static_cast<size_t>(b.width) * b.height + 7) / 8, 0);
    for (int i = 0; i < b.width * b.height; i++)
      if (dot(i % b.width, i / b.width)) out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  } else {
    for (int y = 0; y < b.height; y++)
      for (int x = 0; x < b.width; x += 8) {
        unsigned byte = 0;
        for (int k = 0; k < 8 && x + k < b.width; k++) byte |= dot(x + k, y) << (layout == CHEADER_ROWS ? 7 - k : k);
        out.push_back(static_cast<uint8_t>(byte));
      }
  }
  return out;
}

// The bytes of a box of width x height dots in the layout.
size_t cheader_size(int width, int height, CHeaderLayout layout) {
  if (layout == CHEADER_PAGES) return static_cast<size_t>(width) * ((height + 7) / 8);
  if (layout == CHEADER_PACKED) return (static_cast<size_t>(width) * height + 7) / 8;
  return static_cast<size_t>((width + 7) / 8) * height;
}

bool cheader_in_range(uint32_t code, const CHeaderChoice& choice) {
  return !choice.range || (code >= choice.first && code <= choice.last);
}

// How a layout's bytes are read, for the header's opening comment.
const char* cheader_layout_text(CHeaderLayout layout) {
  switch (layout) {
    case CHEADER_ROWS_LSB: return "rows from the top, each a whole number of bytes, the leftmost dot the least significant bit";
    case CHEADER_PAGES:
      return "pages of 8 rows from the top, in each a byte a column from the left, the top dot the least significant bit";
    case CHEADER_PACKED: return "the dots row after row without padding, 8 a byte, the first the most significant bit";
    default: return "rows from the top, each a whole number of bytes, the leftmost dot the most significant bit";
  }
}

}  // namespace

int conv_cheader_layout(const std::string& name, CHeaderLayout* layout) {
  for (int i = 0; i < 5; i++)
    if (name == cheader_layout_names[i]) {
      *layout = static_cast<CHeaderLayout>(i);
      return 1;
    }
  return 0;
}

std::string conv_cheader_font_write(const Font& font, const std::string& name, const CHeaderChoice& choice) {
  // The glyphs written: those with a code point in the range (all without one), and their codes.
  std::vector<size_t> glyphs;
  std::vector<std::pair<uint32_t, size_t>> table;
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const size_t index = glyphs.size();
    for (uint32_t c : font.glyphs[i].codes)
      if (cheader_in_range(c, choice)) table.emplace_back(c, index);
    if (!choice.range || (!table.empty() && table.back().second == index)) glyphs.push_back(i);
  }
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  table.erase(std::unique(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              table.end());

  const size_t cell_bytes = cheader_size(font.width, font.height, choice.layout);
  const std::string mark = choice.progmem ? " PROGMEM" : "";
  const std::string guard = cheader_guard(name);
  std::string out = "/* " + name + ": " + std::to_string(glyphs.size()) + " glyphs of " + std::to_string(font.width) +
                    " x " + std::to_string(font.height) + " dots" +
                    (font.own_codes ? ", its codes " + font.charset + "'s own" : "") + ", each " +
                    (choice.tight ? "the box of its dots (" + name + "_glyphs)" : "its whole cell in " + cheader_bytes(static_cast<int>(cell_bytes))) +
                    ":\n   " + cheader_layout_text(choice.layout) + ";\n   a set bit is a dot on. " + name +
                    "_codes holds the code points in rising order,\n   " + name + "_code_glyphs the glyph of each. */\n";
  out += "#ifndef " + guard + "\n#define " + guard + "\n\n#include <stdint.h>\n";
  if (choice.progmem)
    out += "#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#endif\n#ifndef PROGMEM\n#define PROGMEM\n#endif\n";
  out += "\nenum { " + name + "_width = " + std::to_string(font.width) + ", " + name + "_height = " +
         std::to_string(font.height);
  if (choice.layout == CHEADER_ROWS || choice.layout == CHEADER_ROWS_LSB)
    out += ", " + name + "_row_bytes = " + std::to_string((font.width + 7) / 8);
  if (choice.layout == CHEADER_PAGES) out += ", " + name + "_pages = " + std::to_string((font.height + 7) / 8);
  if (!choice.tight) out += ", " + name + "_glyph_bytes = " + std::to_string(cell_bytes);
  out += ",\n       " + name + "_glyph_count = " + std::to_string(glyphs.size()) + ", " + name + "_code_count = " +
         std::to_string(table.size()) + " };\n\n";

  std::string boxes;
  size_t offset = 0;
  out += "static const uint8_t " + name + "[]" + mark + " = {\n";
  for (size_t n = 0; n < glyphs.size(); n++) {
    const FontGlyph& g = font.glyphs[glyphs[n]];
    const ImageBox b = choice.tight ? img_tight_box(g.img) : ImageBox{0, 0, font.width, font.height};
    const std::vector<uint8_t> bytes = cheader_pack(g.img, b, choice.layout);
    out += "    /* " + std::to_string(n) + (g.has_code ? " U+" + font_hex(g.codes[0]) : "") + " */";
    // A line a row (a page), or twelve bytes a line where rows do not end on a byte.
    const size_t line = choice.layout == CHEADER_PACKED ? 12
                        : choice.layout == CHEADER_PAGES ? static_cast<size_t>(b.width)
                                                         : static_cast<size_t>((b.width + 7) / 8);
    for (size_t i = 0; i < bytes.size(); i++) out += (i % line == 0 ? "\n    " : " ") + cheader_hex(bytes[i], 2) + ",";
    out += "\n";
    const long advance = font_glyph_advance(font, g);
    boxes += "    {" + std::to_string(offset) + ", " + std::to_string(b.width) + ", " + std::to_string(b.height) + ", " +
             std::to_string(b.left) + ", " + std::to_string(b.top) + ", " + std::to_string(advance) + "},\n";
    offset += bytes.size();
  }
  if (offset == 0) out += "    0\n";
  out += "};\n";
  if (choice.tight) {
    out += "\n/* Each glyph's box: its first byte in " + name + ", its width and height, where it stands in the\n"
           "   cell (dots from the left, rows from the top), and how far the next glyph starts. */\n";
    out += "struct " + name + "_glyph {\n  uint32_t offset;\n  uint8_t width, height, left, top;\n  int32_t advance;\n};\n\n";
    out += "static const struct " + name + "_glyph " + name + "_glyphs[]" + mark + " = {\n" +
           (boxes.empty() ? "    {0, 0, 0, 0, 0, 0}\n" : boxes) + "};\n";
  }
  out += "\nstatic const uint32_t " + name + "_codes[]" + mark + " = {";
  for (size_t i = 0; i < table.size(); i++) out += (i % 8 == 0 ? "\n   " : " ") + cheader_hex(table[i].first, 4) + ",";
  if (table.empty()) out += " 0";
  out += "\n};\n\nstatic const uint16_t " + name + "_code_glyphs[]" + mark + " = {";
  for (size_t i = 0; i < table.size(); i++) out += (i % 12 == 0 ? "\n   " : " ") + std::to_string(table[i].second) + ",";
  if (table.empty()) out += " 0";
  out += "\n};\n\n#endif\n";
  return out;
}
