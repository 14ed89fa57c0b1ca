// BDF, the X11 bitmap font text. The reader keeps the header lines, the properties and each
// glyph's name, encoding and widths, and places every glyph in the cell that FONTBOUNDINGBOX gives
// by its BBX offsets, so that all glyphs share one baseline. The writer gives every glyph the
// whole cell as its BBX and keeps FONT_ASCENT and FONT_DESCENT true to the cell.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "converter/font.h"

namespace {

struct BdfScan {
  const std::string& data;
  size_t pos = 0;
  int line = 0;
};

// The next line without its end and the blanks around it; 0 at the end of the data.
int bdf_line(BdfScan* s, std::string* out) {
  if (s->pos >= s->data.size()) return 0;
  size_t end = s->data.find('\n', s->pos);
  if (end == std::string::npos) end = s->data.size();
  size_t a = s->pos, b = end;
  while (a < b && (s->data[a] == ' ' || s->data[a] == '\t')) a++;
  while (b > a && (s->data[b - 1] == ' ' || s->data[b - 1] == '\t' || s->data[b - 1] == '\r')) b--;
  *out = s->data.substr(a, b - a);
  s->pos = end + 1;
  s->line++;
  return 1;
}

bool bdf_is(const std::string& line, const char* word) {
  size_t n = std::char_traits<char>::length(word);
  return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' || line[n] == '\t');
}

std::string bdf_rest(const std::string& line) {
  size_t at = line.find_first_of(" \t");
  if (at == std::string::npos) return "";
  at = line.find_first_not_of(" \t", at);
  return at == std::string::npos ? "" : line.substr(at);
}

// Whole numbers after the keyword, each within FONT_BDF_NUMBER_MAX (the first at most first_hi);
// 1 when there are exactly n.
int bdf_numbers(const std::string& line, int n, long* v, long first_hi = FONT_BDF_NUMBER_MAX) {
  const std::string rest = bdf_rest(line);
  const char* p = rest.c_str();
  for (int i = 0; i < n; i++) {
    char* end;
    v[i] = std::strtol(p, &end, 10);
    if (end == p || v[i] < -FONT_BDF_NUMBER_MAX || v[i] > (i ? FONT_BDF_NUMBER_MAX : first_hi)) return 0;
    p = end;
  }
  while (*p == ' ' || *p == '\t') p++;
  return *p == 0;
}

int bdf_fail(const BdfScan& s, const char* what, ConvError* error) {
  error->what = "line " + std::to_string(s.line) + ": " + what;
  return 0;
}

// The first line holding a control character (a tab, and a line end's CR, aside), or 0: kept in
// a font's facts, it would end a line there or start another in a BDF written from them.
int bdf_control_line(const std::string& data) {
  int line = 1;
  for (size_t i = 0; i < data.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '\n') {
      line++;
    } else if (c == '\r') {
      const size_t next = data.find_first_not_of(" \t\r", i);
      if (next != std::string::npos && data[next] != '\n') return line;
      i = (next == std::string::npos ? data.size() : next) - 1;
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      return line;
    }
  }
  return 0;
}

int bdf_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One glyph from after its STARTCHAR line to its ENDCHAR.
int bdf_glyph(BdfScan* s, const Font& f, long top, FontGlyph* g, ConvError* error) {
  std::string line;
  long bbx[4];
  bool have_bbx = false;
  img_init(&g->img, f.width, f.height);
  while (bdf_line(s, &line)) {
    if (bdf_is(line, "ENCODING")) {
      g->bdf_encoding = bdf_rest(line);
      long e[2];
      if (bdf_numbers(line, 1, e, LONG_MAX) && e[0] >= 0) {
        if (e[0] > FONT_MAX_CODE) return bdf_fail(*s, "an ENCODING beyond the last code point", error);
        g->codes = {static_cast<uint32_t>(e[0])};
        g->has_code = true;
      } else if (!(bdf_numbers(line, 1, e) || bdf_numbers(line, 2, e))) {
        return bdf_fail(*s, "a bad ENCODING", error);
      }
    } else if (bdf_is(line, "SWIDTH") || bdf_is(line, "DWIDTH")) {
      long w[2];
      if (!bdf_numbers(line, 2, w)) return bdf_fail(*s, line[0] == 'S' ? "a bad SWIDTH" : "a bad DWIDTH", error);
      (line[0] == 'S' ? g->bdf_swidth : g->bdf_dwidth) = std::to_string(w[0]) + " " + std::to_string(w[1]);
    } else if (bdf_is(line, "BBX")) {
      if (!bdf_numbers(line, 4, bbx) || bbx[0] < 0 || bbx[1] < 0) return bdf_fail(*s, "a bad BBX", error);
      have_bbx = true;
    } else if (bdf_is(line, "BITMAP")) {
      if (!have_bbx) return bdf_fail(*s, "BITMAP before BBX", error);
      const long left = bbx[2] - f.bdf_xoff, row0 = top - (bbx[3] + bbx[1]);
      const size_t digits = static_cast<size_t>((bbx[0] + 7) / 8) * 2;
      for (long r = 0; r < bbx[1]; r++) {
        if (!bdf_line(s, &line)) return bdf_fail(*s, "the bitmap ends early", error);
        if (line.size() < digits) return bdf_fail(*s, "a bitmap row shorter than the BBX", error);
        for (long x = 0; x < bbx[0]; x++) {
          const int nibble = bdf_hex(line[x / 4]);
          if (nibble < 0) return bdf_fail(*s, "a bitmap row that is not hexadecimal", error);
          if (!(nibble >> (3 - x % 4) & 1)) continue;
          const long cx = left + x, cy = row0 + r;
          if (cx < 0 || cy < 0 || cx >= f.width || cy >= f.height)
            return bdf_fail(*s, "a set dot outside FONTBOUNDINGBOX", error);
          img_set(&g->img, static_cast<int>(cx), static_cast<int>(cy), 1);
        }
      }
    } else if (bdf_is(line, "ENDCHAR")) {
      return 1;
    }
  }
  return bdf_fail(*s, "no ENDCHAR", error);
}

void bdf_set_property(std::vector<std::string>* props, const char* key, long value) {
  const std::string line = std::string(key) + " " + std::to_string(value);
  for (std::string& p : *props)
    if (bdf_is(p, key)) {
      p = line;
      return;
    }
  props->push_back(line);
}

bool bdf_has_property(const std::vector<std::string>& props, const char* key) {
  for (const std::string& p : props)
    if (bdf_is(p, key)) return true;
  return false;
}

}  // namespace

int font_bdf_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error) {
  BdfScan s{data};
  Font f;
  f.kind = FONT_BDF;
  std::string line;
  bool have_box = false, started = false;
  long top = 0;
  if (const int at = bdf_control_line(data)) {
    s.line = at;
    return bdf_fail(s, "a control character", error);
  }
  while (bdf_line(&s, &line)) {
    if (line.empty()) continue;
    if (!started) {
      if (!bdf_is(line, "STARTFONT")) return bdf_fail(s, "not a BDF font (no STARTFONT)", error);
      started = true;
      f.bdf_header.push_back(line);
    } else if (bdf_is(line, "FONT")) {
      f.name = bdf_rest(line);
    } else if (bdf_is(line, "FONTBOUNDINGBOX")) {
      if (have_box) return bdf_fail(s, "a second FONTBOUNDINGBOX", error);
      long b[4];
      if (!bdf_numbers(line, 4, b) || b[0] <= 0 || b[1] <= 0) return bdf_fail(s, "a bad FONTBOUNDINGBOX", error);
      if (b[0] > limits.width || b[1] > limits.height) {
        char text[160];
        std::snprintf(text, sizeof text, "its cell of %ld x %ld dots is larger than the largest pattern, %d x %d",
                      b[0], b[1], limits.width, limits.height);
        error->what = text;
        return 0;
      }
      f.width = static_cast<int>(b[0]);
      f.height = static_cast<int>(b[1]);
      f.bdf_xoff = static_cast<int>(b[2]);
      top = b[1] + b[3];
      f.ascent = static_cast<int>(top < 0 ? 0 : top > b[1] ? b[1] : top);
      have_box = true;
    } else if (bdf_is(line, "STARTPROPERTIES")) {
      for (;;) {
        if (!bdf_line(&s, &line)) return bdf_fail(s, "no ENDPROPERTIES", error);
        if (bdf_is(line, "ENDPROPERTIES")) break;
        if (!line.empty()) f.bdf_properties.push_back(line);
      }
    } else if (bdf_is(line, "CHARS")) {
      continue;
    } else if (bdf_is(line, "STARTCHAR")) {
      if (!have_box) return bdf_fail(s, "a glyph before FONTBOUNDINGBOX", error);
      if (!font_fits(f.glyphs.size() + 1, f.width, f.height)) return bdf_fail(s, "more glyphs than can be taken", error);
      f.glyphs.emplace_back();
      f.glyphs.back().bdf_name = bdf_rest(line);
      if (!bdf_glyph(&s, f, top, &f.glyphs.back(), error)) return 0;
    } else if (bdf_is(line, "ENDFONT")) {
      if (f.glyphs.empty()) return bdf_fail(s, "a font without glyphs", error);
      *font = std::move(f);
      return 1;
    } else {
      f.bdf_header.push_back(line);
    }
  }
  return bdf_fail(s, "no ENDFONT", error);
}

int font_bdf_write(const Font& font, std::string* out, ConvError* error) {
  if (font.glyphs.empty()) {
    error->what = "no glyphs to write";
    return 0;
  }
  const int ascent = font_ascent(font), descent = font.height - ascent;
  std::vector<std::string> header = font.bdf_header, props = font.bdf_properties;
  if (header.empty() || !bdf_is(header[0], "STARTFONT")) header.insert(header.begin(), "STARTFONT 2.1");
  long point = font.height * 10, resx = 75;
  bool have_size = false;
  for (const std::string& h : header)
    if (bdf_is(h, "SIZE")) {
      long v[3];
      have_size = true;
      if (bdf_numbers(h, 3, v) && v[0] > 0 && v[1] > 0) point = v[0] * 10, resx = v[1];
    }
  if (!have_size) header.push_back("SIZE " + std::to_string(font.height) + " 75 75");
  if (!bdf_has_property(props, "PIXEL_SIZE")) bdf_set_property(&props, "PIXEL_SIZE", font.height);
  if (!bdf_has_property(props, "AVERAGE_WIDTH")) bdf_set_property(&props, "AVERAGE_WIDTH", 10L * font.width);
  if (!bdf_has_property(props, "SPACING")) props.push_back("SPACING \"C\"");
  bdf_set_property(&props, "FONT_ASCENT", ascent);
  bdf_set_property(&props, "FONT_DESCENT", descent);

  const std::string box = std::to_string(font.width) + " " + std::to_string(font.height) + " " +
                          std::to_string(font.bdf_xoff) + " " + std::to_string(-descent);
  *out = header[0] + "\nFONT " + (font.name.empty() ? "yarvo" : font.name) + "\n";
  for (size_t i = 1; i < header.size(); i++) *out += header[i] + "\n";
  *out += "FONTBOUNDINGBOX " + box + "\n";
  *out += "STARTPROPERTIES " + std::to_string(props.size()) + "\n";
  for (const std::string& p : props) *out += p + "\n";
  *out += "ENDPROPERTIES\nCHARS " + std::to_string(font.glyphs.size()) + "\n";
  char text[64];
  const int row_bytes = (font.width + 7) / 8;
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const FontGlyph& g = font.glyphs[i];
    std::string name = g.bdf_name;
    if (name.empty()) name = g.has_code ? "uni" + font_hex(g.codes[0]) : "glyph" + std::to_string(i);
    *out += "STARTCHAR " + name + "\n";
    if (g.has_code) *out += "ENCODING " + std::to_string(g.codes[0]) + "\n";
    else *out += "ENCODING " + (g.bdf_encoding.empty() ? std::string("-1") : g.bdf_encoding) + "\n";
    const long dwidth = g.bdf_dwidth.empty() ? font.width : std::strtol(g.bdf_dwidth.c_str(), nullptr, 10);
    // Made from DWIDTH where the font gave none, within what a reader takes.
    const long swidth = std::clamp((dwidth * 72000 + point * resx / 20) / (point * resx / 10), -1000000L, 1000000L);
    *out += "SWIDTH " + (g.bdf_swidth.empty() ? std::to_string(swidth) + " 0" : g.bdf_swidth) + "\n";
    *out += "DWIDTH " + (g.bdf_dwidth.empty() ? std::to_string(font.width) + " 0" : g.bdf_dwidth) + "\n";
    *out += "BBX " + box + "\nBITMAP\n";
    for (int y = 0; y < font.height; y++) {
      for (int b = 0; b < row_bytes; b++) {
        unsigned byte = 0;
        for (int x = b * 8; x < b * 8 + 8 && x < font.width; x++) byte |= img_dot(g.img, x, y) << (7 - x % 8);
        std::snprintf(text, sizeof text, "%02X", byte);
        *out += text;
      }
      *out += "\n";
    }
    *out += "ENDCHAR\n";
  }
  *out += "ENDFONT\n";
  return 1;
}
