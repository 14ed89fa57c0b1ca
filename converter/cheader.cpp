// The C header: the image as one array of rows packed 8 dots a byte, the leftmost dot in the most
// significant bit, each row a whole number of bytes, with its size as enumeration constants:
//   enum { glyph_width = 21, glyph_height = 13, glyph_row_bytes = 3 };
//   static const unsigned char glyph[] = { ... };
// A whole font's header holds every glyph's cell the same way, one after another, with a table of
// the code points in rising order and the glyph of each. Both compile as C and as C++.
#include <algorithm>
#include <cstring>

#include "converter/formats.h"
#include "base/chars.h"

namespace {

// Words that C or C++ keep for themselves and so cannot name an array.
const char* const cheader_keywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const",
    "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return",
    "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
    "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "restrict",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor",
    "xor_eq"};

// Lower-case hex with "0x" in front, at least digits digits.
std::string cheader_hex(unsigned long value, int digits) {
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (; value != 0 || digits > 0; value >>= 4, digits--) text.insert(text.begin(), hex[value & 15]);
  return "0x" + text;
}

std::string cheader_guard(const std::string& name) {
  std::string guard = "YARVO_";
  for (char c : name) guard += ch_upper(c);
  return guard + "_H";
}

// Row y of the image as C bytes, 8 dots a byte, the leftmost dot in the most significant bit.
std::string cheader_row(const Image& img, int y) {
  std::string out = "   ";
  for (int x = 0; x < img.width; x += 8) {
    unsigned byte = 0;
    for (int b = 0; b < 8 && x + b < img.width; b++) byte |= img_dot(img, x + b, y) << (7 - b);
    out += " " + cheader_hex(byte, 2) + ",";
  }
  return out + "\n";
}

std::string cheader_bytes(int count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

}  // namespace

std::string conv_identifier(const char* path) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  const char* dot = std::strrchr(base, '.');
  std::string name(base, dot && dot != base ? dot - base : std::strlen(base));
  for (char& c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) c = '_';
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name.insert(name.begin(), '_');
  for (const char* word : cheader_keywords)
    if (name == word) name += '_';
  return name;
}

std::string conv_cheader_write(const Image& img, const std::string& name) {
  const int row_bytes = (img.width + 7) / 8;
  const std::string guard = cheader_guard(name);
  std::string out = "/* " + name + ": " + std::to_string(img.width) + " x " + std::to_string(img.height) + " dots, " +
                    cheader_bytes(row_bytes) +
                    " a row from the top; the leftmost dot is the most\n"
                    "   significant bit of a row's first byte, and a set bit is a dot on. */\n";
  out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
  out += "enum { " + name + "_width = " + std::to_string(img.width) + ", " + name +
         "_height = " + std::to_string(img.height) + ", " + name + "_row_bytes = " +
         std::to_string(row_bytes) + " };\n\n";
  out += "static const unsigned char " + name + "[] = {\n";
  for (int y = 0; y < img.height; y++) out += cheader_row(img, y);
  out += "};\n\n#endif\n";
  return out;
}

std::string conv_cheader_font_write(const Font& font, const std::string& name) {
  const int row_bytes = (font.width + 7) / 8, glyph_bytes = row_bytes * font.height;
  std::vector<std::pair<uint32_t, size_t>> table;
  for (size_t i = 0; i < font.glyphs.size(); i++)
    for (uint32_t c : font.glyphs[i].codes) table.emplace_back(c, i);
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  table.erase(std::unique(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              table.end());
  const std::string guard = cheader_guard(name);
  std::string out = "/* " + name + ": " + std::to_string(font.glyphs.size()) + " glyphs of " +
                    std::to_string(font.width) + " x " + std::to_string(font.height) + " dots, " +
                    cheader_bytes(row_bytes) + " a row from the top and " + std::to_string(glyph_bytes) +
                    " a glyph; the leftmost\n"
                    "   dot is the most significant bit of a row's first byte, and a set bit is a dot on.\n"
                    "   " + name + "_codes holds the code points in rising order, " + name +
                    "_code_glyphs the glyph of each. */\n";
  out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
  out += "enum { " + name + "_width = " + std::to_string(font.width) + ", " + name + "_height = " +
         std::to_string(font.height) + ", " + name + "_row_bytes = " + std::to_string(row_bytes) + ", " + name +
         "_glyph_bytes = " + std::to_string(glyph_bytes) + ",\n       " + name + "_glyph_count = " +
         std::to_string(font.glyphs.size()) + ", " + name + "_code_count = " + std::to_string(table.size()) + " };\n\n";
  out += "static const unsigned char " + name + "[] = {\n";
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const FontGlyph& g = font.glyphs[i];
    out += "    /* " + std::to_string(i) + (g.has_code ? " U+" + font_hex(g.codes[0]) : "") + " */\n";
    for (int y = 0; y < font.height; y++) out += cheader_row(g.img, y);
  }
  out += "};\n\nstatic const unsigned long " + name + "_codes[] = {";
  for (size_t i = 0; i < table.size(); i++) out += (i % 8 == 0 ? "\n   " : " ") + cheader_hex(table[i].first, 4) + ",";
  if (table.empty()) out += " 0";
  out += "\n};\n\nstatic const unsigned " + name + "_code_glyphs[] = {";
  for (size_t i = 0; i < table.size(); i++) out += (i % 12 == 0 ? "\n   " : " ") + std::to_string(table[i].second) + ",";
  if (table.empty()) out += " 0";
  out += "\n};\n\n#endif\n";
  return out;
}
