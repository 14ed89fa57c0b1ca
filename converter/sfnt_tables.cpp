// The tables that the OpenType and TrueType writers share, and the file made of them.
#include "converter/sfnt_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "converter/bdf.h"
#include "converter/sfnt.h"

namespace {

constexpr int SFNT_UNITS_PER_EM = 1024;  // aimed at; the real one is a whole number of dots' units
constexpr int SFNT_MAX_UNITS = 16384;    // the most units per em, and the farthest a coordinate may reach
constexpr int SFNT_STRIKE_REACH = 127;   // a strike's metrics are signed bytes
constexpr uint32_t SFNT_1970 = 2082844800;  // seconds from 1904, when the files' clock starts

void sfnt_i16(std::string* out, int v) { sfnt_u16(out, static_cast<unsigned>(v) & 0xFFFF); }
void sfnt_i8(std::string* out, int v) { sfnt_u8(out, static_cast<unsigned>(v) & 0xFF); }

// A property of a BDF's, without the quotes of a string; empty when the font has none.
std::string sfnt_property(const Font& font, const char* key) {
  for (const std::string& p : font.bdf_properties)
    if (bdf_is(p, key)) {
      std::string v = bdf_rest(p);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  return "";
}

// The n-th field of an XLFD name (-FOUNDRY-FAMILY-WEIGHT-SLANT-...: 1 the foundry); empty when
// the name is none.
std::string sfnt_xlfd_field(const std::string& name, int n) {
  if (name.empty() || name[0] != '-' || std::count(name.begin(), name.end(), '-') != 14) return "";
  size_t at = 0;
  for (int i = 0; i < n; i++) at = name.find('-', at) + 1;
  return name.substr(at, name.find('-', at) - at);
}

std::string sfnt_lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The pixel size: the font's PIXEL_SIZE where it gives a usable one, else the cell's height.
int sfnt_pixel_size(const Font& font) {
  const std::string given = sfnt_property(font, "PIXEL_SIZE");
  char* end = nullptr;
  const long v = std::strtol(given.c_str(), &end, 10);
  if (!given.empty() && *end == 0 && v >= 1 && v <= 255) return static_cast<int>(v);
  return std::min(font.height, 255);
}

void sfnt_names(const Font& font, SfntFont* s) {
  s->family = sfnt_property(font, "FAMILY_NAME");
  if (s->family.empty()) s->family = sfnt_xlfd_field(font.name, 2);
  if (s->family.empty()) s->family = font.name.substr(0, font.name.find('.'));
  if (s->family.empty()) s->family = "Yarvo";
  std::string weight = sfnt_property(font, "WEIGHT_NAME"), slant = sfnt_property(font, "SLANT");
  if (weight.empty()) weight = sfnt_xlfd_field(font.name, 3);
  if (slant.empty()) slant = sfnt_xlfd_field(font.name, 4);
  const bool bold = sfnt_lower(weight) == "bold";
  slant = sfnt_lower(slant);
  s->weight = bold ? 700 : 400;
  s->italic = slant == "i" || slant == "o";
  s->style = bold ? "Bold" : "Regular";
  if (s->italic) s->style = (bold ? "Bold " : "") + std::string(slant == "i" ? "Italic" : "Oblique");
}

// A glyph's box from its origin, in dots, y up: left, bottom, right, top.
struct SfntBox {
  int left, bottom, right, top;
};

SfntBox sfnt_box(const SfntFont& s, const SfntGlyph& g) {
  const int left = g.box.left + s.xoff, top = s.ascent - g.box.top;
  return {left, top - g.box.height, left + g.box.width, top};
}

// Whether glyph i is drawn: it has dots (the .notdef never).
bool sfnt_drawn(const SfntFont& s, size_t i) { return i > 0 && s.glyphs[i].box.width > 0; }

// The glyphs with an advance of their own in hmtx: those after them have the last one's.
size_t sfnt_advances(const SfntFont& s) {
  size_t n = s.glyphs.size();
  while (n > 1 && s.glyphs[n - 1].advance == s.glyphs[n - 2].advance) n--;
  return n;
}

std::string sfnt_table_head(const SfntFont& s, const SfntOutlines* outlines) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (size_t i = 0; i < s.glyphs.size(); i++) {
    if (!sfnt_drawn(s, i)) continue;
    const SfntBox b = sfnt_box(s, s.glyphs[i]);
    if (!any) x0 = b.left, y0 = b.bottom, x1 = b.right, y1 = b.top;
    x0 = std::min(x0, b.left), y0 = std::min(y0, b.bottom), x1 = std::max(x1, b.right), y1 = std::max(y1, b.top);
    any = true;
  }
  std::string t;
  sfnt_u32(&t, 0x00010000);  // version
  sfnt_u32(&t, 0x00010000);  // font revision 1.0
  sfnt_u32(&t, 0);           // checksum adjustment, set when the file is whole
  sfnt_u32(&t, 0x5F0F3CF5);  // magic
  sfnt_u16(&t, 0x000B);      // baseline at y 0, left side bearing at x 0, whole pixel sizes
  sfnt_u16(&t, static_cast<unsigned>(s.unit * s.ppem));
  for (int i = 0; i < 2; i++) {  // created and modified: not known, so 1970-01-01, and the same font
    sfnt_u32(&t, 0);             // gives the same bytes
    sfnt_u32(&t, SFNT_1970);
  }
  for (int v : {x0, y0, x1, y1}) sfnt_i16(&t, v * s.unit);
  sfnt_u16(&t, (s.weight >= 700 ? 1 : 0) | (s.italic ? 2 : 0));  // mac style
  sfnt_u16(&t, static_cast<unsigned>(s.ppem));                  // lowest readable size
  sfnt_i16(&t, 2);                                              // direction hint: left to right
  sfnt_i16(&t, outlines && outlines->long_offsets ? 1 : 0);     // loca of 32-bit offsets
  sfnt_i16(&t, 0);                                              // glyph data format
  return t;
}

std::string sfnt_table_hhea(const SfntFont& s) {
  int advance_max = 0, lsb_min = 0, rsb_min = 0, extent_max = 0;
  bool any = false;
  for (size_t i = 0; i < s.glyphs.size(); i++) {
    advance_max = std::max(advance_max, s.glyphs[i].advance);
    if (!sfnt_drawn(s, i)) continue;
    const SfntBox b = sfnt_box(s, s.glyphs[i]);
    const int rsb = s.glyphs[i].advance - b.right;
    if (!any) lsb_min = b.left, rsb_min = rsb, extent_max = b.right;
    lsb_min = std::min(lsb_min, b.left), rsb_min = std::min(rsb_min, rsb), extent_max = std::max(extent_max, b.right);
    any = true;
  }
  std::string t;
  sfnt_u32(&t, 0x00010000);
  sfnt_i16(&t, s.ascent * s.unit);
  sfnt_i16(&t, -s.descent * s.unit);
  sfnt_i16(&t, 0);  // line gap
  sfnt_u16(&t, static_cast<unsigned>(advance_max * s.unit));
  for (int v : {lsb_min, rsb_min, extent_max}) sfnt_i16(&t, v * s.unit);
  sfnt_i16(&t, 1);  // caret upright
  sfnt_i16(&t, 0);
  sfnt_i16(&t, 0);
  for (int i = 0; i < 5; i++) sfnt_i16(&t, 0);  // reserved, metric data format
  sfnt_u16(&t, static_cast<unsigned>(sfnt_advances(s)));
  return t;
}

std::string sfnt_table_hmtx(const SfntFont& s) {
  std::string t;
  const size_t advances = sfnt_advances(s);
  for (size_t i = 0; i < s.glyphs.size(); i++) {
    if (i < advances) sfnt_u16(&t, static_cast<unsigned>(s.glyphs[i].advance * s.unit));
    sfnt_i16(&t, sfnt_drawn(s, i) ? sfnt_box(s, s.glyphs[i]).left * s.unit : 0);
  }
  return t;
}

std::string sfnt_table_maxp(const SfntFont& s, const SfntOutlines* outlines) {
  std::string t;
  sfnt_u32(&t, outlines ? 0x00010000 : 0x00005000);
  sfnt_u16(&t, static_cast<unsigned>(s.glyphs.size()));
  if (!outlines) return t;
  sfnt_u16(&t, static_cast<unsigned>(outlines->max_points));
  sfnt_u16(&t, static_cast<unsigned>(outlines->max_contours));
  sfnt_u16(&t, 0);  // composite points and contours
  sfnt_u16(&t, 0);
  sfnt_u16(&t, 2);  // zones
  for (int i = 0; i < 4; i++) sfnt_u16(&t, 0);  // twilight points, storage, functions, instructions
  sfnt_u16(&t, 1);                              // stack: the control program pushes one at a time
  for (int i = 0; i < 3; i++) sfnt_u16(&t, 0);  // glyph instructions, components
  return t;
}

// Every code point of the font to its glyph, the first glyph that gives one keeping it.
// A font of a charset's own codes has no Unicode code points to map: its glyphs stay unmapped.
std::map<uint32_t, unsigned> sfnt_code_map(const Font& font) {
  std::map<uint32_t, unsigned> map;
  if (font.own_codes) return map;
  for (size_t i = 0; i < font.glyphs.size(); i++)
    for (uint32_t c : font.glyphs[i].codes) map.emplace(c, static_cast<unsigned>(i + 1));
  return map;
}

// A cmap subtable of format 4: the code points of plane 0 in segments, each of one delta where its
// glyphs follow its codes, else through the glyph array when that is shorter. It holds at most
// 64 KiB: the code points past what fits are left to the format 12 subtable.
std::string sfnt_cmap_format4(const std::map<uint32_t, unsigned>& map) {
  struct Segment {
    uint32_t first, last;
    int delta;           // glyph - code, when no array
    bool array;
    std::vector<unsigned> glyphs;  // with array
  };
  std::vector<std::pair<uint32_t, unsigned>> codes;
  for (const auto& [code, glyph] : map)
    if (code < 0xFFFF) codes.push_back({code, glyph});
  std::vector<Segment> segments;
  size_t bytes = 16 + 8;  // the header and the closing segment
  for (size_t at = 0; at < codes.size();) {
    size_t end = at + 1;  // a run of codes that follow each other
    while (end < codes.size() && codes[end].first == codes[end - 1].first + 1) end++;
    std::vector<Segment> run;
    for (size_t i = at; i < end;) {  // in parts of one delta each
      size_t j = i + 1;
      while (j < end && codes[j].second - codes[j].first == codes[i].second - codes[i].first) j++;
      run.push_back({codes[i].first, codes[j - 1].first, static_cast<int>(codes[i].second - codes[i].first), false, {}});
      i = j;
    }
    size_t cost = 8 * run.size();
    if (run.size() > 1 && 8 + 2 * (end - at) < cost) {
      Segment one{codes[at].first, codes[end - 1].first, 0, true, {}};
      for (size_t i = at; i < end; i++) one.glyphs.push_back(codes[i].second);
      run = {one};
      cost = 8 + 2 * (end - at);
    }
    if (bytes + cost > 0xFFFF) break;
    bytes += cost;
    segments.insert(segments.end(), run.begin(), run.end());
    at = end;
  }
  segments.push_back({0xFFFF, 0xFFFF, 1, false, {}});
  const unsigned count = static_cast<unsigned>(segments.size());
  unsigned power = 1, log = 0;
  while (power * 2 <= count) power *= 2, log++;
  std::string t;
  sfnt_u16(&t, 4);
  sfnt_u16(&t, static_cast<unsigned>(bytes));
  sfnt_u16(&t, 0);  // language
  sfnt_u16(&t, count * 2);
  sfnt_u16(&t, power * 2);
  sfnt_u16(&t, log);
  sfnt_u16(&t, count * 2 - power * 2);
  for (const Segment& g : segments) sfnt_u16(&t, g.last);
  sfnt_u16(&t, 0);  // reserved
  for (const Segment& g : segments) sfnt_u16(&t, g.first);
  for (const Segment& g : segments) sfnt_u16(&t, g.array ? 0 : static_cast<unsigned>(g.delta) & 0xFFFF);
  unsigned array_at = 0;  // glyph array entries before this segment's
  for (unsigned i = 0; i < count; i++) {
    const Segment& g = segments[i];
    sfnt_u16(&t, g.array ? 2 * (count - i) + 2 * array_at : 0);
    array_at += static_cast<unsigned>(g.glyphs.size());
  }
  for (const Segment& g : segments)
    for (unsigned glyph : g.glyphs) sfnt_u16(&t, glyph);
  return t;
}

// A cmap subtable of format 12: every code point, in groups whose glyphs follow their codes.
std::string sfnt_cmap_format12(const std::map<uint32_t, unsigned>& map) {
  std::vector<std::pair<uint32_t, uint32_t>> groups;  // first code, last code
  std::vector<unsigned> first_glyph;
  for (const auto& [code, glyph] : map) {
    if (!groups.empty() && groups.back().second + 1 == code &&
        first_glyph.back() + (code - groups.back().first) == glyph) {
      groups.back().second = code;
      continue;
    }
    groups.push_back({code, code});
    first_glyph.push_back(glyph);
  }
  std::string t;
  sfnt_u16(&t, 12);
  sfnt_u16(&t, 0);
  sfnt_u32(&t, static_cast<uint32_t>(16 + 12 * groups.size()));
  sfnt_u32(&t, 0);  // language
  sfnt_u32(&t, static_cast<uint32_t>(groups.size()));
  for (size_t i = 0; i < groups.size(); i++) {
    sfnt_u32(&t, groups[i].first);
    sfnt_u32(&t, groups[i].second);
    sfnt_u32(&t, first_glyph[i]);
  }
  return t;
}

std::string sfnt_table_cmap(const std::map<uint32_t, unsigned>& map) {
  const std::string bmp = sfnt_cmap_format4(map), full = sfnt_cmap_format12(map);
  const uint32_t bmp_at = 4 + 4 * 8, full_at = bmp_at + static_cast<uint32_t>(bmp.size());
  std::string t;
  sfnt_u16(&t, 0);
  sfnt_u16(&t, 4);
  const struct {
    unsigned platform, encoding;
    uint32_t at;
  } records[] = {{0, 3, bmp_at}, {0, 4, full_at}, {3, 1, bmp_at}, {3, 10, full_at}};
  for (const auto& r : records) {
    sfnt_u16(&t, r.platform);
    sfnt_u16(&t, r.encoding);
    sfnt_u32(&t, r.at);
  }
  return t + bmp + full;
}

// Text of the font (UTF-8 where it is that, else Latin-1) as UTF-16, big-endian.
std::string sfnt_utf16(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int more = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    uint32_t code = c & (0x3F >> more);
    bool utf8 = more > 0 && i + more < text.size();
    for (int k = 1; utf8 && k <= more; k++) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      utf8 = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    utf8 = utf8 && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000) && code >= (more == 1 ? 0x80u : more == 2 ? 0x800u : 0x10000u);
    if (!utf8) code = c;
    i += utf8 ? static_cast<size_t>(more) + 1 : 1;
    if (code >= 0x10000) {
      sfnt_u16(&out, 0xD800 + ((code - 0x10000) >> 10));
      sfnt_u16(&out, 0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      sfnt_u16(&out, code);
    }
  }
  return out;
}

// The PostScript name: printable ASCII without blanks and the characters it keeps for itself.
std::string sfnt_postscript_name(const SfntFont& s) {
  std::string name;
  for (char c : s.family + "-" + s.style)
    if (c > 0x20 && c < 0x7F && !std::strchr("[](){}<>/%", c) && name.size() < 63) name += c;
  return name;
}

std::string sfnt_table_name(const Font& font, const SfntFont& s) {
  const std::string full = s.style == "Regular" ? s.family : s.family + " " + s.style;
  std::vector<std::pair<unsigned, std::string>> names;
  const std::string copyright = sfnt_property(font, "COPYRIGHT");
  if (!copyright.empty()) names.push_back({0, copyright});
  names.push_back({1, s.family});
  names.push_back({2, s.style});
  names.push_back({3, full + ";" + std::to_string(s.ppem) + "px"});
  names.push_back({4, full});
  names.push_back({5, "Version 1.0"});
  names.push_back({6, sfnt_postscript_name(s)});
  std::string t, strings;
  sfnt_u16(&t, 0);
  sfnt_u16(&t, static_cast<unsigned>(names.size()));
  sfnt_u16(&t, static_cast<unsigned>(6 + 12 * names.size()));
  for (const auto& [id, text] : names) {
    const std::string utf16 = sfnt_utf16(text.substr(0, 16000));
    for (unsigned v : {3u, 1u, 0x409u, id}) sfnt_u16(&t, v);
    sfnt_u16(&t, static_cast<unsigned>(utf16.size()));
    sfnt_u16(&t, static_cast<unsigned>(strings.size()));
    strings += utf16;
  }
  return t + strings;
}

// The blocks of the OS/2 table's Unicode ranges that pixel fonts mostly cover: a range's bit is
// set where the font has a code point in one of its blocks (those of other ranges are not said).
constexpr struct {
  int bit;
  uint32_t first, last;
} SFNT_UNICODE_RANGES[] = {
    {0, 0x0000, 0x007F},   {1, 0x0080, 0x00FF},   {2, 0x0100, 0x017F},   {3, 0x0180, 0x024F},
    {4, 0x0250, 0x02AF},   {5, 0x02B0, 0x02FF},   {6, 0x0300, 0x036F},   {7, 0x0370, 0x03FF},
    {9, 0x0400, 0x052F},   {10, 0x0530, 0x058F},  {11, 0x0590, 0x05FF},  {13, 0x0600, 0x06FF},
    {24, 0x0E00, 0x0E7F},  {29, 0x1E00, 0x1EFF},  {30, 0x1F00, 0x1FFF},  {31, 0x2000, 0x206F},
    {32, 0x2070, 0x209F},  {33, 0x20A0, 0x20CF},  {35, 0x2100, 0x214F},  {36, 0x2150, 0x218F},
    {37, 0x2190, 0x21FF},  {38, 0x2200, 0x22FF},  {39, 0x2300, 0x23FF},  {40, 0x2400, 0x243F},
    {42, 0x2460, 0x24FF},  {43, 0x2500, 0x257F},  {44, 0x2580, 0x259F},  {45, 0x25A0, 0x25FF},
    {46, 0x2600, 0x26FF},  {47, 0x2700, 0x27BF},  {48, 0x3000, 0x303F},  {49, 0x3040, 0x309F},
    {50, 0x30A0, 0x30FF},  {51, 0x3100, 0x312F},  {52, 0x3130, 0x318F},  {56, 0xAC00, 0xD7AF},
    {57, 0x10000, 0x10FFFF}, {59, 0x4E00, 0x9FFF}, {60, 0xE000, 0xF8FF},  {61, 0xF900, 0xFAFF},
    {62, 0xFB00, 0xFB4F},  {65, 0xFE30, 0xFE4F},  {68, 0xFF00, 0xFFEF},  {69, 0xFFF0, 0xFFFF},
    {25, 0x0E80, 0x0EFF},  {28, 0x10A0, 0x10FF},  {34, 0x20D0, 0x20FF},  {41, 0x2440, 0x245F},
    {54, 0x3200, 0x32FF},  {55, 0x3300, 0x33FF},  {59, 0x2E80, 0x2FFF},  {59, 0x3190, 0x319F},
    {59, 0x3400, 0x4DBF},  {82, 0x2800, 0x28FF},
};

// Whether the font has every code point from first to last but those in skip.
bool sfnt_covers(const std::map<uint32_t, unsigned>& map, uint32_t first, uint32_t last, uint32_t skip = 0) {
  for (uint32_t c = first; c <= last; c++)
    if (c != skip && !map.count(c)) return false;
  return true;
}

std::string sfnt_unicode_ranges(const std::map<uint32_t, unsigned>& map) {
  uint32_t bits[4] = {0, 0, 0, 0};
  for (const auto& r : SFNT_UNICODE_RANGES) {
    const auto at = map.lower_bound(r.first);
    if (at != map.end() && at->first <= r.last) bits[r.bit / 32] |= 1u << (r.bit % 32);
  }
  std::string t;
  for (uint32_t v : bits) sfnt_u32(&t, v);
  return t;
}

// The Windows code pages whose letters the font has all of: 1252 (with Macintosh Roman), 1251 and
// 1253.
uint32_t sfnt_code_pages(const std::map<uint32_t, unsigned>& map) {
  uint32_t pages = sfnt_covers(map, 0x20, 0x7E) && sfnt_covers(map, 0xC0, 0xFF) ? (1u << 0 | 1u << 29) : 0;
  if (sfnt_covers(map, 0x410, 0x44F)) pages |= 1u << 2;
  if (sfnt_covers(map, 0x391, 0x3C9, 0x3A2)) pages |= 1u << 3;
  return pages;
}

int sfnt_number_property(const Font& font, const char* key) {
  return static_cast<int>(std::strtol(sfnt_property(font, key).c_str(), nullptr, 10));
}

std::string sfnt_table_os2(const Font& font, const SfntFont& s, const std::map<uint32_t, unsigned>& map) {
  const int upem = s.unit * s.ppem;
  long advances = 0, counted = 0;
  int y0 = 0, y1 = 0;
  for (size_t i = 1; i < s.glyphs.size(); i++) {
    if (s.glyphs[i].advance > 0) advances += s.glyphs[i].advance, counted++;
    if (!sfnt_drawn(s, i)) continue;
    const SfntBox b = sfnt_box(s, s.glyphs[i]);
    y0 = std::min(y0, b.bottom), y1 = std::max(y1, b.top);
  }
  std::string t;
  sfnt_u16(&t, 4);
  sfnt_i16(&t, counted ? static_cast<int>(advances * s.unit / counted) : 0);
  sfnt_u16(&t, static_cast<unsigned>(s.weight));
  sfnt_u16(&t, 5);  // width class: normal
  sfnt_u16(&t, 0);  // embedding: installable
  for (int v : {upem * 65 / 100, upem * 60 / 100, 0, upem * 7 / 100, upem * 65 / 100, upem * 60 / 100, 0,
                upem * 48 / 100})
    sfnt_i16(&t, v);  // sub- and superscript sizes and offsets
  sfnt_i16(&t, s.unit);                      // strikeout size: a dot
  sfnt_i16(&t, (s.ascent / 3) * s.unit);     // and its place
  sfnt_i16(&t, 0);                           // family class
  t.append(10, '\0');                        // PANOSE: any
  t += sfnt_unicode_ranges(map);
  t += "    ";                               // vendor
  sfnt_u16(&t, 0x80 | (s.italic ? 0x01 : 0) | (s.weight >= 700 ? 0x20 : 0) | (s.italic || s.weight >= 700 ? 0 : 0x40));
  sfnt_u16(&t, map.empty() ? 0 : std::min<uint32_t>(map.begin()->first, 0xFFFF));
  sfnt_u16(&t, map.empty() ? 0 : std::min<uint32_t>(map.rbegin()->first, 0xFFFF));
  sfnt_i16(&t, s.ascent * s.unit);
  sfnt_i16(&t, -s.descent * s.unit);
  sfnt_i16(&t, 0);  // line gap
  sfnt_u16(&t, static_cast<unsigned>(std::max(s.ascent, y1)) * s.unit);
  sfnt_u16(&t, static_cast<unsigned>(std::max(s.descent, -y0)) * s.unit);
  sfnt_u32(&t, sfnt_code_pages(map));
  sfnt_u32(&t, 0);
  sfnt_i16(&t, sfnt_number_property(font, "X_HEIGHT") * s.unit);
  sfnt_i16(&t, sfnt_number_property(font, "CAP_HEIGHT") * s.unit);
  sfnt_u16(&t, 0);     // default character
  sfnt_u16(&t, 0x20);  // break character
  sfnt_u16(&t, 1);     // context
  return t;
}

std::string sfnt_table_post(const SfntFont& s) {
  bool fixed = true;
  for (size_t i = 2; i < s.glyphs.size(); i++) fixed = fixed && s.glyphs[i].advance == s.glyphs[1].advance;
  std::string t;
  sfnt_u32(&t, 0x00030000);  // no glyph names
  sfnt_u32(&t, 0);           // italic angle
  sfnt_i16(&t, -s.unit);     // underline: a dot below the baseline, a dot thick
  sfnt_i16(&t, s.unit);
  sfnt_u32(&t, fixed ? 1 : 0);
  for (int i = 0; i < 4; i++) sfnt_u32(&t, 0);
  return t;
}

uint32_t sfnt_checksum(const std::string& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; k++) word = word << 8 | (i + k < data.size() ? static_cast<uint8_t>(data[i + k]) : 0);
    sum += word;
  }
  return sum;
}

}  // namespace

void sfnt_u8(std::string* out, unsigned v) { out->push_back(static_cast<char>(v & 0xFF)); }
void sfnt_u16(std::string* out, unsigned v) {
  sfnt_u8(out, v >> 8);
  sfnt_u8(out, v);
}
void sfnt_u32(std::string* out, uint32_t v) {
  sfnt_u16(out, v >> 16);
  sfnt_u16(out, v & 0xFFFF);
}

int sfnt_prepare(const Font& font, bool strike, SfntFont* s, ConvError* error) {
  if (font.glyphs.empty()) return conv_fail(error, "no glyphs to write");
  if (font.glyphs.size() + 1 > static_cast<size_t>(SFNT_MAX_GLYPHS))
    return conv_fail(error, std::to_string(font.glyphs.size()) + " glyphs: the file holds at most " +
                                std::to_string(SFNT_MAX_GLYPHS - 1) + " besides its .notdef");
  s->ascent = font.kind == FONT_BDF && font.bdf_yoff_own ? font.height + font.bdf_yoff : font_ascent(font);
  s->descent = font.height - s->ascent;
  s->xoff = font.bdf_xoff;
  s->ppem = sfnt_pixel_size(font);
  s->glyphs.clear();
  s->glyphs.push_back({{0, 0, font.width, font.height}, font.width});
  // How far from the origin anything reaches, in dots: every coordinate must be a font unit.
  long reach = std::max({std::abs(s->xoff), std::abs(s->xoff + font.width), std::abs(s->ascent), std::abs(s->descent),
                         s->ppem});
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const FontGlyph& g = font.glyphs[i];
    const int advance = font_glyph_advance(font, g);
    if (advance < 0 || (strike && advance > SFNT_MAX_ADVANCE))
      return conv_fail(error, "glyph " + font_dir_names(font)[i] + ": an advance of " + std::to_string(advance) +
                                  " dots (a bitmap strike holds 0 to " + std::to_string(SFNT_MAX_ADVANCE) + ")");
    s->glyphs.push_back({img_tight_box(g.img), advance});
    reach = std::max<long>(reach, advance);
  }
  if (reach > SFNT_MAX_UNITS)
    return conv_fail(error, "the glyphs reach " + std::to_string(reach) + " dots from their origin (at most " +
                                std::to_string(SFNT_MAX_UNITS) + ")");
  s->unit = std::clamp((SFNT_UNITS_PER_EM + s->ppem / 2) / s->ppem, 1, static_cast<int>(SFNT_MAX_UNITS / reach));
  if (strike && (s->xoff < -SFNT_STRIKE_REACH - 1 || s->xoff + font.width > SFNT_STRIKE_REACH ||
                 s->ascent > SFNT_STRIKE_REACH || s->descent > SFNT_STRIKE_REACH + 1))
    return conv_fail(error, "the cell reaches more than " + std::to_string(SFNT_STRIKE_REACH) +
                                " dots from the glyph origin, more than a bitmap strike holds");
  sfnt_names(font, s);
  return 1;
}

// The properties the files keep: in the name table, OS/2, the metrics and the strike's size.
constexpr const char* SFNT_KEPT_PROPERTIES[] = {"FAMILY_NAME", "WEIGHT_NAME", "SLANT",       "COPYRIGHT", "X_HEIGHT",
                                                "CAP_HEIGHT",  "PIXEL_SIZE",  "FONT_ASCENT", "FONT_DESCENT"};
// The header lines made again of the glyphs and the pixel size.
constexpr const char* SFNT_MADE_HEADER[] = {"STARTFONT", "SIZE", "FONTBOUNDINGBOX"};

std::string sfnt_notice(const Font& font) {
  size_t sequences = 0, taken = 0, own = 0;
  std::set<uint32_t> given;
  for (const FontGlyph& g : font.glyphs) {
    sequences += g.seqs.size();
    own += font.own_codes && !g.codes.empty();
    if (!font.own_codes)
      for (uint32_t c : g.codes) taken += !given.insert(c).second;
  }
  size_t properties = 0, header = 0;
  for (const std::string& p : font.bdf_properties)
    properties += std::none_of(std::begin(SFNT_KEPT_PROPERTIES), std::end(SFNT_KEPT_PROPERTIES),
                               [&](const char* key) { return bdf_is(p, key); });
  for (const std::string& h : font.bdf_header)
    header += std::none_of(std::begin(SFNT_MADE_HEADER), std::end(SFNT_MADE_HEADER),
                           [&](const char* key) { return bdf_is(h, key); });
  // One clause for each kind of loss, with why the file cannot hold it.
  std::string said;
  auto clause = [&](const std::string& what, const char* why) {
    if (!what.empty()) said += (said.empty() ? "" : "; ") + what + " (" + why + ")";
  };
  auto count = [](std::string* to, size_t n, const std::string& one, const std::string& many) {
    if (n) *to += (to->empty() ? "" : ", ") + std::to_string(n) + (n == 1 ? one : many);
  };
  std::string cmap, codes, facts;
  count(&cmap, sequences, " sequence left out", " sequences left out");
  count(&cmap, taken, " code point of two glyphs given to the first alone",
        " code points of two glyphs given to the first alone");
  clause(cmap, "a cmap maps each code point to one glyph");
  count(&codes, own, " glyph without a place in the cmap", " glyphs without a place in the cmap");
  clause(codes, ("their codes are " + font.charset + "'s own, which a cmap of Unicode code points cannot name").c_str());
  count(&facts, properties, " BDF property", " BDF properties");
  count(&facts, header, " BDF header line", " BDF header lines");
  if (!facts.empty()) facts += " left out";
  clause(facts, "an OpenType font keeps of them the family, style, copyright, metrics and pixel size");
  return said;
}

void sfnt_common_tables(const Font& font, const SfntFont& s, const SfntOutlines* outlines,
                        std::vector<SfntTable>* tables) {
  const std::map<uint32_t, unsigned> map = sfnt_code_map(font);
  tables->push_back({"head", sfnt_table_head(s, outlines)});
  tables->push_back({"hhea", sfnt_table_hhea(s)});
  tables->push_back({"hmtx", sfnt_table_hmtx(s)});
  tables->push_back({"maxp", sfnt_table_maxp(s, outlines)});
  tables->push_back({"cmap", sfnt_table_cmap(map)});
  tables->push_back({"name", sfnt_table_name(font, s)});
  tables->push_back({"OS/2", sfnt_table_os2(font, s, map)});
  tables->push_back({"post", sfnt_table_post(s)});
}

void sfnt_strike_tables(const Font& font, const SfntFont& s, std::vector<SfntTable>* tables) {
  // EBDT: each glyph in image format 1, its small metrics and its box's rows, a whole byte each.
  std::string ebdt;
  sfnt_u32(&ebdt, 0x00020000);
  std::vector<uint32_t> offsets;
  int width_max = 0, origin_sb = 0, advance_sb = 0, before_bl = 0, after_bl = 0;
  bool any = false;
  for (size_t i = 0; i < s.glyphs.size(); i++) {
    const SfntGlyph& g = s.glyphs[i];
    const SfntBox b = sfnt_box(s, g);
    offsets.push_back(static_cast<uint32_t>(ebdt.size() - 4));
    sfnt_u8(&ebdt, static_cast<unsigned>(g.box.height));
    sfnt_u8(&ebdt, static_cast<unsigned>(g.box.width));
    sfnt_i8(&ebdt, g.box.width ? b.left : 0);
    sfnt_i8(&ebdt, g.box.width ? b.top : 0);
    sfnt_u8(&ebdt, static_cast<unsigned>(g.advance));
    for (int y = 0; y < g.box.height; y++)
      for (int x0 = 0; x0 < g.box.width; x0 += 8) {
        unsigned byte = 0;
        for (int x = x0; x < x0 + 8 && x < g.box.width; x++)
          if (i > 0 && img_dot(font.glyphs[i - 1].img, g.box.left + x, g.box.top + y)) byte |= 0x80u >> (x - x0);
        sfnt_u8(&ebdt, byte);
      }
    width_max = std::max(width_max, g.advance);
    if (!sfnt_drawn(s, i)) continue;
    if (!any) origin_sb = b.left, advance_sb = g.advance - b.right, before_bl = b.top, after_bl = b.bottom;
    any = true;
    origin_sb = std::min(origin_sb, b.left), advance_sb = std::min(advance_sb, g.advance - b.right);
    before_bl = std::max(before_bl, b.top), after_bl = std::min(after_bl, b.bottom);
  }
  offsets.push_back(static_cast<uint32_t>(ebdt.size() - 4));
  width_max = std::min(width_max, SFNT_MAX_ADVANCE);
  advance_sb = std::clamp(advance_sb, -128, 127);
  // EBLC: one strike, one range of glyphs, its index of format 1 (four-byte offsets).
  const unsigned last = static_cast<unsigned>(s.glyphs.size() - 1);
  const uint32_t array_at = 8 + 48, index_size = 8 + 8 + 4 * static_cast<uint32_t>(offsets.size());
  std::string eblc;
  sfnt_u32(&eblc, 0x00020000);
  sfnt_u32(&eblc, 1);  // strikes
  sfnt_u32(&eblc, array_at);
  sfnt_u32(&eblc, index_size);
  sfnt_u32(&eblc, 1);  // index subtables
  sfnt_u32(&eblc, 0);  // colour
  for (int direction = 0; direction < 2; direction++) {  // line metrics, horizontal and vertical
    sfnt_i8(&eblc, s.ascent);
    sfnt_i8(&eblc, -s.descent);
    sfnt_u8(&eblc, static_cast<unsigned>(width_max));
    sfnt_i8(&eblc, 1);  // caret slope upright
    sfnt_i8(&eblc, 0);
    sfnt_i8(&eblc, 0);
    for (int v : {origin_sb, advance_sb, before_bl, after_bl, 0, 0}) sfnt_i8(&eblc, v);
  }
  sfnt_u16(&eblc, 0);
  sfnt_u16(&eblc, last);
  sfnt_u8(&eblc, static_cast<unsigned>(s.ppem));
  sfnt_u8(&eblc, static_cast<unsigned>(s.ppem));
  sfnt_u8(&eblc, 1);     // one bit a dot
  sfnt_u8(&eblc, 0x01);  // horizontal metrics
  sfnt_u16(&eblc, 0);    // the range of glyphs
  sfnt_u16(&eblc, last);
  sfnt_u32(&eblc, 8);
  sfnt_u16(&eblc, 1);  // index format 1
  sfnt_u16(&eblc, 1);  // image format 1
  sfnt_u32(&eblc, 4);  // where the images start in EBDT
  for (uint32_t o : offsets) sfnt_u32(&eblc, o);
  tables->push_back({"EBDT", ebdt});
  tables->push_back({"EBLC", eblc});
}

std::string sfnt_assemble(std::vector<SfntTable> tables) {
  std::sort(tables.begin(), tables.end(),
            [](const SfntTable& a, const SfntTable& b) { return std::memcmp(a.tag, b.tag, 4) < 0; });
  const unsigned count = static_cast<unsigned>(tables.size());
  unsigned power = 1, log = 0;
  while (power * 2 <= count) power *= 2, log++;
  std::string out;
  sfnt_u32(&out, 0x00010000);
  sfnt_u16(&out, count);
  sfnt_u16(&out, power * 16);
  sfnt_u16(&out, log);
  sfnt_u16(&out, count * 16 - power * 16);
  uint32_t at = 12 + 16 * count;
  size_t head_at = 0;
  for (const SfntTable& t : tables) {
    out.append(t.tag, 4);
    sfnt_u32(&out, sfnt_checksum(t.data));
    sfnt_u32(&out, at);
    sfnt_u32(&out, static_cast<uint32_t>(t.data.size()));
    if (std::memcmp(t.tag, "head", 4) == 0) head_at = at;
    at += static_cast<uint32_t>((t.data.size() + 3) & ~size_t{3});
  }
  for (const SfntTable& t : tables) {
    out += t.data;
    out.append((4 - t.data.size() % 4) % 4, '\0');
  }
  const uint32_t adjust = 0xB1B0AFBA - sfnt_checksum(out);
  for (int k = 0; k < 4; k++) out[head_at + 8 + k] = static_cast<char>(adjust >> (24 - 8 * k));
  return out;
}
