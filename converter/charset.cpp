/*
 * Finds a font's charset by name, whatever its case, and converts codes to and from Unicode, by a
 * 256-entry table where the name has one and unchanged otherwise.
 */
#include "converter/charset.h"

#include <cctype>

Charset charset_of(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Charset cs;
  if (upper.empty() || upper.compare(0, 9, "ISO10646-") == 0) return cs;
  cs.kind = CHARSET_OWN;
  for (int i = 0; i < charset_table_count; i++)
    if (upper == charset_tables[i].name) {
      cs.kind = CHARSET_MAPPED;
      cs.codes = charset_tables[i].codes;
    }
  return cs;
}

int charset_to_unicode(const Charset& cs, long code, uint32_t* unicode) {
  if (code < 0) return 0;
  if (cs.kind != CHARSET_MAPPED) {
    *unicode = static_cast<uint32_t>(code);
    return 1;
  }
  // 0xFFFF in the table marks a code without a character.
  if (code > 255 || cs.codes[code] == 0xFFFF) return 0;
  *unicode = cs.codes[code];
  return 1;
}

int charset_from_unicode(const Charset& cs, uint32_t unicode, long* code) {
  if (cs.kind != CHARSET_MAPPED) {
    *code = unicode;
    return 1;
  }
  // A linear search: the lowest code wins if two share a character.
  for (int c = 0; c < 256; c++)
    if (cs.codes[c] == unicode) {
      *code = c;
      return 1;
    }
  return 0;
}
