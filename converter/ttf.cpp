// TrueType with pixel outlines: each glyph's dots as the outlines of its areas, every point on a
// whole dot, with a control program that only switches on dropout control (so that renderers
// take the outlines as they are instead of hinting them on their own), and the strike on request.
#include <algorithm>

#include "converter/sfnt.h"
#include "converter/sfnt_tables.h"

namespace {

// prep: PUSHW 511, SCANCTRL (dropout control at every size), PUSHB 4, SCANTYPE (smart dropouts).
const char ttf_prep[] = {'\xB8', '\x01', '\xFF', '\x85', '\xB0', '\x04', '\x8D'};

void ttf_i16(std::string* out, int v) { sfnt_u16(out, static_cast<unsigned>(v) & 0xFFFF); }

// One glyph's outline in glyf form: contours, box, the points' flags and their steps, each step a
// byte where it fits one (its sign in the flag), nothing where it is 0.
std::string ttf_glyph(const std::vector<std::vector<SfntPoint>>& contours, int unit, int dx, int dy, int* points) {
  std::string ends, flags, xs, ys;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, n = 0, px = 0, py = 0;
  for (const std::vector<SfntPoint>& contour : contours) {
    for (const SfntPoint& p : contour) {
      const int x = (p.x + dx) * unit, y = (p.y + dy) * unit;
      if (n == 0) x0 = x1 = x, y0 = y1 = y;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      unsigned flag = 0x01;  // on the curve
      const int sx = x - px, sy = y - py;
      if (sx == 0) flag |= 0x10;
      else if (sx > -256 && sx < 256) flag |= 0x02 | (sx > 0 ? 0x10 : 0), sfnt_u8(&xs, static_cast<unsigned>(std::abs(sx)));
      else ttf_i16(&xs, sx);
      if (sy == 0) flag |= 0x20;
      else if (sy > -256 && sy < 256) flag |= 0x04 | (sy > 0 ? 0x20 : 0), sfnt_u8(&ys, static_cast<unsigned>(std::abs(sy)));
      else ttf_i16(&ys, sy);
      sfnt_u8(&flags, flag);
      px = x, py = y, n++;
    }
    sfnt_u16(&ends, static_cast<unsigned>(n - 1));
  }
  *points = n;
  std::string g;
  ttf_i16(&g, static_cast<int>(contours.size()));
  for (int v : {x0, y0, x1, y1}) ttf_i16(&g, v);
  g += ends;
  sfnt_u16(&g, 0);  // no instructions
  g += flags + xs + ys;
  g.append((4 - g.size() % 4) % 4, '\0');
  return g;
}

}  // namespace

int font_ttf_write(const Font& font, bool strike, std::string* bytes, ConvError* error, std::string* notice) {
  SfntFont s;
  if (!sfnt_prepare(font, strike, &s, error)) return 0;
  if (notice) *notice = sfnt_notice(font);
  std::string glyf;
  std::vector<uint32_t> ends = {0, 0};  // where each glyph starts, and the last ends; the .notdef empty
  SfntOutlines most = {0, 0, false};
  // Dots y up from the cell's bottom to font units from the origin.
  const int dx = s.xoff, dy = -s.descent;
  for (const FontGlyph& g : font.glyphs) {
    const std::vector<std::vector<SfntPoint>> contours = sfnt_outline(g.img);
    if (!contours.empty()) {
      int points = 0;
      glyf += ttf_glyph(contours, s.unit, dx, dy, &points);
      most.max_points = std::max(most.max_points, points);
      most.max_contours = std::max(most.max_contours, static_cast<int>(contours.size()));
    }
    ends.push_back(static_cast<uint32_t>(glyf.size()));
  }
  // Offsets of 16 bits (halved) while they reach, else of 32.
  most.long_offsets = glyf.size() > 0x1FFFE;
  std::string loca;
  for (uint32_t at : ends) most.long_offsets ? sfnt_u32(&loca, at) : sfnt_u16(&loca, at / 2);
  std::vector<SfntTable> tables;
  sfnt_common_tables(font, s, &most, &tables);
  tables.push_back({"glyf", glyf});
  tables.push_back({"loca", loca});
  tables.push_back({"prep", std::string(ttf_prep, sizeof ttf_prep)});
  if (strike) sfnt_strike_tables(font, s, &tables);
  *bytes = sfnt_assemble(std::move(tables));
  return 1;
}
