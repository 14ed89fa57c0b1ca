// The C header: the image as one array of rows packed 8 dots a byte, the leftmost dot in the most
// significant bit, each row a whole number of bytes, with its size as enumeration constants:
//   enum { glyph_width = 21, glyph_height = 13, glyph_row_bytes = 3 };
//   static const unsigned char glyph[] = { ... };
// It compiles as C and as C++; a whole font's header is cheader_font.cpp's.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "converter/cheader.h"
#include "converter/formats.h"
#include "base/chars.h"

namespace {

// Words that C or C++ keep for themselves and so cannot name an array.
const char* const cheader_keywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "atomic_cancel", "atomic_commit", "atomic_noexcept", "auto",
    "bitand", "bitor", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class",
    "compl", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue",
    "contract_assert", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
    "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "reflexpr", "register", "reinterpret_cast",
    "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
    "struct", "switch", "synchronized", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while", "xor", "xor_eq",
    // What a header may define besides: <stddef.h> and the functions and types of <inttypes.h> (both of
    // which <avr/pgmspace.h> takes in), <avr/pgmspace.h>'s own, the names compilers define in their
    // own dialect (linux, unix) unless in strict C, and main.
    "NULL", "offsetof", "size_t", "ptrdiff_t", "max_align_t", "nullptr_t", "imaxabs", "imaxdiv", "imaxdiv_t",
    "strtoimax", "strtoumax", "wcstoimax", "wcstoumax", "PROGMEM", "PGM_P", "PGM_VOID_P", "PSTR", "prog_void",
    "prog_char", "prog_uchar", "prog_int8_t", "prog_uint8_t", "prog_int16_t", "prog_uint16_t", "prog_int32_t",
    "prog_uint32_t", "prog_int64_t", "prog_uint64_t", "pgm_get_far_address", "linux", "unix", "i386", "sun",
    "sparc", "mips", "vax", "AVR", "WIN32", "WIN64", "WINNT", "main"};

// <avr/pgmspace.h>'s reading of program memory: pgm_read_byte, pgm_read_word_near, memcpy_P, strlen_PF.
bool cheader_pgmspace_name(const std::string& name) {
  static const char* const reads[] = {"byte", "word", "dword", "float", "ptr", "qword"};
  for (const char* r : reads)
    for (const char* place : {"", "_near", "_far"})
      if (name == std::string("pgm_read_") + r + place) return true;
  static const char* const strings[] = {"memchr", "memcmp", "memccpy", "memcpy", "memmem", "memrchr", "strcat",
                                        "strchr", "strchrnul", "strcmp", "strcpy", "strcasecmp", "strcasestr",
                                        "strcspn", "strlcat", "strlcpy", "strnlen", "strncmp", "strncasecmp",
                                        "strncat", "strncpy", "strpbrk", "strrchr", "strsep", "strspn", "strstr",
                                        "strtok", "strlen", "strtok_r"};
  for (const char* f : strings)
    for (const char* mark : {"_P", "_PF"})
      if (name == std::string(f) + mark) return true;
  return name == "strtok_rP";
}

// The types and macros of <stdint.h> and the format macros of <inttypes.h>: int8_t, uint_least16_t,
// INT8_MAX, UINT_FAST32_MAX, INT64_C, INTPTR_WIDTH, SIZE_MAX, PRIx8, SCNdMAX.
bool cheader_stdint_name(const std::string& name) {
  std::vector<std::string> kinds = {"MAX", "PTR"};
  for (const char* n : {"8", "16", "32", "64"})
    for (const char* form : {"", "LEAST", "FAST"}) kinds.push_back(std::string(form) + n);
  for (const std::string& k : kinds) {
    // The types (lower case), their limits and widths (upper case), "_" before LEAST and FAST.
    const bool sized = k.compare(0, 5, "LEAST") == 0 || k.compare(0, 4, "FAST") == 0;
    std::string lower = sized ? "_" + k : k, upper = lower;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* sign : {"", "u"})
      if (name == std::string(sign) + "int" + lower + "_t") return true;
    for (const char* suffix : {"_MIN", "_MAX", "_WIDTH"})
      for (const char* sign : {"", "U"})
        if (name == std::string(sign) + "INT" + upper + suffix && !(sign[0] && std::string(suffix) == "_MIN")) return true;
    if (!sized && k != "PTR")
      for (const char* sign : {"", "U"})
        if (name == std::string(sign) + "INT" + k + "_C") return true;
    for (const char* io : {"PRI", "SCN"})
      for (const char* conv : {"d", "i", "o", "u", "x", "X"})
        if (name == std::string(io) + conv + k) return true;
  }
  for (const char* what : {"PTRDIFF", "SIG_ATOMIC", "SIZE", "WCHAR", "WINT"})
    for (const char* suffix : {"_MIN", "_MAX", "_WIDTH"})
      if (name == std::string(what) + suffix) return true;
  return false;
}

// A name the compiler or a header the array's header includes may have taken: a keyword, a name
// that <stdint.h> or <avr/pgmspace.h> defines, one that begins with "_" and a capital or with "__"
// as every name the compiler and library keep for themselves does (__LINE__, _Bool), and main.
bool cheader_taken(const std::string& name) {
  if (name.size() >= 2 && name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'))) return true;
  for (const char* word : cheader_keywords)
    if (name == word) return true;
  return cheader_stdint_name(name) || cheader_pgmspace_name(name);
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
  if (cheader_taken(name)) name += '_';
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
