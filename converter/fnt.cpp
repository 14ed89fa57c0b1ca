// Windows raster fonts: FNT (versions 2 and 3) read and written, and FON (a 16-bit executable,
// NE, holding FNTs as font resources) read. A FNT holds one byte-coded range of characters in a
// Windows charset; each glyph is its own width by the font's height, stored in columns of 8 dots
// (all rows of the first 8 columns, then the next), the leftmost dot the most significant bit.
// The font comes apart as the BDF of it would: its header in properties (the Windows values in
// WINDOWS_* properties of their own), each glyph its width as DWIDTH, its codes read in the
// charset's code page, so that it is written back as it was.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

#include "converter/bdf.h"
#include "converter/charset.h"

namespace {

constexpr size_t FNT_V2_HEADER = 118, FNT_V3_HEADER = 148;

// The Windows charsets and the code page each stands for; the others keep their own codes.
struct FntCharset {
  int id;
  const char* name;  // as X fonts name it, registry-encoding
};
constexpr FntCharset fnt_charsets[] = {
    {0, "MICROSOFT-CP1252"},   {161, "MICROSOFT-CP1253"}, {162, "MICROSOFT-CP1254"}, {163, "MICROSOFT-CP1258"},
    {177, "MICROSOFT-CP1255"}, {178, "MICROSOFT-CP1256"}, {186, "MICROSOFT-CP1257"}, {204, "MICROSOFT-CP1251"},
    {222, "MICROSOFT-CP874"},  {238, "MICROSOFT-CP1250"}, {255, "MICROSOFT-CP437"},
};

std::string fnt_charset_name(int id) {
  for (const FntCharset& c : fnt_charsets)
    if (c.id == id) return c.name;
  return "MICROSOFT-CHARSET" + std::to_string(id);
}

int fnt_u16(const std::string& d, size_t at) {
  return static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8;
}
uint32_t fnt_u32(const std::string& d, size_t at) { return static_cast<uint32_t>(fnt_u16(d, at)) | static_cast<uint32_t>(fnt_u16(d, at + 2)) << 16; }

void put16(std::string* out, long v) {
  *out += static_cast<char>(v & 0xFF);
  *out += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string* out, long v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16 & 0xFFFF);
}

std::string fnt_quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A property's number, else the fallback.
long fnt_number(const std::vector<std::string>& props, const char* key, long otherwise) {
  const std::string v = bdf_property(props, key);
  if (v.empty()) return otherwise;
  char* end;
  const long n = std::strtol(v.c_str(), &end, 10);
  return *end == 0 ? n : otherwise;
}

// A character of a FNT's table: its width and where its bitmap starts.
struct FntChar {
  int width;
  size_t offset;
};

// The character table, each bitmap checked against the file's end; *width the widest.
int fnt_read_chars(const std::string& data, const ImageLimits& limits, int version, int height,
                   std::vector<FntChar>* chars, int* width, ConvError* error) {
  const size_t header = version == 0x300 ? FNT_V3_HEADER : FNT_V2_HEADER;
  const size_t entry = version == 0x300 ? 6 : 4;
  const size_t count = chars->size();
  if (data.size() < header + count * entry) return conv_fail(error, "a character table beyond the end of the file");
  *width = 1;
  for (size_t i = 0; i < count; i++) {
    const size_t at = header + i * entry;
    FntChar& c = (*chars)[i];
    c = {fnt_u16(data, at), version == 0x300 ? fnt_u32(data, at + 2) : static_cast<size_t>(fnt_u16(data, at + 2))};
    if (c.width > limits.width || height > limits.height) {
      char text[160];
      std::snprintf(text, sizeof text, "its cell of %d x %d dots is larger than the largest pattern, %d x %d",
                    std::max(c.width, *width), height, limits.width, limits.height);
      return conv_fail(error, text);
    }
    const size_t bytes = static_cast<size_t>((c.width + 7) / 8) * static_cast<size_t>(height);
    if (c.offset > data.size() || bytes > data.size() - c.offset)
      return conv_fail(error, "a character's bitmap beyond the end of the file");
    *width = std::max(*width, c.width);
  }
  return 1;
}

// The header's facts as the BDF of the font gives them: its face name, charset, SIZE and the
// properties, the Windows values among them in WINDOWS_* properties.
void fnt_read_facts(const std::string& data, int version, int first, Font* f) {
  const int height = f->height, ascent = f->ascent;
  const int charset = static_cast<uint8_t>(data[85]);
  // The face name, and the copyright without its padding.
  const uint32_t face = fnt_u32(data, 105);
  if (face < data.size()) {
    const size_t end = data.find('\0', face);
    f->name = data.substr(face, (end == std::string::npos ? data.size() : end) - face);
  }
  std::string copyright = data.substr(6, 60);
  copyright.erase(std::find(copyright.begin(), copyright.end(), '\0'), copyright.end());
  for (std::string* text : {&f->name, &copyright})
    for (char& c : *text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  f->charset = fnt_charset_name(charset);
  const size_t dash = f->charset.find('-');
  const int points = fnt_u16(data, 68), vres = fnt_u16(data, 70), hres = fnt_u16(data, 72);
  f->bdf_header = {"STARTFONT 2.1", "SIZE " + std::to_string(points) + " " + std::to_string(hres) + " " + std::to_string(vres)};
  f->bdf_properties = {
      "FAMILY_NAME " + fnt_quoted(f->name),
      "WEIGHT_NAME " + fnt_quoted(fnt_u16(data, 83) >= 700 ? "Bold" : "Medium"),
      "SLANT " + fnt_quoted(data[80] ? "I" : "R"),
      "PIXEL_SIZE " + std::to_string(height),
      "POINT_SIZE " + std::to_string(points * 10),
      "RESOLUTION_X " + std::to_string(hres),
      "RESOLUTION_Y " + std::to_string(vres),
      "SPACING " + fnt_quoted(fnt_u16(data, 86) ? "C" : "P"),
      "AVERAGE_WIDTH " + std::to_string(fnt_u16(data, 91) * 10),
      "CHARSET_REGISTRY " + fnt_quoted(f->charset.substr(0, dash)),
      "CHARSET_ENCODING " + fnt_quoted(f->charset.substr(dash + 1)),
      "COPYRIGHT " + fnt_quoted(copyright),
      "FONT_ASCENT " + std::to_string(ascent),
      "FONT_DESCENT " + std::to_string(height - ascent),
      "DEFAULT_CHAR " + std::to_string(first + static_cast<uint8_t>(data[97])),
      "WINDOWS_VERSION " + std::to_string(version >> 8),
      "WINDOWS_WEIGHT " + std::to_string(fnt_u16(data, 83)),
      "WINDOWS_CHARSET " + std::to_string(charset),
      "WINDOWS_PITCH_AND_FAMILY " + std::to_string(static_cast<uint8_t>(data[90])),
      "WINDOWS_INTERNAL_LEADING " + std::to_string(fnt_u16(data, 76)),
      "WINDOWS_EXTERNAL_LEADING " + std::to_string(fnt_u16(data, 78)),
      "WINDOWS_UNDERLINE " + std::to_string(static_cast<uint8_t>(data[81])),
      "WINDOWS_STRIKEOUT " + std::to_string(static_cast<uint8_t>(data[82])),
      "WINDOWS_BREAK_CHAR " + std::to_string(static_cast<uint8_t>(data[98])),
  };
}

// Each character's glyph: its dots from its columns of 8, its code read in the charset.
void fnt_read_glyphs(const std::string& data, const std::vector<FntChar>& chars, int first, Font* f) {
  const int width = f->width, height = f->height;
  const Charset cs = charset_of(f->charset);
  f->own_codes = cs.kind == CHARSET_OWN;
  f->glyphs.resize(chars.size());
  for (size_t i = 0; i < chars.size(); i++) {
    FontGlyph& g = f->glyphs[i];
    const int code = first + static_cast<int>(i), w = chars[i].width;
    img_init(&g.img, width, height);
    for (int x = 0; x < w; x++)
      for (int y = 0; y < height; y++)
        if (static_cast<uint8_t>(data[chars[i].offset + static_cast<size_t>(x / 8 * height + y)]) >> (7 - x % 8) & 1)
          img_set(&g.img, x, y, 1);
    uint32_t unicode = 0;
    if (charset_to_unicode(cs, code, &unicode)) g.codes = {unicode};
    g.has_code = !g.codes.empty();
    g.bdf_name = g.has_code && !f->own_codes ? "uni" + font_hex(unicode) : "char" + std::to_string(code);
    g.bdf_encoding = std::to_string(code);
    g.bdf_dwidth = std::to_string(w) + " 0";
    g.bdf_bbx = std::to_string(w) + " " + std::to_string(height) + " 0 " + std::to_string(f->ascent - height);
    g.bdf_sum = bdf_dots_sum(g.img);
  }
}

// The Windows charset of a font to write: the one it was, else the one its registry names where
// that is a Windows code page, else ANSI (0, code page 1252); -1 for a font of its own codes.
int fnt_charset_for(const Font& f, const Charset& cs) {
  int charset = static_cast<int>(fnt_number(f.bdf_properties, "WINDOWS_CHARSET", -1));
  if (charset < 0 && cs.kind == CHARSET_MAPPED)
    for (const FntCharset& c : fnt_charsets)
      if (charset_of(c.name).codes == cs.codes) charset = c.id;
  if (charset < 0 && cs.kind == CHARSET_OWN) return -1;
  return charset < 0 ? 0 : charset;
}

// What a FNT cannot hold as the font has it: a glyph's aliases, its sequences, a glyph whose code
// another took first.
struct FntLeftOut {
  size_t aliases = 0, sequences = 0, taken = 0;
};

// Each glyph's byte: its ENCODING in a font of the charset (the codes then as they are), else its
// first code point's place in the code page; a glyph without one cannot be written, and of two of
// one byte the first keeps it.
int fnt_codes(const Font& f, const Charset& cs, int charset, std::map<int, size_t>* by_code, FntLeftOut* left,
              ConvError* error) {
  const Charset windows = charset_of(fnt_charset_name(charset));
  const bool from_unicode = cs.kind != CHARSET_OWN && cs.codes != windows.codes;
  long lost = 0;
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    const FontGlyph& g = f.glyphs[i];
    if (g.codes.size() > 1) left->aliases += g.codes.size() - 1;
    left->sequences += g.seqs.size();
    long code = -1;
    if (from_unicode) {
      if (g.has_code && !charset_from_unicode(windows, g.codes[0], &code)) code = -1;
    } else {
      long e[2];
      if (bdf_numbers("ENCODING " + g.bdf_encoding, 1, e) && e[0] >= 0) code = e[0];
    }
    if (code < 0 || code > 255) {
      lost++;
      continue;
    }
    left->taken += !by_code->emplace(static_cast<int>(code), i).second;
  }
  if (lost > 0)
    return conv_fail(error, std::to_string(lost) + (lost == 1 ? " glyph has" : " glyphs have") +
                                " no code of one byte in the font's Windows charset " + fnt_charset_name(charset) +
                                ", and a FNT holds no others");
  if (by_code->empty()) return conv_fail(error, "no glyphs to write");
  return 1;
}

// The characters of the range from first to last: each one's width, bitmap and whether the font
// has no glyph for it.
struct FntCells {
  int first = 0, last = 0;
  std::vector<int> widths;
  std::vector<bool> gaps;
  std::vector<std::string> bitmaps;
  int max_width = 0;
  long sum = 0;  // of the widths
  long default_char = 0;  // from first
};

// A glyph's columns of 8 dots at its width (its DWIDTH, at least 1: readers refuse a glyph of
// none), the cell's rows.
int fnt_glyph_bits(const Font& f, const FontGlyph& g, int* width, std::string* bits, ConvError* error) {
  const int height = f.height;
  long dw[2];
  const int w = bdf_numbers("DWIDTH " + g.bdf_dwidth, 2, dw) ? static_cast<int>(dw[0]) : f.width;
  if (w < 1 || w > 0xFFFF)
    return conv_fail(error, "glyph " + g.bdf_name + ": " + std::to_string(w) +
                                " dots wide, and a FNT's glyphs are 1 to 65535 wide");
  // Dots right of the advance or left of the origin would be lost.
  for (int y = 0; y < f.height; y++)
    for (int x = 0; x < f.width; x++)
      if (img_dot(g.img, x, y) && (x + f.bdf_xoff < 0 || x + f.bdf_xoff >= w))
        return conv_fail(error, "glyph " + g.bdf_name + ": a dot outside its width of " + std::to_string(w) +
                                    ", which a FNT cannot hold");
  bits->assign(static_cast<size_t>((w + 7) / 8) * static_cast<size_t>(height), '\0');
  for (int x = 0; x < w; x++)
    for (int y = 0; y < height; y++) {
      const int cx = x - f.bdf_xoff, cy = y;
      if (cx >= 0 && cx < f.width && cy < f.height && img_dot(g.img, cx, cy))
        (*bits)[static_cast<size_t>(x / 8 * height + y)] |= static_cast<char>(0x80 >> (x % 8));
    }
  *width = w;
  return 1;
}

// The bitmaps of the range; a code of it without a glyph is a blank one as wide as the default
// character.
int fnt_cells(const Font& f, const std::map<int, size_t>& by_code, FntCells* cells, ConvError* error) {
  cells->first = by_code.begin()->first, cells->last = by_code.rbegin()->first;
  for (int c = cells->first; c <= cells->last; c++) {
    const auto at = by_code.find(c);
    int w = 0;
    std::string bits;
    if (at != by_code.end() && !fnt_glyph_bits(f, f.glyphs[at->second], &w, &bits, error)) return 0;
    cells->widths.push_back(w);
    cells->bitmaps.push_back(bits);
    cells->gaps.push_back(at == by_code.end());
    cells->max_width = std::max(cells->max_width, w);
    cells->sum += w;
  }
  const int first = cells->first;
  long default_char = fnt_number(f.bdf_properties, "DEFAULT_CHAR", first) - first;
  if (default_char < 0 || default_char > cells->last - first || cells->gaps[static_cast<size_t>(default_char)])
    default_char = 0;
  cells->default_char = default_char;
  for (size_t i = 0; i < cells->widths.size(); i++)
    if (cells->gaps[i]) {
      cells->widths[i] = cells->widths[static_cast<size_t>(default_char)];
      cells->bitmaps[i].assign(static_cast<size_t>((cells->widths[i] + 7) / 8) * static_cast<size_t>(f.height), '\0');
      cells->sum += cells->widths[i];
    }
  return 1;
}

// Where the parts of the file stand: the header, the table, each bitmap, the face name.
struct FntLayout {
  int version = 0x300;
  size_t header = FNT_V3_HEADER, entry = 6, table = 0;
  std::vector<size_t> offsets;
  size_t face_at = 0, size = 0;
  std::string face;
};

int fnt_layout(const Font& f, const FntCells& cells, FntLayout* l, ConvError* error) {
  const std::vector<std::string>& props = f.bdf_properties;
  l->version = static_cast<int>(fnt_number(props, "WINDOWS_VERSION", 3)) == 2 ? 0x200 : 0x300;
  l->header = l->version == 0x300 ? FNT_V3_HEADER : FNT_V2_HEADER, l->entry = l->version == 0x300 ? 6 : 4;
  l->table = static_cast<size_t>(cells.last - cells.first + 2) * l->entry;
  const std::string family = bdf_property(props, "FAMILY_NAME");
  l->face = !family.empty() ? family : f.name.empty() ? "yarvo" : f.name;
  size_t at = l->header + l->table;
  for (const std::string& b : cells.bitmaps) l->offsets.push_back(at), at += b.size();
  l->face_at = at, l->size = l->face_at + l->face.size() + 1;
  if (l->version == 0x200 && at > 0xFFFF) return conv_fail(error, "more bitmap bytes than a FNT of version 2 reaches");
  if (l->size > 0xFFFFFFFFu) return conv_fail(error, "more bitmap bytes than a FNT holds");
  return 1;
}

// The header: version 2's 118 bytes, version 3's 148.
void fnt_put_header(const Font& f, int charset, const FntCells& cells, const FntLayout& l, std::string* out) {
  const std::vector<std::string>& props = f.bdf_properties;
  const int top = f.height + f.bdf_yoff, height = f.height;  // rows above the baseline, and all
  const std::vector<int>& widths = cells.widths;
  const bool fixed = std::all_of(widths.begin(), widths.end(), [&](int w) { return w == widths[0]; });
  long size_v[3] = {height, 96, 96};
  for (const std::string& h : f.bdf_header)
    if (bdf_is(h, "SIZE")) bdf_numbers(h, 3, size_v);
  const int ascent = static_cast<int>(fnt_number(props, "FONT_ASCENT", top));
  std::string copyright = bdf_property(props, "COPYRIGHT").substr(0, 60);
  copyright.resize(60, '\0');
  put16(out, l.version);
  put32(out, static_cast<long>(l.size));
  *out += copyright;
  put16(out, 0);  // raster
  put16(out, size_v[0]);
  put16(out, size_v[2]);
  put16(out, size_v[1]);
  put16(out, std::clamp(ascent, 0, height));
  put16(out, fnt_number(props, "WINDOWS_INTERNAL_LEADING", 0));
  put16(out, fnt_number(props, "WINDOWS_EXTERNAL_LEADING", 0));
  *out += static_cast<char>(bdf_property(props, "SLANT") == "I" || bdf_property(props, "SLANT") == "O");
  *out += static_cast<char>(fnt_number(props, "WINDOWS_UNDERLINE", 0));
  *out += static_cast<char>(fnt_number(props, "WINDOWS_STRIKEOUT", 0));
  put16(out, fnt_number(props, "WINDOWS_WEIGHT", bdf_property(props, "WEIGHT_NAME") == "Bold" ? 700 : 400));
  *out += static_cast<char>(charset);
  put16(out, fixed ? widths[0] : 0);
  put16(out, height);
  *out += static_cast<char>(fnt_number(props, "WINDOWS_PITCH_AND_FAMILY", fixed ? 0x30 : 0x31));
  put16(out, fnt_number(props, "WINDOWS_AVERAGE_WIDTH",
                        (cells.sum + static_cast<long>(widths.size()) / 2) / static_cast<long>(widths.size())));
  put16(out, cells.max_width);
  *out += static_cast<char>(cells.first);
  *out += static_cast<char>(cells.last);
  *out += static_cast<char>(cells.default_char);
  *out += static_cast<char>(std::clamp(fnt_number(props, "WINDOWS_BREAK_CHAR", 0x20 - cells.first), 0L, 255L));
  put16(out, (cells.max_width + 7) / 8);  // the widest glyph's bytes a row
  put32(out, 0);                          // no device
  put32(out, static_cast<long>(l.face_at));
  put32(out, 0);  // the bits' place in memory, set when loaded
  put32(out, static_cast<long>(l.header + l.table));
  *out += '\0';
  if (l.version == 0x300) {
    put32(out, fixed ? 0x01 : 0x02);  // DFF_FIXED, DFF_PROPORTIONAL
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    out->append(16, '\0');
  }
}

// The notice of what was left out, in one line; empty when nothing was.
std::string fnt_notice(const FntLeftOut& left) {
  std::string said;
  auto add = [&](size_t n, const char* one, const char* many) {
    if (n) said += (said.empty() ? "" : ", ") + std::to_string(n) + (n == 1 ? one : many);
  };
  add(left.aliases, " alias left out", " aliases left out");
  add(left.sequences, " sequence left out", " sequences left out");
  add(left.taken, " glyph of a code another glyph has left out", " glyphs of a code another glyph has left out");
  return said.empty() ? "" : said + " (a FNT has one code of one byte for each glyph)";
}

}  // namespace

int font_fnt_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error) {
  if (data.size() < FNT_V2_HEADER) return conv_fail(error, "not a Windows font (shorter than a FNT header)");
  const int version = fnt_u16(data, 0);
  if (version != 0x200 && version != 0x300)
    return conv_fail(error, "not a Windows raster font of version 2 or 3 (FNT)");
  if (fnt_u16(data, 66) & 1) return conv_fail(error, "a Windows vector font, which has no dots");
  const int height = fnt_u16(data, 88), first = static_cast<uint8_t>(data[95]), last = static_cast<uint8_t>(data[96]);
  if (last < first || height == 0) return conv_fail(error, "a FNT header without characters");
  std::vector<FntChar> chars(static_cast<size_t>(last - first + 1));
  int width = 1;
  if (!fnt_read_chars(data, limits, version, height, &chars, &width, error)) return 0;
  Font f;
  f.kind = FONT_BDF;
  f.width = width;
  f.height = height;
  f.ascent = std::min(fnt_u16(data, 74), height);
  f.bdf_yoff = f.ascent - height;
  fnt_read_facts(data, version, first, &f);
  fnt_read_glyphs(data, chars, first, &f);
  *font = std::move(f);
  return 1;
}

int font_fnt_write(const Font& font, std::string* bytes, ConvError* error, std::string* notice) {
  // The font as its BDF is read back: every glyph's code and width, the font's properties.
  std::string bdf;
  Font f;
  if (!font_bdf_write(font, &bdf, error) || !font_bdf_read(bdf, {INT_MAX, INT_MAX}, &f, error)) return 0;
  const Charset cs = charset_of(f.charset);
  const int charset = fnt_charset_for(f, cs);
  if (charset < 0) return conv_fail(error, "its codes are " + f.charset + "'s own, none of a Windows charset");
  std::map<int, size_t> by_code;
  FntLeftOut left;
  if (!fnt_codes(f, cs, charset, &by_code, &left, error)) return 0;
  if (f.height > 0xFFFF) return conv_fail(error, "a cell higher than a FNT holds");
  FntCells cells;
  FntLayout layout;
  if (!fnt_cells(f, by_code, &cells, error) || !fnt_layout(f, cells, &layout, error)) return 0;

  std::string out;
  fnt_put_header(f, charset, cells, layout, &out);
  for (size_t i = 0; i <= cells.widths.size(); i++) {
    // The entry after the last is the absolute space: as wide as the average, no bitmap of its own.
    const bool space = i == cells.widths.size();
    put16(&out, space ? 0 : cells.widths[i]);
    const size_t at = space ? layout.face_at : layout.offsets[i];
    if (layout.version == 0x300) put32(&out, static_cast<long>(at));
    else put16(&out, static_cast<long>(at));
  }
  for (const std::string& b : cells.bitmaps) out += b;
  out += layout.face + '\0';
  if (notice) *notice = fnt_notice(left);
  *bytes = std::move(out);
  return 1;
}

int font_fon_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error) {
  return font_fon_read_size(data, limits, 0, 0, font, error);
}

int font_fon_fonts(const std::string& data, std::vector<std::string>* fnts, ConvError* error) {
  if (data.size() < 0x40 || data.compare(0, 2, "MZ") != 0) return conv_fail(error, "not a Windows font file (no MZ)");
  const size_t ne = fnt_u32(data, 0x3C);
  if (ne > data.size() || data.size() - ne < 0x40 || data.compare(ne, 2, "NE") != 0)
    return conv_fail(error, "not a 16-bit Windows font file (no NE header)");
  size_t at = ne + static_cast<size_t>(fnt_u16(data, ne + 0x24));
  const size_t end = ne + static_cast<size_t>(fnt_u16(data, ne + 0x26));
  if (at + 2 > data.size() || end > data.size() || end < at) return conv_fail(error, "a bad resource table");
  const int shift = fnt_u16(data, at);
  if (shift > 16) return conv_fail(error, "a bad resource table");
  at += 2;
  std::vector<std::string>& fonts = *fnts;
  fonts.clear();
  std::vector<std::pair<size_t, size_t>> spans;  // where each font is: no two may overlap
  while (at + 8 <= end) {
    const int type = fnt_u16(data, at), count = fnt_u16(data, at + 2);
    if (type == 0) break;
    at += 8;
    for (int i = 0; i < count; i++, at += 12) {
      if (at + 12 > end) return conv_fail(error, "a bad resource table");
      const size_t offset = static_cast<size_t>(fnt_u16(data, at)) << shift;
      const size_t length = static_cast<size_t>(fnt_u16(data, at + 2)) << shift;
      if (type != 0x8008) continue;  // RT_FONT
      // The length is in whole units of the shift: the last one may reach past the file's end.
      if (offset >= data.size()) return conv_fail(error, "a font resource beyond the end of the file");
      spans.push_back({offset, std::min(length, data.size() - offset)});
    }
  }
  if (spans.empty()) return conv_fail(error, "a Windows executable without fonts");
  std::vector<std::pair<size_t, size_t>> sorted = spans;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); i++)
    if (sorted[i].first < sorted[i - 1].first + sorted[i - 1].second)
      return conv_fail(error, "font resources that overlap");
  for (const auto& [offset, length] : spans) fonts.push_back(data.substr(offset, length));
  return 1;
}

int font_fon_read_size(const std::string& data, const ImageLimits& limits, int width, int height, Font* font,
                       ConvError* error) {
  std::vector<std::string> fonts;
  if (!font_fon_fonts(data, &fonts, error)) return 0;
  if (fonts.size() == 1 && width == 0) return font_fnt_read(fonts[0], limits, font, error);
  // The font of the cell asked for, each read whole (its cell is its widest glyph by its height).
  std::string sizes;
  for (const std::string& fnt : fonts) {
    Font f;
    ConvError why;
    const bool read = font_fnt_read(fnt, limits, &f, &why);
    if (read && f.width == width && f.height == height) {
      *font = std::move(f);
      return 1;
    }
    sizes += (sizes.empty() ? "" : ", ") + (read ? std::to_string(f.width) + " x " + std::to_string(f.height) : why.what);
  }
  return conv_fail(error, "it holds " + std::to_string(fonts.size()) + (fonts.size() == 1 ? " font (" : " fonts (") + sizes + ")" +
                              (width ? ", none of " + std::to_string(width) + " x " + std::to_string(height) + " dots"
                                     : ": --size WxH chooses one"));
}

namespace {

// The DOS program an MZ header starts, for a FON run under DOS: it says so and ends.
const char fon_stub[] =
    "\x0E\x1F\xBA\x0E\x00\xB4\x09\xCD\x21\xB8\x01\x4C\xCD\x21"
    "This program cannot be run in DOS mode.\r\r\n$";

// A name as the NE tables hold it: a length byte, then at most 255 bytes.
void fon_pascal(std::string* out, const std::string& text) {
  const std::string t = text.substr(0, 255);
  *out += static_cast<char>(t.size());
  *out += t;
}

void fon_set16(std::string* out, size_t at, long v) {
  (*out)[at] = static_cast<char>(v & 0xFF);
  (*out)[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

// The module's name: the first font's face in capitals and digits alone, as a module is named;
// and the description Windows shows: the font's resolutions, face and points.
void fon_names(const std::string& first, std::string* module, std::string* description) {
  const size_t face_at = fnt_u32(first, 105);
  std::string face = face_at < first.size() ? first.substr(face_at, first.find('\0', face_at) - face_at) : "";
  for (const char c : face)
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) *module += c;
    else if (c >= 'a' && c <= 'z') *module += static_cast<char>(c - 'a' + 'A');
  if (module->empty()) *module = "FONT";
  module->resize(std::min<size_t>(module->size(), 8));
  for (char& c : face)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  const long hres = fnt_u16(first, 72), vres = fnt_u16(first, 70);
  *description = "FONTRES " + std::to_string(hres ? 100 * vres / hres : 100) + "," + std::to_string(hres) + "," +
                 std::to_string(vres) + " : " + (face.empty() ? "Yarvo" : face) + " " + std::to_string(fnt_u16(first, 68));
}

// The font directory: for each font its number, its header up to the face's offset with four
// bytes of nothing after it, no device name and its face name.
std::string fon_font_directory(const std::vector<std::string>& fnts) {
  std::string dir;
  put16(&dir, static_cast<long>(fnts.size()));
  for (size_t i = 0; i < fnts.size(); i++) {
    put16(&dir, static_cast<long>(i + 1));
    dir += fnts[i].substr(0, 109);
    put32(&dir, 0);
    const size_t at = fnt_u32(fnts[i], 105);
    dir += '\0';
    dir += (at < fnts[i].size() ? fnts[i].substr(at, fnts[i].find('\0', at) - at) : std::string()) + '\0';
  }
  return dir;
}

// The resource table: the font directory, then each font; their places, lengths and the shift
// are set once the file is laid out.
std::string fon_resource_table(size_t fonts) {
  std::string res;
  put16(&res, 0);  // the shift, set below
  const size_t fontdir_entry = res.size() + 8;
  for (const auto& [type, count] : {std::pair<long, size_t>{0x8007, 1}, {0x8008, fonts}}) {
    put16(&res, type);
    put16(&res, static_cast<long>(count));
    put32(&res, 0);
    for (size_t i = 0; i < count; i++) {
      put16(&res, 0), put16(&res, 0);  // offset and length, set below
      put16(&res, type == 0x8007 ? 0x0C50 : 0x1C30);  // moveable, preload (the directory), discardable
      put16(&res, type == 0x8007 ? 0 : 0x8001 + static_cast<long>(i));  // the directory's by name, below
      put32(&res, 0);
    }
  }
  put16(&res, 0);
  fon_set16(&res, fontdir_entry + 6, static_cast<long>(res.size()));
  fon_pascal(&res, "FONTDIR");
  res += '\0';
  return res;
}

// A table of one name: the name, its ordinal (0), the table's end.
std::string fon_name_table(const std::string& name) {
  std::string t;
  fon_pascal(&t, name);
  put16(&t, 0);
  t += '\0';
  return t;
}

// The NE header's tables, at 0x80 after the MZ header and its program: resources, resident
// names, module references (none), imported names (none), entries (none); the non-resident
// names after them, from the file's start.
struct FonTables {
  std::string res, resident, imported = std::string(1, '\0'), entries = std::string(2, '\0'), nonresident;
  size_t res_at = 0, resident_at = 0, modref_at = 0, imported_at = 0, entries_at = 0, nonresident_at = 0;
  size_t end = 0;  // of the tables, from the file's start
  int shift = 4;
};

constexpr size_t FON_MZ = 0x40, FON_NE = 0x80, FON_NE_HEADER = 0x40;

void fon_lay_tables(FonTables* t) {
  t->res_at = FON_NE_HEADER, t->resident_at = t->res_at + t->res.size(), t->modref_at = t->resident_at + t->resident.size();
  t->imported_at = t->modref_at, t->entries_at = t->imported_at + t->imported.size();
  t->nonresident_at = FON_NE + t->entries_at + t->entries.size(), t->end = t->nonresident_at + t->nonresident.size();
}

// The resources after the tables, each at a multiple of the alignment and padded to one: the
// shift is the least that reaches the end of the file in 16 bits.
int fon_resources(const std::vector<const std::string*>& parts, FonTables* t, std::string* body, ConvError* error) {
  const auto end_at = [&](int shift) {
    const size_t align = static_cast<size_t>(1) << shift;
    size_t end = (t->end + align - 1) / align * align;
    for (const std::string* p : parts) end += (p->size() + align - 1) / align * align;
    return end;
  };
  int shift = 4;
  while (shift < 16 && end_at(shift) >> shift > 0xFFFF) shift++;
  if (end_at(shift) >> shift > 0xFFFF) return conv_fail(error, "more bytes of fonts than a FON reaches");
  const size_t align = static_cast<size_t>(1) << shift, tables_end = t->end;
  t->shift = shift;
  fon_set16(&t->res, 0, shift);
  body->assign((tables_end + align - 1) / align * align - tables_end, '\0');
  for (size_t i = 0; i < parts.size(); i++) {
    const size_t entry = i == 0 ? 10 : 30 + 12 * (i - 1);  // its NAMEINFO in the resource table
    fon_set16(&t->res, entry, static_cast<long>((tables_end + body->size()) >> shift));
    fon_set16(&t->res, entry + 2, static_cast<long>((parts[i]->size() + align - 1) >> shift));
    *body += *parts[i];
    body->resize((tables_end + body->size() + align - 1) / align * align - tables_end, '\0');
  }
  return 1;
}

// The MZ header and its program, up to the NE header.
std::string fon_mz_image() {
  std::string out(FON_MZ, '\0');
  out[0] = 'M', out[1] = 'Z';
  const size_t image = FON_NE;  // the DOS image: the MZ header and its program
  fon_set16(&out, 2, static_cast<long>(image % 512));
  fon_set16(&out, 4, static_cast<long>((image + 511) / 512));
  fon_set16(&out, 8, FON_MZ / 16);  // the header's paragraphs
  fon_set16(&out, 0x0A, 0), fon_set16(&out, 0x0C, 0xFFFF);
  fon_set16(&out, 0x10, 0xB8);  // SP
  fon_set16(&out, 0x18, FON_MZ);  // the relocations' place: an executable for Windows has it at 0x40
  fon_set16(&out, 0x3C, FON_NE);
  out += std::string(fon_stub, sizeof fon_stub - 1);
  out.resize(FON_NE, '\0');
  return out;
}

std::string fon_ne_header(const FonTables& t) {
  std::string ne(FON_NE_HEADER, '\0');
  ne[0] = 'N', ne[1] = 'E';
  ne[2] = 5, ne[3] = 10;  // the linker's version
  fon_set16(&ne, 0x04, static_cast<long>(t.entries_at));
  fon_set16(&ne, 0x06, static_cast<long>(t.entries.size()));
  fon_set16(&ne, 0x0C, 0x8000);  // a library module
  fon_set16(&ne, 0x20, static_cast<long>(t.nonresident.size()));
  fon_set16(&ne, 0x22, static_cast<long>(t.res_at));  // no segments: their table as long as nothing
  fon_set16(&ne, 0x24, static_cast<long>(t.res_at));
  fon_set16(&ne, 0x26, static_cast<long>(t.resident_at));
  fon_set16(&ne, 0x28, static_cast<long>(t.modref_at));
  fon_set16(&ne, 0x2A, static_cast<long>(t.imported_at));
  fon_set16(&ne, 0x2C, static_cast<long>(t.nonresident_at & 0xFFFF));
  fon_set16(&ne, 0x2E, static_cast<long>(t.nonresident_at >> 16));
  fon_set16(&ne, 0x32, t.shift);
  ne[0x36] = 2;                  // Windows
  fon_set16(&ne, 0x3E, 0x0300);  // Windows 3.0
  return ne;
}

}  // namespace

int font_fon_write(const std::vector<std::string>& fnts, std::string* bytes, ConvError* error) {
  if (fnts.empty()) return conv_fail(error, "no fonts to write");
  if (fnts.size() > 0x7FFE) return conv_fail(error, "more fonts than a FON holds");
  for (const std::string& fnt : fnts)
    if (fnt.size() < FNT_V2_HEADER) return conv_fail(error, "a FNT shorter than its header");
  std::string module, description;
  fon_names(fnts[0], &module, &description);
  const std::string dir = fon_font_directory(fnts);
  FonTables t;
  t.res = fon_resource_table(fnts.size());
  t.resident = fon_name_table(module);
  t.nonresident = fon_name_table(description);
  fon_lay_tables(&t);
  std::vector<const std::string*> parts = {&dir};
  for (const std::string& fnt : fnts) parts.push_back(&fnt);
  std::string body;
  if (!fon_resources(parts, &t, &body, error)) return 0;
  *bytes = fon_mz_image() + fon_ne_header(t) + t.res + t.resident + t.imported + t.entries + t.nonresident + body;
  return 1;
}
