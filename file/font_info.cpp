#include "file/font_info.h"

#include <cstdlib>
#include <sstream>

namespace {

// A code point as the facts write it, "U+0041"; 0 for anything else (a sequence "U+0041+U+0301"
// stands for no single character and is left out).
int font_info_code(const std::string& token, uint32_t* code) {
  if (token.size() < 3 || token.size() > 8 || token.compare(0, 2, "U+") != 0) return 0;
  char* end = nullptr;
  const unsigned long v = std::strtoul(token.c_str() + 2, &end, 16);
  if (*end != 0 || v > 0x10FFFF) return 0;
  *code = static_cast<uint32_t>(v);
  return 1;
}

}  // namespace

int font_info_read(const std::string& text, FontInfo* info) {
  FontInfo f;
  std::istringstream lines(text);
  std::string line, format, table;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "cell") {
      words >> f.width >> f.height;
    } else if (key == "baseline") {
      words >> f.baseline;
    } else if (key == "format") {
      words >> format;
    } else if (key == "psf-table") {
      words >> table;
    } else if (key == "glyph") {
      FontInfoGlyph g;
      words >> g.file;
      std::string token;
      uint32_t code;
      // The code points come first; what follows them (sequences, pad=, the BDF facts) is not ours.
      while (words >> token && font_info_code(token, &code)) g.codes.push_back(code);
      if (!g.file.empty()) f.glyphs.push_back(std::move(g));
    }
  }
  if (f.width <= 0 || f.height <= 0) return 0;
  if (f.baseline > f.height) f.baseline = -1;
  f.by_index = (format == "psf1" || format == "psf2") && table == "no";
  *info = std::move(f);
  return 1;
}
