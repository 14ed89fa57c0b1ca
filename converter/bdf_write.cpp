// BDF, the X11 bitmap font text: its writer. A font that was a BDF comes back with its header,
// properties and glyph widths as they were, and each glyph with the box it had while its dots are
// those the box was given for; an edited glyph, and every glyph of another font, gets the tight
// box of its dots. A font that was not a BDF gets the properties a reader needs, its sizes all
// saying the same: the cell's height in pixels at 72 dots an inch, so also in points.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "converter/bdf.h"
#include "converter/charset.h"

namespace {

constexpr int BDF_RESOLUTION = 72;  // dots an inch of a font that was not a BDF

void bdf_set(std::vector<std::string>* lines, const char* key, const std::string& value) {
  const std::string line = std::string(key) + " " + value;
  for (std::string& p : *lines)
    if (bdf_is(p, key)) {
      p = line;
      return;
    }
  lines->push_back(line);
}

bool bdf_has(const std::vector<std::string>& lines, const char* key) {
  for (const std::string& p : lines)
    if (bdf_is(p, key)) return true;
  return false;
}

// A font whose glyphs' widths differ is proportional (a .hex font's two widths are still cells).
bool bdf_proportional(const Font& font) {
  if (font.kind == FONT_HEX) return false;
  for (const FontGlyph& g : font.glyphs)
    if (font_glyph_advance(font, g) != font_glyph_advance(font, font.glyphs[0])) return true;
  return false;
}

// AVERAGE_WIDTH: the glyphs' mean advance in tenths of a dot, the cell's for a font of one width.
long bdf_average_width(const Font& font, bool proportional) {
  if (!proportional) return font.width * 10L;
  long sum = 0;
  for (const FontGlyph& g : font.glyphs) sum += font_glyph_advance(font, g);
  const long count = static_cast<long>(font.glyphs.size());
  return (sum * 10 + count / 2) / count;
}

// Whether the glyphs' widths are one, or one and its double (a terminal font's wide characters,
// which X's monospace and character-cell fonts may have).
bool bdf_monospace(const Font& font) {
  int narrow = INT_MAX;
  for (const FontGlyph& g : font.glyphs) narrow = std::min(narrow, font_glyph_advance(font, g));
  for (const FontGlyph& g : font.glyphs) {
    const int advance = font_glyph_advance(font, g);
    if (advance != narrow && advance != 2 * narrow) return false;
  }
  return true;
}

// A font that says it is monospace ("M") or of character cells ("C") while its glyphs' widths
// differ (they were edited so) says "P" instead, in SPACING, AVERAGE_WIDTH and its XLFD name's
// fields of both; one whose widths are the same again keeps what it said, as its facts still
// have it.
void bdf_spacing_follow(const Font& font, std::vector<std::string>* props, std::string* name) {
  if (bdf_monospace(font)) return;
  bool fixed = false;
  for (std::string& p : *props)
    if (bdf_is(p, "SPACING")) {
      std::string word = p.substr(7);
      word.erase(0, word.find_first_not_of(" \t"));
      if (word == "\"M\"" || word == "\"m\"" || word == "\"C\"" || word == "\"c\"") {
        p = "SPACING \"P\"";
        fixed = true;
      }
    }
  if (!fixed) return;
  const std::string average = std::to_string(bdf_average_width(font, true));
  for (std::string& p : *props)
    if (bdf_is(p, "AVERAGE_WIDTH")) p = "AVERAGE_WIDTH " + average;
  // -FOUNDRY-FAMILY-WEIGHT-SLANT-SETWIDTH-STYLE-PIXELS-POINTS-RESX-RESY-SPACING-AVERAGE-REGISTRY-ENCODING
  std::vector<size_t> dashes;
  for (size_t at = 0; at < name->size(); at++)
    if ((*name)[at] == '-') dashes.push_back(at);
  if (dashes.size() != 14 || dashes[0] != 0) return;
  const std::string spacing = name->substr(dashes[10] + 1, dashes[11] - dashes[10] - 1);
  if (spacing.size() != 1 || (std::toupper(static_cast<unsigned char>(spacing[0])) != 'M' &&
                              std::toupper(static_cast<unsigned char>(spacing[0])) != 'C'))
    return;
  *name = name->substr(0, dashes[10] + 1) + (std::islower(static_cast<unsigned char>(spacing[0])) ? "p" : "P") + "-" +
          average + name->substr(dashes[12]);
}

// The header and properties of a font that was not a BDF: those it has kept, with its sizes.
void bdf_made_properties(const Font& font, std::vector<std::string>* header, std::vector<std::string>* props) {
  const int ascent = font_ascent(font);
  const std::string res = std::to_string(BDF_RESOLUTION), pixels = std::to_string(font.height);
  bdf_set(header, "SIZE", pixels + " " + res + " " + res);
  bdf_set(props, "PIXEL_SIZE", pixels);
  bdf_set(props, "POINT_SIZE", std::to_string(font.height * 10));
  bdf_set(props, "RESOLUTION_X", res);
  bdf_set(props, "RESOLUTION_Y", res);
  const bool proportional = bdf_proportional(font);
  bdf_set(props, "AVERAGE_WIDTH", std::to_string(bdf_average_width(font, proportional)));
  if (!bdf_has(*props, "SPACING")) props->push_back(proportional ? "SPACING \"P\"" : "SPACING \"C\"");
  if (!font.own_codes && !bdf_has(*props, "CHARSET_REGISTRY")) {
    props->push_back("CHARSET_REGISTRY \"ISO10646\"");
    props->push_back("CHARSET_ENCODING \"1\"");
  }
  bdf_set(props, "FONT_ASCENT", std::to_string(ascent));
  bdf_set(props, "FONT_DESCENT", std::to_string(font.height - ascent));
  if (font.kind == FONT_PSF1 || font.kind == FONT_PSF2) {
    std::string psf = BDF_PSF_LINE;
    if (font.kind == FONT_PSF1) psf += " psf1 mode " + std::to_string(font.psf_mode);
    else psf += " psf2 version " + std::to_string(font.psf_version) + " flags " + std::to_string(font.psf_flags);
    if (!font.psf_table) psf += " no-table";
    header->push_back(psf);
  }
}

// The glyph's box in the font's coordinates: the one it was read with while its dots are the same,
// else the tight one of its dots (0 0 0 0 for a glyph without any).
void bdf_box(const Font& font, const FontGlyph& g, long top, long box[4]) {
  if (!g.bdf_bbx.empty() && bdf_numbers("BBX " + g.bdf_bbx, 4, box) && box[0] >= 0 && box[1] >= 0 &&
      bdf_dots_sum(g.img) == g.bdf_sum)
    return;
  const ImageBox b = img_tight_box(g.img);
  box[0] = b.width;
  box[1] = b.height;
  box[2] = b.width ? b.left + font.bdf_xoff : 0;
  box[3] = b.width ? top - (b.top + b.height) : 0;
}

// The glyph's ENCODING: as read, else its first code point in the font's charset.
int bdf_encoding(const Font& font, const Charset& cs, const FontGlyph& g, std::string* out, ConvError* error) {
  if (!g.bdf_encoding.empty() && font.kind == FONT_BDF) {
    *out = g.bdf_encoding;
    return 1;
  }
  long code = -1;
  if (g.has_code && !charset_from_unicode(cs, g.codes[0], &code)) {
    return conv_fail(error, "U+" + font_hex(g.codes[0]) + " has no code in the font's charset, " + font.charset);
  }
  *out = std::to_string(code);
  return 1;
}

// The point size and horizontal resolution that SWIDTH is made of, from the header's SIZE; a header
// without one gets the cell's height at 72 dots an inch.
void bdf_size(const Font& font, std::vector<std::string>* header, long* point, long* resx) {
  *point = font.height * 10;
  *resx = BDF_RESOLUTION;
  bool have_size = false;
  for (const std::string& h : *header)
    if (bdf_is(h, "SIZE")) {
      long v[3];
      have_size = true;
      if (bdf_numbers(h, 3, v) && v[0] > 0 && v[1] > 0) *point = v[0] * 10, *resx = v[1];
    }
  if (!have_size) header->push_back("SIZE " + std::to_string(font.height) + " 72 72");
}

// Everything before the first STARTCHAR.
void bdf_put_head(const Font& font, const std::string& name, const std::vector<std::string>& header,
                  const std::vector<std::string>& props, int descent, std::string* out) {
  *out = header[0] + "\nFONT " + name + "\n";
  for (size_t i = 1; i < header.size(); i++) *out += header[i] + "\n";
  *out += "FONTBOUNDINGBOX " + std::to_string(font.width) + " " + std::to_string(font.height) + " " +
          std::to_string(font.bdf_xoff) + " " + std::to_string(-descent) + "\n";
  *out += "STARTPROPERTIES " + std::to_string(props.size()) + "\n";
  for (const std::string& p : props) *out += p + "\n";
  *out += "ENDPROPERTIES\nCHARS " + std::to_string(font.glyphs.size()) + "\n";
}

// BBX and the rows of the box in hex, the dots outside the cell clear.
void bdf_put_bitmap(const Font& font, const FontGlyph& g, int ascent, std::string* out) {
  char text[64];
  long box[4];
  bdf_box(font, g, ascent, box);
  std::snprintf(text, sizeof text, "BBX %ld %ld %ld %ld\nBITMAP\n", box[0], box[1], box[2], box[3]);
  *out += text;
  const long left = box[2] - font.bdf_xoff, row0 = ascent - (box[3] + box[1]);
  for (long r = 0; r < box[1]; r++) {
    const long y = row0 + r;
    for (long b = 0; b < (box[0] + 7) / 8; b++) {
      unsigned byte = 0;
      for (long x = b * 8; x < b * 8 + 8 && x < box[0]; x++) {
        const long cx = left + x;
        if (y >= 0 && y < font.height && cx >= 0 && cx < font.width)
          byte |= img_dot(g.img, static_cast<int>(cx), static_cast<int>(y)) << (7 - x % 8);
      }
      *out += "0123456789ABCDEF"[byte >> 4];
      *out += "0123456789ABCDEF"[byte & 15];
    }
    *out += "\n";
  }
}

// What one glyph's lines are made of besides the glyph.
struct BdfGlyphLines {
  const Charset* cs;
  int ascent;
  long point, resx;  // of SIZE
};

// One glyph from STARTCHAR to ENDCHAR.
void bdf_put_glyph(const Font& font, const FontGlyph& g, const std::string& name, const std::string& encoding,
                   const std::string& tag, const BdfGlyphLines& at, std::string* out) {
  *out += "STARTCHAR " + name + "\nENCODING " + encoding + "\n";
  // The glyph's own width where it has one, else DWIDTH as the font gave it, else the cell's.
  const long dwidth = font_glyph_advance(font, g);
  const bool kept = g.width < 0 && !g.bdf_dwidth.empty();
  // Made from DWIDTH where the font gave none, within what a reader takes.
  const long swidth =
      std::clamp((dwidth * 72000 + at.point * at.resx / 20) / (at.point * at.resx / 10), -1000000L, 1000000L);
  *out += "SWIDTH " + (kept && !g.bdf_swidth.empty() ? g.bdf_swidth : std::to_string(swidth) + " 0") + "\n";
  *out += "DWIDTH " + (kept ? g.bdf_dwidth : std::to_string(dwidth) + " 0") + "\n";
  // The width is DWIDTH's.
  FontFactsGlyph words = g;
  words.width = -1;
  // The first code point is the ENCODING's where that code stands for it (not where the glyph
  // has none, -1, or one its charset has no character for).
  long e[2];
  uint32_t first;
  const bool encoded = g.has_code && bdf_numbers("ENCODING " + encoding, 1, e, LONG_MAX) && e[0] >= 0 &&
                       charset_to_unicode(*at.cs, e[0], &first) && first == g.codes[0];
  const std::string also = font_facts_words(words, encoded ? 1 : 0, font);
  if (!also.empty()) *out += BDF_ALSO_LINE + tag + also + "\n";
  bdf_put_bitmap(font, g, at.ascent, out);
  *out += "ENDCHAR\n";
}

}  // namespace

int font_bdf_write(const Font& font, std::string* out, ConvError* error) {
  if (font.glyphs.empty()) {
    return conv_fail(error, "no glyphs to write");
  }
  // The rows above the baseline: the cell's top, which stands outside it where the font says so.
  const bool yoff_own = font.kind == FONT_BDF && font.bdf_yoff_own;
  const int ascent = yoff_own ? font.height + font.bdf_yoff : font_ascent(font), descent = font.height - ascent;
  std::vector<std::string> header = font.bdf_header, props = font.bdf_properties;
  if (header.empty() || !bdf_is(header[0], "STARTFONT")) header.insert(header.begin(), "STARTFONT 2.1");
  if (font.kind != FONT_BDF) bdf_made_properties(font, &header, &props);
  std::string name = font.name.empty() ? "yarvo" : font.name;
  bdf_spacing_follow(font, &props, &name);
  const Charset cs = charset_of(font.charset);
  BdfGlyphLines at = {&cs, ascent, 0, 0};
  bdf_size(font, &header, &at.point, &at.resx);

  bdf_put_head(font, name, header, props, descent, out);
  std::vector<std::string> names(font.glyphs.size()), encodings(font.glyphs.size());
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const FontGlyph& g = font.glyphs[i];
    names[i] = !g.bdf_name.empty() ? g.bdf_name : g.has_code ? "uni" + font_hex(g.codes[0]) : "glyph" + std::to_string(i);
    if (!bdf_encoding(font, cs, g, &encodings[i], error)) return 0;
  }
  const std::vector<std::string> tags = bdf_also_tags(names, encodings);
  for (size_t i = 0; i < font.glyphs.size(); i++)
    bdf_put_glyph(font, font.glyphs[i], names[i], encodings[i], tags[i], at, out);
  *out += "ENDFONT\n";
  return 1;
}
