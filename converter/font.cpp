// What every font format shares: file names, the facts, the C header and gzip input.
#include "converter/font.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

void font_name_files(Font* font) {
  const bool by_index = (font->kind == FONT_PSF1 || font->kind == FONT_PSF2) && !font->psf_table;
  std::set<uint32_t> taken;
  for (size_t i = 0; i < font->glyphs.size(); i++) {
    FontGlyph& g = font->glyphs[i];
    if (by_index) g.file = font_hex(static_cast<uint32_t>(i));
    else if (g.has_code && taken.insert(g.codes[0]).second) g.file = font_hex(g.codes[0]);
    else g.file = "G" + font_hex(static_cast<uint32_t>(i));
  }
}

FontFacts font_facts_of(const Font& font) {
  FontFacts facts;
  static_cast<FontHead&>(facts) = font;
  facts.glyphs.assign(font.glyphs.begin(), font.glyphs.end());
  return facts;
}

Font font_of_facts(FontFacts facts) {
  Font font;
  static_cast<FontHead&>(font) = std::move(facts);
  font.glyphs.resize(facts.glyphs.size());
  for (size_t i = 0; i < facts.glyphs.size(); i++) static_cast<FontFactsGlyph&>(font.glyphs[i]) = std::move(facts.glyphs[i]);
  return font;
}

std::string font_cheader_write(const Font& font, const std::string& name) {
  const int row_bytes = (font.width + 7) / 8, glyph_bytes = row_bytes * font.height;
  std::vector<std::pair<uint32_t, size_t>> table;
  for (size_t i = 0; i < font.glyphs.size(); i++)
    for (uint32_t c : font.glyphs[i].codes) table.emplace_back(c, i);
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  table.erase(std::unique(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              table.end());
  std::string guard = "YARVO_";
  for (char c : name) guard += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  guard += "_H";
  char text[320];
  std::snprintf(text, sizeof text,
                "/* %s: %zu glyphs of %d x %d dots, %d byte%s a row from the top and %d a glyph; the leftmost\n"
                "   dot is the most significant bit of a row's first byte, and a set bit is a dot on.\n"
                "   %s_codes holds the code points in rising order, %s_code_glyphs the glyph of each. */\n",
                name.c_str(), font.glyphs.size(), font.width, font.height, row_bytes, row_bytes == 1 ? "" : "s",
                glyph_bytes, name.c_str(), name.c_str());
  std::string out = text;
  out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
  out += "enum { " + name + "_width = " + std::to_string(font.width) + ", " + name + "_height = " +
         std::to_string(font.height) + ", " + name + "_row_bytes = " + std::to_string(row_bytes) + ", " + name +
         "_glyph_bytes = " + std::to_string(glyph_bytes) + ",\n       " + name + "_glyph_count = " +
         std::to_string(font.glyphs.size()) + ", " + name + "_code_count = " + std::to_string(table.size()) + " };\n\n";
  out += "static const unsigned char " + name + "[] = {\n";
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const FontGlyph& g = font.glyphs[i];
    out += "    /* " + std::to_string(i) + (g.has_code ? " U+" + font_hex(g.codes[0]) : "") + " */\n";
    for (int y = 0; y < font.height; y++) {
      out += "   ";
      for (int b = 0; b < row_bytes; b++) {
        unsigned byte = 0;
        for (int x = b * 8; x < b * 8 + 8 && x < font.width; x++) byte |= img_dot(g.img, x, y) << (7 - x % 8);
        std::snprintf(text, sizeof text, " 0x%02x,", byte);
        out += text;
      }
      out += "\n";
    }
  }
  out += "};\n\nstatic const unsigned long " + name + "_codes[] = {";
  for (size_t i = 0; i < table.size(); i++) {
    std::snprintf(text, sizeof text, "%s0x%04lx,", i % 8 == 0 ? "\n   " : " ", static_cast<unsigned long>(table[i].first));
    out += text;
  }
  if (table.empty()) out += " 0";
  out += "\n};\n\nstatic const unsigned " + name + "_code_glyphs[] = {";
  for (size_t i = 0; i < table.size(); i++) out += (i % 12 == 0 ? "\n   " : " ") + std::to_string(table[i].second) + ",";
  if (table.empty()) out += " 0";
  out += "\n};\n\n#endif\n";
  return out;
}

int font_gunzip(std::string* data, size_t max, std::string* error) {
  if (data->size() < 2 || static_cast<uint8_t>((*data)[0]) != 0x1F || static_cast<uint8_t>((*data)[1]) != 0x8B) return 1;
  z_stream z = {};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    *error = "cannot inflate (no memory)";
    return 0;
  }
  std::string out;
  std::vector<unsigned char> buf(65536);
  z.next_in = reinterpret_cast<Bytef*>(data->data());
  z.avail_in = static_cast<uInt>(data->size());
  int status;
  do {
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
    if (out.size() > max) break;
  } while (status != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  if (out.size() > max) {
    *error = "larger than " + std::to_string(max / (1024 * 1024)) + " MB when inflated";
    return 0;
  }
  if (status != Z_STREAM_END) {
    *error = "bad gzip data";
    return 0;
  }
  *data = std::move(out);
  return 1;
}
