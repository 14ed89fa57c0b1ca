// PCF, the X server's compiled bitmap font: its reader. Every table is checked against the file's
// length before it is read; the font comes out as the BDF of it would be read (converter/pcf.h),
// so that taking a PCF apart and putting it together as BDF keeps its properties and metrics.
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "converter/bdf.h"
#include "converter/charset.h"
#include "converter/pcf.h"

namespace {

struct PcfTable {
  uint32_t format = 0;
  size_t begin = 0, end = 0;  // the table's bytes in the file, its format word first
  bool found = false;
};

// The bytes of one table read in order, each read checked against its end.
struct PcfReader {
  const std::string& data;
  size_t pos, end;
  bool msb;
  bool ok = true;

  uint32_t u32() {
    if (end - pos < 4 || pos > end) return ok = false, 0;
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(data[pos + i])); };
    const uint32_t v = msb ? b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3) : b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0);
    pos += 4;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint16_t u16() {
    if (end - pos < 2 || pos > end) return ok = false, 0;
    const uint8_t a = static_cast<uint8_t>(data[pos]), b = static_cast<uint8_t>(data[pos + 1]);
    pos += 2;
    return static_cast<uint16_t>(msb ? a << 8 | b : b << 8 | a);
  }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint8_t u8() {
    if (pos >= end) return ok = false, 0;
    return static_cast<uint8_t>(data[pos++]);
  }
  void skip(size_t n) {
    if (end - pos < n || pos > end) ok = false;
    else pos += n;
  }
};

// A reader at a table's start, past its format word; its byte order is the format's.
PcfReader pcf_open(const std::string& data, const PcfTable& t) {
  PcfReader r{data, t.begin + 4, t.end, (t.format & PCF_BYTE_MSB) != 0};
  return r;
}

PcfMetrics pcf_metrics(PcfReader* r, bool compressed) {
  PcfMetrics m;
  if (compressed) {
    m.left = r->u8() - 0x80;
    m.right = r->u8() - 0x80;
    m.width = r->u8() - 0x80;
    m.ascent = r->u8() - 0x80;
    m.descent = r->u8() - 0x80;
  } else {
    m.left = r->i16();
    m.right = r->i16();
    m.width = r->i16();
    m.ascent = r->i16();
    m.descent = r->i16();
    m.attributes = r->u16();
  }
  return m;
}

// A NUL-ended string at offset in a table's string area; 0 when it runs out of the area.
int pcf_string(const std::string& data, size_t area, size_t size, uint32_t offset, std::string* out) {
  if (offset >= size) return 0;
  const size_t at = area + offset;
  const size_t nul = data.find('\0', at);
  if (nul == std::string::npos || nul >= area + size) return 0;
  *out = data.substr(at, nul - at);
  return 1;
}

struct PcfProperty {
  std::string name, text;
  bool is_string = false;
  int32_t value = 0;
};

int pcf_properties(const std::string& data, const PcfTable& t, std::vector<PcfProperty>* props, ConvError* error) {
  PcfReader r = pcf_open(data, t);
  const int32_t count = r.i32();
  if (!r.ok || count < 0 || static_cast<size_t>(count) > (t.end - r.pos) / 9)
    return conv_fail(error, "a bad properties table");
  struct Raw {
    uint32_t name;
    bool is_string;
    int32_t value;
  };
  std::vector<Raw> raw(static_cast<size_t>(count));
  for (Raw& p : raw) {
    p.name = r.u32();
    p.is_string = r.u8() != 0;
    p.value = r.i32();
  }
  r.skip((4 - (count & 3)) & 3);
  const int32_t size = r.i32();
  if (!r.ok || size < 0 || static_cast<size_t>(size) > t.end - r.pos) return conv_fail(error, "a bad properties table");
  for (const Raw& p : raw) {
    PcfProperty prop;
    prop.is_string = p.is_string;
    prop.value = p.value;
    if (!pcf_string(data, r.pos, static_cast<size_t>(size), p.name, &prop.name) ||
        (p.is_string && !pcf_string(data, r.pos, static_cast<size_t>(size), static_cast<uint32_t>(p.value), &prop.text)))
      return conv_fail(error, "a property whose name or value lies outside the table");
    for (const char c : prop.name + prop.text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return conv_fail(error, "a property holding a control character");
    if (prop.name.empty() || prop.name.find_first_of(" \t") != std::string::npos)
      return conv_fail(error, "a property without a name of one word");
    props->push_back(std::move(prop));
  }
  return 1;
}

// Dot x of row y of a glyph whose bitmap starts at at, stored as format says.
int pcf_dot(const std::string& data, const PcfTable& t, size_t start, size_t at, size_t stride, int x, int y) {
  const uint32_t f = t.format;
  const size_t unit = size_t{1} << (f >> 4 & 3);
  size_t byte = at + static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8);
  if (((f & PCF_BYTE_MSB) != 0) != ((f & PCF_BIT_MSB) != 0) && unit > 1) {
    const size_t rel = byte - start;
    byte = start + rel / unit * unit + (unit - 1 - rel % unit);
  }
  const uint8_t b = static_cast<uint8_t>(data[byte]);
  return (f & PCF_BIT_MSB) ? b >> (7 - x % 8) & 1 : b >> (x % 8) & 1;
}

std::string pcf_quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// What the tables of a PCF say, gathered before its glyphs are made.
struct PcfParts {
  std::map<uint32_t, PcfTable> tables;
  std::vector<PcfProperty> props;
  std::vector<PcfMetrics> metrics;
  int left = 0, ascent = 0, descent = 0;  // the cell: its left edge and its rows about the baseline
  int width = 0, height = 0;
  std::vector<uint32_t> offsets;  // each glyph's bitmap in the bitmaps table's glyph bytes
  size_t pad = 1, unit = 1;       // a row's padding and the unit its bytes are swapped in
  size_t bitmaps_at = 0, bitmaps_size = 0;
  std::vector<std::pair<long, size_t>> order;  // code (-1 for none) and glyph, in the font's order
  long default_char = -1;
  std::vector<int32_t> swidths;
  std::vector<std::string> names;
  long font_ascent = 0, font_descent = 0;  // the accelerators' values, else the cell's
};

// The table of contents: each table's format and bytes, the format word checked against its entry.
int pcf_read_toc(const std::string& data, std::map<uint32_t, PcfTable>* tables, ConvError* error) {
  PcfReader toc{data, 4, data.size(), false};
  const uint32_t count = toc.u32();
  if (count > 64 || count * 16 > data.size() - 8) return conv_fail(error, "a bad table of contents");
  for (uint32_t i = 0; i < count; i++) {
    const uint32_t type = toc.u32(), format = toc.u32(), size = toc.u32(), offset = toc.u32();
    // bdftopcf gives the last table more bytes than it writes: the file's end ends it.
    if (offset > data.size() || data.size() - offset < 4 || size < 4)
      return conv_fail(error, "a table beyond the end of the file");
    const size_t end = size > data.size() - offset ? data.size() : static_cast<size_t>(offset) + size;
    PcfReader head{data, offset, end, false};
    if (head.u32() != format) return conv_fail(error, "a table whose format is not the one its entry gives");
    (*tables)[type] = {format, offset, end, true};
  }
  return 1;
}

// The glyphs' metrics and the cell that holds every glyph's box.
int pcf_read_metrics(const std::string& data, const ImageLimits& limits, PcfParts* pcf, ConvError* error) {
  const PcfTable& t = pcf->tables[PCF_METRICS];
  PcfReader mr = pcf_open(data, t);
  const bool compressed = (t.format & PCF_FORMAT_MASK) == PCF_COMPRESSED_METRICS;
  const long glyphs = compressed ? mr.u16() : mr.i32();
  if (!mr.ok || glyphs <= 0) return conv_fail(error, "a font without glyphs");
  if (glyphs > FONT_MAX_GLYPHS) return conv_fail(error, "more glyphs than can be taken");
  if (static_cast<size_t>(glyphs) > (t.end - mr.pos) / (compressed ? 5 : 12))
    return conv_fail(error, "a metrics table shorter than its glyphs");
  std::vector<PcfMetrics>& metrics = pcf->metrics;
  metrics.resize(static_cast<size_t>(glyphs));
  int left = 0, right = 0, ascent = 0, descent = 0;
  for (size_t i = 0; i < metrics.size(); i++) {
    PcfMetrics& m = metrics[i] = pcf_metrics(&mr, compressed);
    if (m.right < m.left || m.ascent + m.descent < 0) return conv_fail(error, "a glyph of a negative size");
    if (i == 0 || m.left < left) left = m.left;
    if (i == 0 || m.right > right) right = m.right;
    if (i == 0 || m.ascent > ascent) ascent = m.ascent;
    if (i == 0 || m.descent > descent) descent = m.descent;
  }
  // A font of blank glyphs only (every box empty) gets the cell of its widest advance, a row high.
  int width = right - left, height = ascent + descent;
  if (width <= 0) {
    left = 0, width = 1;
    for (const PcfMetrics& m : metrics) width = std::max(width, m.width);
  }
  if (height <= 0) ascent = 1, descent = 0, height = 1;
  if (width > limits.width || height > limits.height) {
    char text[160];
    std::snprintf(text, sizeof text, "its cell of %d x %d dots is larger than the largest pattern, %d x %d", width,
                  height, limits.width, limits.height);
    return conv_fail(error, text);
  }
  pcf->left = left, pcf->ascent = ascent, pcf->descent = descent;
  pcf->width = width, pcf->height = height;
  pcf->font_ascent = ascent, pcf->font_descent = descent;
  return 1;
}

// Where each glyph's bitmap starts, and the bytes of the padding the format says.
int pcf_read_offsets(const std::string& data, PcfParts* pcf, ConvError* error) {
  const PcfTable& t = pcf->tables[PCF_BITMAPS];
  PcfReader br = pcf_open(data, t);
  const int32_t bitmap_count = br.i32();
  if (!br.ok || bitmap_count != static_cast<long>(pcf->metrics.size()))
    return conv_fail(error, "a bitmaps table of another number of glyphs");
  pcf->offsets.resize(pcf->metrics.size());
  for (uint32_t& o : pcf->offsets) o = br.u32();
  uint32_t sizes[4];
  for (uint32_t& s : sizes) s = br.u32();
  if (!br.ok) return conv_fail(error, "a bitmaps table shorter than its glyphs");
  pcf->pad = size_t{1} << (t.format & 3);
  pcf->bitmaps_at = br.pos, pcf->bitmaps_size = sizes[t.format & 3];
  if (pcf->bitmaps_size > t.end - pcf->bitmaps_at) return conv_fail(error, "a bitmaps table shorter than its glyphs");
  pcf->unit = size_t{1} << (t.format >> 4 & 3);
  return 1;
}

// The glyphs in the order of their codes, each code its own glyph as in the BDF of the font;
// the glyphs no code names after them, so that none is lost.
int pcf_read_order(const std::string& data, PcfParts* pcf, ConvError* error) {
  const size_t glyphs = pcf->metrics.size();
  std::vector<bool> encoded(glyphs);
  if (pcf->tables[PCF_BDF_ENCODINGS].found) {
    PcfReader er = pcf_open(data, pcf->tables[PCF_BDF_ENCODINGS]);
    const int min2 = er.i16(), max2 = er.i16(), min1 = er.i16(), max1 = er.i16();
    const uint16_t def = er.u16();
    if (!er.ok || min2 < 0 || max2 > 255 || min1 < 0 || max1 > 255 || min2 > max2 || min1 > max1)
      return conv_fail(error, "a bad encodings table");
    if (def != PCF_NO_GLYPH) pcf->default_char = def;
    for (int b1 = min1; b1 <= max1; b1++)
      for (int b2 = min2; b2 <= max2; b2++) {
        const uint16_t index = er.u16();
        if (!er.ok) return conv_fail(error, "an encodings table shorter than its codes");
        if (index == PCF_NO_GLYPH) continue;
        if (index >= glyphs) return conv_fail(error, "an encoding of a glyph that is not there");
        if (pcf->order.size() >= static_cast<size_t>(FONT_MAX_GLYPHS))
          return conv_fail(error, "more glyphs than can be taken");
        pcf->order.emplace_back(b1 << 8 | b2, index);
        encoded[index] = true;
      }
  }
  for (size_t i = 0; i < glyphs; i++)
    if (!encoded[i]) pcf->order.emplace_back(-1, i);
  if (!font_fits(pcf->order.size(), pcf->width, pcf->height)) return conv_fail(error, "more glyphs than can be taken");
  return 1;
}

// The scalable widths, where the font has them.
int pcf_read_swidths(const std::string& data, PcfParts* pcf, ConvError* error) {
  if (!pcf->tables[PCF_SWIDTHS].found) return 1;
  PcfReader sr = pcf_open(data, pcf->tables[PCF_SWIDTHS]);
  if (sr.i32() != static_cast<long>(pcf->metrics.size()))
    return conv_fail(error, "a scalable widths table of another number of glyphs");
  pcf->swidths.resize(pcf->metrics.size());
  for (int32_t& s : pcf->swidths)
    if ((s = sr.i32()) < -FONT_BDF_NUMBER_MAX || s > FONT_BDF_NUMBER_MAX)
      return conv_fail(error, "a scalable width beyond " + std::to_string(FONT_BDF_NUMBER_MAX));
  if (!sr.ok) return conv_fail(error, "a scalable widths table shorter than its glyphs");
  return 1;
}

// The glyphs' names, where the font has them.
int pcf_read_names(const std::string& data, PcfParts* pcf, ConvError* error) {
  if (!pcf->tables[PCF_GLYPH_NAMES].found) return 1;
  const PcfTable& t = pcf->tables[PCF_GLYPH_NAMES];
  PcfReader nr = pcf_open(data, t);
  if (nr.i32() != static_cast<long>(pcf->metrics.size()))
    return conv_fail(error, "a glyph names table of another number of glyphs");
  std::vector<uint32_t> at(pcf->metrics.size());
  for (uint32_t& a : at) a = nr.u32();
  const int32_t size = nr.i32();
  if (!nr.ok || size < 0 || static_cast<size_t>(size) > t.end - nr.pos)
    return conv_fail(error, "a glyph names table shorter than its names");
  std::vector<std::string>& names = pcf->names;
  names.resize(pcf->metrics.size());
  for (size_t i = 0; i < at.size(); i++) {
    if (!pcf_string(data, nr.pos, static_cast<size_t>(size), at[i], &names[i]))
      return conv_fail(error, "a glyph name outside its table");
    for (const char c : names[i])
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return conv_fail(error, "a glyph name holding a control character");
    // As its line in a BDF would read: the blanks around a name are no part of it.
    std::string& name = names[i];
    name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
    name.erase(name.find_last_not_of(' ') + 1);
  }
  return 1;
}

// The font's ascent and descent as its accelerators give them.
int pcf_read_accelerators(const std::string& data, PcfParts* pcf, ConvError* error) {
  const PcfTable& accel =
      pcf->tables[PCF_BDF_ACCELERATORS].found ? pcf->tables[PCF_BDF_ACCELERATORS] : pcf->tables[PCF_ACCELERATORS];
  if (!accel.found) return 1;
  PcfReader ar = pcf_open(data, accel);
  ar.skip(8);
  pcf->font_ascent = ar.i32();
  pcf->font_descent = ar.i32();
  if (!ar.ok) return conv_fail(error, "an accelerators table shorter than its values");
  return 1;
}

// The point size and resolutions SWIDTH is made of where the font has none.
struct PcfSize {
  long point, resx, resy;
};

// The font's cell, header and properties as its BDF would give them.
PcfSize pcf_facts(const PcfParts& pcf, Font* f) {
  f->kind = FONT_BDF;
  f->width = pcf.width;
  f->height = pcf.height;
  f->bdf_xoff = pcf.left;
  f->bdf_yoff = -pcf.descent;
  f->ascent = pcf.ascent < 0 ? 0 : pcf.ascent > pcf.height ? pcf.height : pcf.ascent;
  f->bdf_yoff_own = pcf.ascent != f->ascent;
  PcfSize size = {pcf.height * 10L, 75, 75};
  bool have[3] = {};
  for (const PcfProperty& p : pcf.props) {
    if (p.name == "FONT" && p.is_string) f->name = p.text;
    if (p.name == "FONT" || p.name == "RESOLUTION") continue;
    if (p.name == "POINT_SIZE" && !p.is_string) size.point = p.value;
    if (p.name == "RESOLUTION_X" && !p.is_string) size.resx = p.value;
    if (p.name == "RESOLUTION_Y" && !p.is_string) size.resy = p.value;
    have[0] |= p.name == "DEFAULT_CHAR";
    have[1] |= p.name == "FONT_DESCENT";
    have[2] |= p.name == "FONT_ASCENT";
    f->bdf_properties.push_back(p.name + " " + (p.is_string ? pcf_quoted(p.text) : std::to_string(p.value)));
  }
  if (!have[0] && pcf.default_char >= 0) f->bdf_properties.push_back("DEFAULT_CHAR " + std::to_string(pcf.default_char));
  if (!have[1]) f->bdf_properties.push_back("FONT_DESCENT " + std::to_string(pcf.font_descent));
  if (!have[2]) f->bdf_properties.push_back("FONT_ASCENT " + std::to_string(pcf.font_ascent));
  f->bdf_header = {"STARTFONT 2.1", "SIZE " + std::to_string(size.point / 10) + " " + std::to_string(size.resx) + " " +
                                        std::to_string(size.resy)};
  return size;
}

// Glyph i of the font under code (-1 for none), its dots placed in the cell.
int pcf_glyph(const std::string& data, const PcfParts& pcf, const Charset& cs, const PcfSize& size, long code,
              size_t i, FontGlyph* out, ConvError* error) {
  const PcfMetrics& m = pcf.metrics[i];
  FontGlyph g;
  const int w = m.right - m.left, h = m.ascent + m.descent;
  const size_t stride = (static_cast<size_t>(w) + pcf.pad * 8 - 1) / (pcf.pad * 8) * pcf.pad;
  const size_t need = stride * static_cast<size_t>(h);
  // Bytes swapped in groups reach to the end of the group.
  const size_t reach = need == 0 ? 0 : (pcf.offsets[i] + need + pcf.unit - 1) / pcf.unit * pcf.unit;
  if (pcf.offsets[i] > pcf.bitmaps_size || reach > pcf.bitmaps_size)
    return conv_fail(error, "a glyph's bitmap beyond its table");
  const PcfTable& bitmaps_t = pcf.tables.at(PCF_BITMAPS);
  img_init(&g.img, pcf.width, pcf.height);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (pcf_dot(data, bitmaps_t, pcf.bitmaps_at, pcf.bitmaps_at + pcf.offsets[i], stride, x, y))
        img_set(&g.img, m.left - pcf.left + x, pcf.ascent - m.ascent + y, 1);
  g.bdf_name = !pcf.names.empty() ? pcf.names[i] : "char" + std::to_string(code);
  g.bdf_encoding = std::to_string(code);
  uint32_t unicode;
  if (code >= 0 && charset_to_unicode(cs, code, &unicode)) g.codes = {unicode};
  g.has_code = !g.codes.empty();
  const long scale = size.point * size.resx / 10;
  const long sw = !pcf.swidths.empty() ? pcf.swidths[i] : (m.width * 72000L + size.point * size.resx / 20) / (scale > 0 ? scale : 1);
  g.bdf_swidth = std::to_string(sw) + " 0";
  g.bdf_dwidth = std::to_string(m.width) + " 0";
  g.bdf_bbx = std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(m.left) + " " +
              std::to_string(-m.descent);
  g.bdf_sum = bdf_dots_sum(g.img);
  *out = std::move(g);
  return 1;
}

}  // namespace

int font_pcf_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error) {
  if (data.size() < 8 || data.compare(0, 4, "\1fcp") != 0) return conv_fail(error, "not a PCF font (no \\x01fcp)");
  PcfParts pcf;
  if (!pcf_read_toc(data, &pcf.tables, error)) return 0;
  if (!pcf.tables[PCF_METRICS].found || !pcf.tables[PCF_BITMAPS].found)
    return conv_fail(error, "no metrics or bitmaps table");
  if (pcf.tables[PCF_PROPERTIES].found && !pcf_properties(data, pcf.tables[PCF_PROPERTIES], &pcf.props, error))
    return 0;
  if (!pcf_read_metrics(data, limits, &pcf, error) || !pcf_read_offsets(data, &pcf, error) ||
      !pcf_read_order(data, &pcf, error) || !pcf_read_swidths(data, &pcf, error) ||
      !pcf_read_names(data, &pcf, error) || !pcf_read_accelerators(data, &pcf, error))
    return 0;

  Font f;
  f.sink = font->sink;
  const PcfSize size = pcf_facts(pcf, &f);
  f.charset = bdf_charset(f);
  const Charset cs = charset_of(f.charset);
  f.own_codes = cs.kind == CHARSET_OWN;
  if (!f.sink) f.glyphs.reserve(pcf.order.size());
  for (const auto& [code, i] : pcf.order) {
    FontGlyph g;
    if (!pcf_glyph(data, pcf, cs, size, code, i, &g, error) || !font_add(&f, std::move(g), error)) return 0;
  }
  *font = std::move(f);
  return 1;
}
