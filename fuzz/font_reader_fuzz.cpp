// The converter's font readers (BDF, PSF, Unifont's .hex, and gzip in front of them) and the
// reader of a font's sheet on any bytes: they must never crash or touch memory outside a buffer;
// a font they take has its cell within the limits and a cell-sized image of 0s and 1s for every
// glyph, and comes back the same through its own writer (a .hex font through its sheet too); a
// sheet they take has a cell-sized image for every place.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/font.h"
#include "converter/sheet.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

using Reader = int (*)(const std::string&, const ImageLimits&, Font*, ConvError*);

static void check_font(const Font& f, const ImageLimits& limits) {
  check(f.width >= 1 && f.width <= limits.width && f.height >= 1 && f.height <= limits.height);
  check(!f.glyphs.empty() && f.glyphs.size() <= FONT_MAX_GLYPHS);
  for (const FontGlyph& g : f.glyphs) {
    check(g.img.width == f.width && g.img.height == f.height);
    check(g.img.dots.size() == static_cast<size_t>(f.width) * f.height);
    for (uint8_t d : g.img.dots) check(d <= 1);
  }
}

static void check_back(Reader reader, const std::string& written, const Font& f, const ImageLimits& limits) {
  Font back;
  ConvError error;
  check(reader(written, limits, &back, &error) == 1);
  check(back.glyphs.size() >= f.glyphs.size());
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    check(back.glyphs[i].img.dots == f.glyphs[i].img.dots);
    check(back.glyphs[i].codes == f.glyphs[i].codes);
  }
  // The facts file reads back as it was written.
  const std::string text = font_facts_write(font_facts_of(f));
  FontFacts facts;
  check(font_facts_read(text, &facts, &error.what) == 1);
  check(font_facts_write(facts) == text);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ConvError error;
  if (!font_gunzip(&bytes, 1 << 20, &error)) {
    check(!error.what.empty());
    return 0;
  }
  const ImageLimits limits = {121, 101};
  Font f;
  if (font_psf_read(bytes, limits, &f, &error)) {
    check_font(f, limits);
    std::string psf;
    check(font_psf_write(f, 0, &psf, &error) == 1);
    check_back(font_psf_read, psf, f, limits);
  } else {
    check(!error.what.empty() && error.what.find('\n') == std::string::npos);
  }
  error = {};
  if (font_bdf_read(bytes, limits, &f, &error)) {
    check_font(f, limits);
    std::string bdf;
    check(font_bdf_write(f, &bdf, &error) == 1);
    check_back(font_bdf_read, bdf, f, limits);
  } else {
    check(!error.what.empty() && error.what.find('\n') == std::string::npos);
  }
  error = {};
  if (font_unihex_read(bytes, limits, &f, &error)) {
    check_font(f, limits);
    std::string hex, png;
    check(font_unihex_write(f, &hex, &error) == 1);
    check_back(font_unihex_read, hex, f, limits);
    SheetLayout layout;
    std::vector<Image> cells;
    if (f.glyphs.size() <= 256 && sheet_write(f, SheetChoice(), &png, &error)) {
      check(sheet_read(png, limits, &layout, &cells, &error) == 1 && cells.size() == f.glyphs.size());
      for (size_t i = 0; i < cells.size(); i++) check(cells[i].dots == f.glyphs[i].img.dots);
    }
  } else {
    check(!error.what.empty() && error.what.find('\n') == std::string::npos);
  }
  SheetLayout layout;
  std::vector<Image> cells;
  error = {};
  if (sheet_read(bytes, limits, &layout, &cells, &error)) {
    check(!cells.empty() && cells.size() == layout.places.size());
    for (const Image& c : cells) check(c.width == layout.cell_width && c.height == layout.cell_height);
  } else {
    check(!error.what.empty() && error.what.find('\n') == std::string::npos);
  }
  return 0;
}
