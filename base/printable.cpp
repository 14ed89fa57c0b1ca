/*
 * Builds the escaped copy byte by byte, in one pass.
 */
#include "base/printable.h"

#include <cstdio>

std::string printable_text(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, E9h would otherwise reach %02X as FFFFFFE9.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u <= 0x7E) {
      out += c;
    } else {
      // Four characters, such as \x0A, and the closing null.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}
