#pragma once
// OpenType and TrueType fonts (the sfnt container) made from a font's dots, and read back.
//   .otb  bitmap tables only: one strike (EBDT and EBLC) at the font's pixel size, with head, hhea,
//         hmtx, maxp, cmap, name, OS/2 and post; what GTK and Pango load of a bitmap font.
//   .ttf  each glyph's dots as outlines (glyf and loca), with the same tables; with the strike
//         too on request, so that a renderer at the font's own size takes the exact dots.
// The pixel size is the font's PIXEL_SIZE where it gives one, else the cell's height. A font unit
// is a whole fraction of a dot (units per em = units per dot x pixel size), so every dot edge
// falls on a whole unit and the advances scale to whole dots. Glyph 0 is an empty .notdef made
// here; the font's glyphs follow in the font's order, each code point and alias of a glyph in the
// cmap (a code point two glyphs give goes to the first; a font of a charset's own codes, which are
// no Unicode code points, has its glyphs unmapped); the sequences of code points a PSF table gives
// have no place there, nor the BDF properties and header lines beyond the family, style,
// copyright, metrics and pixel size: the writers say what they left out in *notice, when given, in
// one line (empty when the file holds the font whole). What the files cannot hold otherwise is
// refused with a one-line reason.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/font.h"

constexpr int SFNT_MAX_GLYPHS = 65535;  // glyph 0 among them
constexpr int SFNT_MAX_ADVANCE = 255;   // dots: a strike's metrics hold a byte

int font_otb_write(const Font& font, std::string* bytes, ConvError* error, std::string* notice = nullptr);
// An OpenType or TrueType font with a strike of one bit a dot: the strike at the pixel size its
// head's lowest readable size names, else the first, taken into a cell that holds every glyph's
// box; the glyphs without a bitmap there come empty. 1 read, 0 with a one-line reason.
int font_otb_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error);
// strike: the bitmaps embedded too.
int font_ttf_write(const Font& font, bool strike, std::string* bytes, ConvError* error,
                   std::string* notice = nullptr);

// A glyph's dots as closed outlines in dots, y up from the cell's bottom: the outline of each
// connected area of set dots (dots touching at a side; two touching only at a corner are two
// areas), clockwise, and each hole in one counter-clockwise, with a point only where the outline
// turns. Where two holes or areas meet at a corner the outline turns so that each stays whole.
struct SfntPoint {
  int x, y;
};
std::vector<std::vector<SfntPoint>> sfnt_outline(const Image& img);
