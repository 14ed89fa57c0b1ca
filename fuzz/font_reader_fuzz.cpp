// The converter's font readers (BDF, PSF, Unifont's .hex, PCF, OpenType bitmaps, FNT and FON,
// and gzip in front of them), the facts file of a glyph directory and the reader of a font's
// sheet on any bytes: they must never crash or touch memory outside a buffer; a font they take
// has its cell within the limits and a cell-sized image of 0s and 1s for every glyph, and a
// sheet a cell-sized image for every place.
// Every output format is written from what was read: what the BDF, PSF, .hex and sheet writers
// write reads back the same, a PCF, an OTB and a TrueType font's strike give back every glyph and
// dot, a FON holds the FNTs it was given, the facts file reads back as it was written, and a
// refusal gives a one-line reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/formats.h"
#include "converter/sfnt.h"
#include "converter/sheet.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

using Reader = int (*)(const std::string&, const ImageLimits&, Font*, ConvError*);

static void check_refusal(const ConvError& error) {
  check(!error.what.empty() && error.what.find('\n') == std::string::npos);
}

static void check_font(const Font& f, const ImageLimits& limits) {
  check(f.width >= 1 && f.width <= limits.width && f.height >= 1 && f.height <= limits.height);
  check(!f.glyphs.empty() && f.glyphs.size() <= FONT_MAX_GLYPHS);
  for (const FontGlyph& g : f.glyphs) {
    check(g.img.width == f.width && g.img.height == f.height);
    check(g.img.dots.size() == static_cast<size_t>(f.width) * f.height);
    for (uint8_t d : g.img.dots) check(d <= 1);
  }
}

// Every glyph read back, in the same order, has as many dots as it had.
static void check_dots(const Font& f, const Font& back) {
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    long dots = 0;
    for (uint8_t d : f.glyphs[i].img.dots) dots += d;
    for (uint8_t d : back.glyphs[i].img.dots) dots -= d;
    check(dots == 0);
  }
}

// What was written read back: the same dots, and the same code points (a BDF written from another
// format holds only the first of each glyph's).
static void check_back(Reader reader, const std::string& written, const Font& f, const ImageLimits& limits,
                       bool every_code) {
  Font back;
  ConvError error;
  check(reader(written, limits, &back, &error) == 1);
  check(back.glyphs.size() >= f.glyphs.size());
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    check(back.glyphs[i].img.dots == f.glyphs[i].img.dots);
    const std::vector<uint32_t>& codes = f.glyphs[i].codes;
    if (every_code) check(back.glyphs[i].codes == codes);
    else check(back.glyphs[i].codes.empty() ? codes.empty() : !codes.empty() && back.glyphs[i].codes[0] == codes[0]);
  }
}

// The dot at x, y of a glyph's image, clear beyond it.
static int dot_at(const Image& img, int x, int y) { return x < img.width && y < img.height && img_dot(img, x, y); }

// A .hex read back holds what the format can: a glyph for each code point, the first glyph's that
// stands for it, with that glyph's dots (a .hex cell may be wider than the font's); and the writer
// said in one line what it could not hold (a code point that shares its glyph, a sequence).
static void check_hex_back(const std::string& written, const std::string& notice, const Font& f,
                           const ImageLimits& limits) {
  Font back;
  ConvError error;
  check(font_unihex_read(written, limits, &back, &error) == 1);
  std::vector<int> glyph_of(FONT_MAX_CODE + 1, -1);
  for (size_t i = 0; i < back.glyphs.size(); i++) {
    check(back.glyphs[i].codes.size() == 1 && back.glyphs[i].seqs.empty());
    glyph_of[back.glyphs[i].codes[0]] = static_cast<int>(i);
  }
  std::vector<bool> seen(FONT_MAX_CODE + 1);
  size_t written_codes = 0, lost = 0;
  for (const FontGlyph& g : f.glyphs) {
    lost += g.seqs.size() + (g.codes.size() > 1);
    for (uint32_t c : g.codes) {
      if (seen[c]) {
        lost++;
        continue;
      }
      seen[c] = true;
      written_codes++;
      check(glyph_of[c] >= 0);
      const Image& img = back.glyphs[glyph_of[c]].img;
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) check(dot_at(img, x, y) == dot_at(g.img, x, y));
    }
  }
  check(back.glyphs.size() == written_codes);
  check((lost == 0) == notice.empty() && notice.find('\n') == std::string::npos);
}

// Every format written from the font: BDF, PSF (its own version and both others), .hex and a sheet
// of up to 256 glyphs read back, the C header in every layout ends whole, and the facts file reads
// back as it was written. A BDF is always written, and a PSF or .hex in the format it was read from
// (read_by, nullptr for a facts file); a .hex written from another format is compared for what it
// can hold.
static void write_all(const Font& f, const ImageLimits& limits, Reader read_by) {
  ConvError error;
  std::string bytes;
  check(font_bdf_write(f, &bytes, &error) == 1);
  check_back(font_bdf_read, bytes, f, limits, read_by == font_bdf_read);
  for (int version : {0, 1, 2}) {
    error = {};
    const bool own = version == 0 && read_by == font_psf_read;
    if (font_psf_write(f, version, &bytes, &error)) {
      check_back(font_psf_read, bytes, f, limits, true);
    } else {
      check(!own);
      check_refusal(error);
    }
  }
  error = {};
  std::string notice;
  if (font_unihex_write(f, &bytes, &error, &notice)) {
    if (read_by == font_unihex_read) check_back(font_unihex_read, bytes, f, limits, true);
    check_hex_back(bytes, notice, f, limits);
  } else {
    check(read_by != font_unihex_read);
    check_refusal(error);
  }
  // A PCF orders its glyphs by code and takes its cell from their boxes: every glyph comes back,
  // with its dots.
  error = {};
  if (font_pcf_write(f, &bytes, &error)) {
    Font back;
    check(font_pcf_read(bytes, limits, &back, &error) == 1 && back.glyphs.size() == f.glyphs.size());
    long dots = 0;
    for (size_t i = 0; i < f.glyphs.size(); i++) {
      for (uint8_t d : f.glyphs[i].img.dots) dots += d;
      for (uint8_t d : back.glyphs[i].img.dots) dots -= d;
    }
    check(dots == 0);
  } else {
    check_refusal(error);
  }
  // An OTB, and a TrueType font with its strike, in the font's order: every glyph with its dots
  // (the cell grows to hold the baseline), and without the strike the TrueType font is written too.
  error = {};
  if (font_otb_write(f, &bytes, &error)) {
    for (int strike : {0, 1}) {
      Font back;
      if (strike) check(font_ttf_write(f, true, &bytes, &error) == 1);
      if (font_otb_read(bytes, limits, &back, &error)) {
        check(back.glyphs.size() == f.glyphs.size());
        check_dots(f, back);
      } else {
        check_refusal(error);
      }
    }
    check(font_ttf_write(f, false, &bytes, &error) == 1);
  } else {
    check_refusal(error);
  }
  error = {};
  SheetLayout layout;
  std::vector<Image> cells;
  if (f.glyphs.size() <= 256 && sheet_write(f, SheetChoice(), &bytes, &error)) {
    check(sheet_read(bytes, limits, &layout, &cells, &error) == 1 && cells.size() == f.glyphs.size());
    for (size_t i = 0; i < cells.size(); i++) check(cells[i].dots == f.glyphs[i].img.dots);
  }
  for (CHeaderLayout layout : {CHEADER_ROWS, CHEADER_ROWS_LSB, CHEADER_PAGES, CHEADER_PACKED})
    for (bool tight : {false, true}) {
      CHeaderChoice choice;
      choice.layout = layout;
      choice.tight = tight;
      const std::string header = conv_cheader_font_write(f, "fuzz", choice);
      check(header.size() > 7 && header.compare(header.size() - 7, 7, "#endif\n") == 0);
    }
  // A FNT written reads back, or says why it cannot (a glyph wider than a pattern); in a FON of it
  // and of itself again each is the same font.
  error = {};
  if (font_fnt_write(f, &bytes, &error)) {
    Font back;
    if (!font_fnt_read(bytes, limits, &back, &error)) {
      check_refusal(error);
    } else {
      std::string fon;
      std::vector<std::string> fnts;
      check(font_fon_write({bytes, bytes}, &fon, &error) == 1 && font_fon_fonts(fon, &fnts, &error) == 1);
      check(fnts.size() == 2 && fnts[0].compare(0, bytes.size(), bytes) == 0 && fnts[1].compare(0, bytes.size(), bytes) == 0);
    }
  } else {
    check_refusal(error);
  }
  error = {};
  if (conv_gfx_write(f, "fuzz", CHeaderChoice(), &bytes, &error))
    check(bytes.size() > 7 && bytes.compare(bytes.size() - 7, 7, "#endif\n") == 0);
  else
    check_refusal(error);
  const std::string text = font_facts_write(font_facts_of(f));
  FontFacts facts;
  check(font_facts_read(text, &facts, &error.what, &conv_facts_format) == 1);
  check(font_facts_write(facts) == text);
}

// A facts file as a glyph directory holds it, each glyph's dots made from its place in the font
// (the directory reader refuses a cell larger than a pattern and more glyphs than can be held).
static void fuzz_facts(const std::string& bytes, const ImageLimits& limits) {
  FontFacts facts;
  std::string error;
  if (!font_facts_read(bytes, &facts, &error, &conv_facts_format)) {
    check(!error.empty() && error.find('\n') == std::string::npos);
    return;
  }
  check(font_facts_write(facts).find('\r') == std::string::npos);
  if (facts.glyphs.empty() || facts.width > limits.width || facts.height > limits.height ||
      !font_fits(facts.glyphs.size(), facts.width, facts.height))
    return;
  Font f = font_of_facts(std::move(facts));
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    img_init(&f.glyphs[i].img, f.width, f.height);
    img_set(&f.glyphs[i].img, static_cast<int>(i % f.width), static_cast<int>(i % f.height), 1);
  }
  write_all(f, limits, nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const ImageLimits limits = {121, 101};
  fuzz_facts(bytes, limits);
  ConvError error;
  if (!font_gunzip(&bytes, 1 << 20, &error)) {
    check_refusal(error);
    return 0;
  }
  for (Reader reader :
       {font_psf_read, font_bdf_read, font_unihex_read, font_pcf_read, font_otb_read, font_fnt_read, font_fon_read}) {
    Font f;
    error = {};
    if (reader(bytes, limits, &f, &error)) {
      check_font(f, limits);
      write_all(f, limits, reader);
    } else {
      check_refusal(error);
    }
  }
  // Each font of a FON, as taking it apart reads them.
  std::vector<std::string> fnts;
  error = {};
  if (font_fon_fonts(bytes, &fnts, &error)) {
    check(!fnts.empty());
    for (const std::string& fnt : fnts) {
      Font f;
      if (font_fnt_read(fnt, limits, &f, &error)) check_font(f, limits);
      else check_refusal(error);
    }
  } else {
    check_refusal(error);
  }
  SheetLayout layout;
  std::vector<Image> cells;
  error = {};
  if (sheet_read(bytes, limits, &layout, &cells, &error)) {
    check(!cells.empty() && cells.size() == layout.places.size());
    for (const Image& c : cells) check(c.width == layout.cell_width && c.height == layout.cell_height);
  } else {
    check_refusal(error);
  }
  return 0;
}
