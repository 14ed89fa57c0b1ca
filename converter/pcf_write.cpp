// PCF, the X server's compiled bitmap font: its writer. It makes of the font the PCF that the tool
// bdftopcf makes of the font's BDF: the glyphs in the order of their codes (where two have one
// code, the later takes it), a font whose glyphs all fit one advance and the font's ascent and
// descent padded to that cell, the properties the tool adds where the font has none, and the
// tables stored most significant byte and bit first, rows padded to four bytes. Glyphs without a
// code follow the others; the tool would drop them.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "converter/bdf.h"
#include "converter/pcf.h"

namespace {

constexpr uint32_t PCF_FORMAT = 2 | PCF_BYTE_MSB | PCF_BIT_MSB;  // rows padded to 4 bytes
constexpr size_t PCF_PAD = 4;
constexpr int PCF_WEIGHT = 10;  // the weight bdftopcf gives a font that names none

void put32(std::string* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) *out += static_cast<char>(v >> s & 0xFF);
}
void put16(std::string* out, uint32_t v) {
  *out += static_cast<char>(v >> 8 & 0xFF);
  *out += static_cast<char>(v & 0xFF);
}
void put32_lsb(std::string* out, uint32_t v) {
  for (int s = 0; s <= 24; s += 8) *out += static_cast<char>(v >> s & 0xFF);
}

struct PcfGlyph {
  PcfMetrics m, ink;
  std::string bits;  // its rows, each padded to PCF_PAD bytes
  long swidth = 0;
  std::string name;
  long code = -1;
  size_t source = 0;  // the font's glyph of its dots
};

struct PcfProperty {
  std::string name;
  bool is_string;
  std::string text;
  long value;
};

bool pcf_compressible(const PcfMetrics& m) {
  const auto in = [](int v) { return v >= -128 && v <= 127; };
  return in(m.left) && in(m.right) && in(m.width) && in(m.ascent) && in(m.descent) && m.attributes == 0;
}

void pcf_put_metrics(std::string* out, const PcfMetrics& m, bool compressed) {
  if (compressed) {
    for (const int v : {m.left, m.right, m.width, m.ascent, m.descent}) *out += static_cast<char>(v + 0x80);
    return;
  }
  for (const int v : {m.left, m.right, m.width, m.ascent, m.descent, m.attributes}) put16(out, static_cast<uint16_t>(v));
}

// The smallest and largest of each metric over the glyphs.
void pcf_bounds(const std::vector<PcfGlyph>& glyphs, bool ink, PcfMetrics* lo, PcfMetrics* hi) {
  for (size_t i = 0; i < glyphs.size(); i++) {
    const PcfMetrics& m = ink ? glyphs[i].ink : glyphs[i].m;
    if (i == 0) *lo = *hi = m;
    lo->left = std::min(lo->left, m.left), hi->left = std::max(hi->left, m.left);
    lo->right = std::min(lo->right, m.right), hi->right = std::max(hi->right, m.right);
    lo->width = std::min(lo->width, m.width), hi->width = std::max(hi->width, m.width);
    lo->ascent = std::min(lo->ascent, m.ascent), hi->ascent = std::max(hi->ascent, m.ascent);
    lo->descent = std::min(lo->descent, m.descent), hi->descent = std::max(hi->descent, m.descent);
  }
}

// The glyph's dots in the box its metrics give, from the cell of the font as the BDF reader
// placed them (top: the rows of the cell above the baseline).
void pcf_bits(const Font& f, const FontGlyph& g, int top, PcfGlyph* p) {
  const PcfMetrics& m = p->m;
  const int w = m.right - m.left, h = m.ascent + m.descent;
  const size_t stride = (static_cast<size_t>(w) + PCF_PAD * 8 - 1) / (PCF_PAD * 8) * PCF_PAD;
  p->bits.assign(stride * static_cast<size_t>(h), '\0');
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const int cx = m.left - f.bdf_xoff + x, cy = top - m.ascent + y;
      if (cx < 0 || cy < 0 || cx >= f.width || cy >= f.height || !img_dot(g.img, cx, cy)) continue;
      p->bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  p->ink = {};
  p->ink.width = m.width;
  if (x0 == INT_MAX) return;
  p->ink.left = m.left + x0;
  p->ink.right = m.left + x1 + 1;
  p->ink.ascent = m.ascent - y0;
  p->ink.descent = y1 + 1 - m.ascent;
}

std::string pcf_metrics_table(const std::vector<PcfGlyph>& glyphs, bool ink, bool compressed) {
  std::string t;
  put32_lsb(&t, PCF_FORMAT | (compressed ? PCF_COMPRESSED_METRICS : 0));
  if (compressed) put16(&t, static_cast<uint32_t>(glyphs.size()));
  else put32(&t, static_cast<uint32_t>(glyphs.size()));
  for (const PcfGlyph& g : glyphs) pcf_put_metrics(&t, ink ? g.ink : g.m, compressed);
  return t;
}

std::string pcf_accelerators(const std::vector<PcfGlyph>& glyphs, long ascent, long descent) {
  PcfMetrics lo, hi, ink_lo, ink_hi;
  pcf_bounds(glyphs, false, &lo, &hi);
  pcf_bounds(glyphs, true, &ink_lo, &ink_hi);
  int overlap = INT_MIN;
  for (const PcfGlyph& g : glyphs) overlap = std::max(overlap, g.m.right - g.m.width);
  const bool constant_metrics = lo.left == hi.left && lo.right == hi.right && lo.width == hi.width &&
                                lo.ascent == hi.ascent && lo.descent == hi.descent;
  const bool terminal = constant_metrics && hi.left == 0 && hi.right == hi.width && hi.ascent == ascent &&
                        hi.descent == descent;
  const bool ink_inside = lo.left >= 0 && overlap <= 0 && lo.ascent >= -descent && hi.ascent <= ascent &&
                          -lo.descent <= ascent && hi.descent <= descent;
  std::string out;
  put32_lsb(&out, PCF_FORMAT | PCF_ACCEL_W_INKBOUNDS);
  out += static_cast<char>(overlap <= lo.left);  // no overlap
  out += static_cast<char>(constant_metrics);
  out += static_cast<char>(terminal);
  out += static_cast<char>(lo.width == hi.width);  // constant width
  out += static_cast<char>(ink_inside);
  out += static_cast<char>(0);  // ink metrics differ from the metrics
  out += static_cast<char>(0);  // drawn left to right
  out += static_cast<char>(0);
  put32(&out, static_cast<uint32_t>(ascent));
  put32(&out, static_cast<uint32_t>(descent));
  put32(&out, static_cast<uint32_t>(overlap));
  for (const PcfMetrics* m : {&lo, &hi, &ink_lo, &ink_hi}) pcf_put_metrics(&out, *m, false);
  return out;
}

// The property's line as the BDF holds it taken apart: a string between quotes (a doubled quote
// standing for one), else a number.
PcfProperty pcf_property(const std::string& line) {
  PcfProperty p;
  const size_t space = line.find_first_of(" \t");
  p.name = line.substr(0, space);
  const std::string value = bdf_rest(line);
  p.is_string = !value.empty() && value[0] == '"';
  p.value = 0;
  if (!p.is_string) {
    p.value = std::strtol(value.c_str(), nullptr, 10);
    return p;
  }
  for (size_t i = 1; i < value.size(); i++) {
    if (value[i] == '"' && (i + 1 == value.size() || value[i + 1] != '"')) break;
    p.text += value[i];
    if (value[i] == '"') i++;
  }
  return p;
}

bool pcf_has(const std::vector<PcfProperty>& props, const char* name) {
  for (const PcfProperty& p : props)
    if (p.name == name) return true;
  return false;
}

long pcf_value(const std::vector<PcfProperty>& props, const char* name, long otherwise) {
  for (const PcfProperty& p : props)
    if (p.name == name && !p.is_string) return p.value;
  return otherwise;
}

std::string pcf_properties(const std::vector<PcfProperty>& props) {
  std::string out, strings;
  put32_lsb(&out, PCF_FORMAT);
  put32(&out, static_cast<uint32_t>(props.size()));
  for (const PcfProperty& p : props) {
    put32(&out, static_cast<uint32_t>(strings.size()));
    strings += p.name + '\0';
    out += static_cast<char>(p.is_string);
    if (p.is_string) {
      put32(&out, static_cast<uint32_t>(strings.size()));
      strings += p.text + '\0';
    } else {
      put32(&out, static_cast<uint32_t>(p.value));
    }
  }
  out.append((4 - (props.size() & 3)) & 3, '\0');
  put32(&out, static_cast<uint32_t>(strings.size()));
  return out + strings;
}

// One glyph of the font read back from its BDF: its code, widths, box and name.
int pcf_glyph(const Font& f, const FontGlyph& g, PcfGlyph* p, ConvError* error) {
  long e[2], box[4], w[2];
  if (bdf_numbers("ENCODING " + g.bdf_encoding, 1, e)) p->code = e[0];
  else if (bdf_numbers("ENCODING " + g.bdf_encoding, 2, e)) p->code = e[0] >= 0 ? e[0] : e[1];
  if (p->code > 0xFFFF)
    return conv_fail(error, "glyph " + g.bdf_name + ": its code " + std::to_string(p->code) +
                                " is larger than a PCF holds (65535)");
  bdf_numbers("BBX " + g.bdf_bbx, 4, box);
  p->swidth = bdf_numbers("SWIDTH " + g.bdf_swidth, 2, w) ? w[0] : 0;
  const long dwidth = bdf_numbers("DWIDTH " + g.bdf_dwidth, 2, w) ? w[0] : f.width;
  const long metrics[5] = {box[2], box[2] + box[0], dwidth, box[1] + box[3], -box[3]};
  for (const long v : metrics)
    if (v < INT16_MIN || v > INT16_MAX)
      return conv_fail(error, "glyph " + g.bdf_name + ": a box or width larger than a PCF holds");
  p->m = {static_cast<int>(metrics[0]), static_cast<int>(metrics[1]), static_cast<int>(metrics[2]),
          static_cast<int>(metrics[3]), static_cast<int>(metrics[4]), 0};
  p->name = g.bdf_name;
  return 1;
}

// The glyphs, those with a code in its order; *x_height the one the tool gives a font without one:
// the ascent of the glyph named "x", else the least ascent of any.
int pcf_glyphs(const Font& f, std::vector<PcfGlyph>* glyphs, int* x_height, ConvError* error) {
  std::map<long, size_t> by_code;
  bool have_x = false;
  for (const FontGlyph& g : f.glyphs) {
    PcfGlyph p;
    if (!pcf_glyph(f, g, &p, error)) return 0;
    p.source = glyphs->size();
    if (!have_x && (glyphs->empty() || p.m.ascent < *x_height)) *x_height = p.m.ascent;
    if (!have_x && p.name == "x") *x_height = p.m.ascent, have_x = true;
    if (p.code >= 0) {
      const auto [at, fresh] = by_code.emplace(p.code, glyphs->size());
      if (!fresh) (*glyphs)[at->second].code = -1, at->second = glyphs->size();
    }
    glyphs->push_back(std::move(p));
  }
  std::stable_sort(glyphs->begin(), glyphs->end(), [](const PcfGlyph& a, const PcfGlyph& b) {
    return (a.code < 0 ? LONG_MAX : a.code) < (b.code < 0 ? LONG_MAX : b.code);
  });
  return 1;
}

// Each glyph's rows; a font whose glyphs could stand in one cell of its advance is padded to it.
// *lo and *hi are the glyphs' bounds before.
void pcf_place(const Font& f, int top, long font_ascent, long font_descent, std::vector<PcfGlyph>* glyphs,
               PcfMetrics* lo, PcfMetrics* hi) {
  pcf_bounds(*glyphs, false, lo, hi);
  const bool terminal = lo->left >= 0 && hi->right <= hi->width && lo->width == hi->width &&
                        hi->ascent <= font_ascent && hi->descent <= font_descent &&
                        (hi->left != 0 || lo->right != lo->width || lo->ascent != font_ascent ||
                         lo->descent != font_descent) &&
                        !(hi->ascent == 0 && hi->descent == 0);
  for (PcfGlyph& g : *glyphs) {
    if (terminal) g.m = {0, g.m.width, g.m.width, static_cast<int>(font_ascent), static_cast<int>(font_descent), 0};
    pcf_bits(f, f.glyphs[g.source], top, &g);
  }
}

// The properties as the tool keeps them, and those it adds.
std::vector<PcfProperty> pcf_kept_properties(const Font& f, const std::vector<PcfProperty>& props, int x_height,
                                             const PcfMetrics& lo, const PcfMetrics& hi) {
  std::vector<PcfProperty> kept;
  for (const PcfProperty& p : props)
    if (p.name != "FONT_ASCENT" && p.name != "FONT_DESCENT" && p.name != "DEFAULT_CHAR") kept.push_back(p);
  long size[3] = {f.height, 75, 75};
  for (const std::string& h : f.bdf_header)
    if (bdf_is(h, "SIZE")) bdf_numbers(h, 3, size);
  const PcfProperty added[] = {
      {"POINT_SIZE", false, "", size[0] * 10},
      {"FONT", true, f.name, 0},
      {"WEIGHT", false, "", PCF_WEIGHT},
      {"RESOLUTION", false, "", static_cast<long>(size[2] * 100 / 72.27)},
      {"RESOLUTION_X", false, "", size[1]},
      {"RESOLUTION_Y", false, "", size[2]},
      {"X_HEIGHT", false, "", x_height},
      {"QUAD_WIDTH", false, "", (lo.width + hi.width) / 2},
  };
  for (const PcfProperty& p : added)
    if (!pcf_has(props, p.name.c_str())) kept.push_back(p);
  return kept;
}

// The bitmaps table: each glyph's offset, the bitmaps' size at each padding, the rows.
std::string pcf_bitmaps_table(const std::vector<PcfGlyph>& glyphs) {
  std::string t;
  put32_lsb(&t, PCF_FORMAT);
  put32(&t, static_cast<uint32_t>(glyphs.size()));
  size_t at = 0;
  for (const PcfGlyph& g : glyphs) put32(&t, static_cast<uint32_t>(at)), at += g.bits.size();
  // The bitmaps' size at each padding of 1, 2, 4 and 8 bytes.
  for (size_t pad = 1; pad <= 8; pad *= 2) {
    size_t total = 0;
    for (const PcfGlyph& g : glyphs) {
      const size_t w = static_cast<size_t>(g.m.right - g.m.left), h = static_cast<size_t>(g.m.ascent + g.m.descent);
      total += (w + pad * 8 - 1) / (pad * 8) * pad * h;
    }
    put32(&t, static_cast<uint32_t>(total));
  }
  for (const PcfGlyph& g : glyphs) t += g.bits;
  return t;
}

// The encodings table: the glyph of each code between the least and greatest, by its two bytes.
std::string pcf_encodings_table(const std::vector<PcfGlyph>& glyphs, long default_char) {
  int min2 = 255, max2 = 0, min1 = 255, max1 = 0;
  for (const PcfGlyph& g : glyphs)
    if (g.code >= 0) {
      min2 = std::min(min2, static_cast<int>(g.code & 0xFF)), max2 = std::max(max2, static_cast<int>(g.code & 0xFF));
      min1 = std::min(min1, static_cast<int>(g.code >> 8)), max1 = std::max(max1, static_cast<int>(g.code >> 8));
    }
  if (min2 > max2) min2 = max2 = min1 = max1 = 0;
  std::vector<uint16_t> index(static_cast<size_t>((max2 - min2 + 1) * (max1 - min1 + 1)), PCF_NO_GLYPH);
  for (size_t i = 0; i < glyphs.size(); i++)
    if (glyphs[i].code >= 0)
      index[static_cast<size_t>(((glyphs[i].code >> 8) - min1) * (max2 - min2 + 1) + ((glyphs[i].code & 0xFF) - min2))] =
          static_cast<uint16_t>(i);
  std::string t;
  put32_lsb(&t, PCF_FORMAT);
  for (const int v : {min2, max2, min1, max1}) put16(&t, static_cast<uint32_t>(v));
  put16(&t, static_cast<uint32_t>(default_char));
  for (const uint16_t i : index) put16(&t, i);
  return t;
}

std::string pcf_swidths_table(const std::vector<PcfGlyph>& glyphs) {
  std::string t;
  put32_lsb(&t, PCF_FORMAT);
  put32(&t, static_cast<uint32_t>(glyphs.size()));
  for (const PcfGlyph& g : glyphs) put32(&t, static_cast<uint32_t>(g.swidth));
  return t;
}

std::string pcf_names_table(const std::vector<PcfGlyph>& glyphs) {
  std::string t, strings;
  put32_lsb(&t, PCF_FORMAT);
  put32(&t, static_cast<uint32_t>(glyphs.size()));
  for (const PcfGlyph& g : glyphs) put32(&t, static_cast<uint32_t>(strings.size())), strings += g.name + '\0';
  put32(&t, static_cast<uint32_t>(strings.size()));
  return t + strings;
}

// The file: its table of contents, then the tables, each padded to four bytes.
std::string pcf_file(std::vector<std::pair<uint32_t, std::string>>* tables) {
  std::string out = "\1fcp";
  put32_lsb(&out, static_cast<uint32_t>(tables->size()));
  size_t offset = 8 + 16 * tables->size();
  for (auto& [type, t] : *tables) {
    t.append((4 - (t.size() & 3)) & 3, '\0');
    put32_lsb(&out, type);
    put32_lsb(&out, static_cast<uint8_t>(t[0]) | static_cast<uint8_t>(t[1]) << 8);
    put32_lsb(&out, static_cast<uint32_t>(t.size()));
    put32_lsb(&out, static_cast<uint32_t>(offset));
    offset += t.size();
  }
  for (const auto& [type, t] : *tables) out += t;
  return out;
}

}  // namespace

int font_pcf_write(const Font& font, std::string* bytes, ConvError* error) {
  // The font as its BDF is read back, so that every glyph has its name, code, widths and box, and
  // the font its properties, as the BDF that bdftopcf would be given.
  std::string bdf;
  Font f;
  if (!font_bdf_write(font, &bdf, error)) return 0;
  if (!font_bdf_read(bdf, {INT_MAX, INT_MAX}, &f, error)) return 0;
  const int top = f.height + f.bdf_yoff;
  // A glyph's index stands in 16 bits, all ones for none.
  if (f.glyphs.size() >= PCF_NO_GLYPH) return conv_fail(error, "more glyphs than a PCF holds (65535)");

  std::vector<PcfProperty> props;
  for (const std::string& line : f.bdf_properties) props.push_back(pcf_property(line));
  const long font_ascent = pcf_value(props, "FONT_ASCENT", top);
  const long font_descent = pcf_value(props, "FONT_DESCENT", f.height - top);
  const long default_char = pcf_value(props, "DEFAULT_CHAR", 0);

  std::vector<PcfGlyph> glyphs;
  int x_height = 0;
  if (!pcf_glyphs(f, &glyphs, &x_height, error)) return 0;
  PcfMetrics lo, hi;
  pcf_place(f, top, font_ascent, font_descent, &glyphs, &lo, &hi);

  bool compressed = true, ink_compressed = true;
  for (const PcfGlyph& g : glyphs) compressed &= pcf_compressible(g.m), ink_compressed &= pcf_compressible(g.ink);
  const std::string accel = pcf_accelerators(glyphs, font_ascent, font_descent);
  std::vector<std::pair<uint32_t, std::string>> tables = {
      {PCF_PROPERTIES, pcf_properties(pcf_kept_properties(f, props, x_height, lo, hi))},
      {PCF_ACCELERATORS, accel},
      {PCF_METRICS, pcf_metrics_table(glyphs, false, compressed)},
      {PCF_BITMAPS, pcf_bitmaps_table(glyphs)},
      {PCF_INK_METRICS, pcf_metrics_table(glyphs, true, ink_compressed)},
      {PCF_BDF_ENCODINGS, pcf_encodings_table(glyphs, default_char)},
      {PCF_SWIDTHS, pcf_swidths_table(glyphs)},
      {PCF_GLYPH_NAMES, pcf_names_table(glyphs)},
      {PCF_BDF_ACCELERATORS, accel},
  };
  *bytes = pcf_file(&tables);
  return 1;
}
