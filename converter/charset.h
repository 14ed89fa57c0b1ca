#pragma once
// The charsets an X font names in CHARSET_REGISTRY and CHARSET_ENCODING, and the Unicode code
// points of their codes, so that a glyph is named and tabled by the character it shows. The
// tables (charset_tables.cpp) are generated from iconv by scripts/charset_tables.py.
#include <cstdint>
#include <string>

struct CharsetTable {
  const char* name;       // as X fonts give it, registry-encoding in upper case ("KOI8-R")
  const uint16_t* codes;  // the code point of each of 256 codes, 0xFFFF where there is none
};
extern const CharsetTable charset_tables[];
extern const int charset_table_count;

enum CharsetKind {
  CHARSET_UNICODE,  // ISO10646, or no charset named: the codes are code points already
  CHARSET_MAPPED,   // a charset with a table
  CHARSET_OWN,      // a charset without a known table: the codes are its own
};

struct Charset {
  CharsetKind kind = CHARSET_UNICODE;
  const uint16_t* codes = nullptr;  // CHARSET_MAPPED: its table
};

// The charset of a registry-encoding name as the font gives it (any case; empty: none named).
Charset charset_of(const std::string& name);
// A charset's code to its Unicode code point and back; 0 where the other has none.
int charset_to_unicode(const Charset& cs, long code, uint32_t* unicode);
int charset_from_unicode(const Charset& cs, uint32_t unicode, long* code);
