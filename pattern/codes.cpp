/*
 * Stateless conversions of code points: the writer picks the UTF-8 length from the value, the
 * reader from the lead byte.
 */
#include "pattern/codes.h"

#include <cstdio>

std::string font_hex(uint32_t value) {
  char text[16];
  // Four is a minimum width, so larger values keep all their digits, at most eight.
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

void utf8_put(uint32_t c, std::string* out) {
  // E9h takes the two-byte branch: C0h | 3, then 80h | 29h, giving C3 A9.
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | c >> 6);
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | c >> 12);
    *out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | c >> 18);
    *out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    *out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int utf8_get(const std::string& bytes, size_t* pos, size_t end, uint32_t* code) {
  const uint8_t c = bytes[*pos];
  int more;
  uint32_t v, least;
  if (c < 0x80) more = 0, v = c, least = 0;
  else if ((c & 0xE0) == 0xC0) more = 1, v = c & 0x1F, least = 0x80;
  else if ((c & 0xF0) == 0xE0) more = 2, v = c & 0x0F, least = 0x800;
  else if ((c & 0xF8) == 0xF0) more = 3, v = c & 0x07, least = 0x10000;
  else return 0;
  // The last byte needed must lie before end; this also turns away an empty range.
  if (*pos + more >= end) return 0;
  for (int i = 1; i <= more; i++) {
    const uint8_t b = bytes[*pos + i];
    if ((b & 0xC0) != 0x80) return 0;
    v = v << 6 | (b & 0x3F);
  }
  // C1 81 decodes to 41h, below its least of 80h, so it is refused as overlong.
  if (v < least || v > CODE_MAX) return 0;
  *pos += more + 1;
  *code = v;
  return 1;
}
