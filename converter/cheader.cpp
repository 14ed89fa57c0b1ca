// The C header: the image as one array of rows packed 8 dots a byte, the leftmost dot in the most
// significant bit, each row a whole number of bytes, with its size as enumeration constants:
//   enum { glyph_width = 21, glyph_height = 13, glyph_row_bytes = 3 };
//   static const unsigned char glyph[] = { ... };
// It compiles as C and as C++; a whole font's header is cheader_font.cpp's.
#include <algorithm>
#include <cstring>

#include "converter/cheader.h"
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

}  // namespace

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

std::string cheader_bytes(int count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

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
