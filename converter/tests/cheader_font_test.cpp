// A font's C header in each layout, compiled as strict C99 into a program that draws every glyph
// back from the header's bytes, compared with the font's own glyphs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/tests/convert_fixture.h"
#include "converter/tests/test_image.h"

namespace {

constexpr ImageLimits kVga = {121, 101};

// Prints, for every code point of the table in its order, the code point (and with TIGHT the
// advance) and the glyph's whole cell, decoding the bytes as LAYOUT has them.
const char kDraw[] = R"(#include <stdio.h>
#include "F.h"

static int dot(const uint8_t *d, int w, int h, int x, int y) {
  (void)w;
  (void)h;
#if LAYOUT == 0
  return d[y * ((w + 7) / 8) + x / 8] >> (7 - x % 8) & 1;
#elif LAYOUT == 1
  return d[y * ((w + 7) / 8) + x / 8] >> (x % 8) & 1;
#elif LAYOUT == 2
  return d[(y / 8) * w + x] >> (y % 8) & 1;
#else
  return d[(y * w + x) / 8] >> (7 - (y * w + x) % 8) & 1;
#endif
}

int main(void) {
  int i, x, y;
  for (i = 0; i < F_code_count; i++) {
    const int g = F_code_glyphs[i];
#if TIGHT
    const struct F_glyph *b = &F_glyphs[g];
    const uint8_t *d = F + b->offset;
    printf("U+%04lX %ld\n", (unsigned long)F_codes[i], (long)b->advance);
#else
    const uint8_t *d = F + F_glyph_bytes * g;
    printf("U+%04lX\n", (unsigned long)F_codes[i]);
#endif
    for (y = 0; y < F_height; y++) {
      for (x = 0; x < F_width; x++) {
#if TIGHT
        const int in = x >= b->left && x < b->left + b->width && y >= b->top && y < b->top + b->height;
        putchar(in && dot(d, b->width, b->height, x - b->left, y - b->top) ? '#' : '.');
#else
        putchar(dot(d, F_width, F_height, x, y) ? '#' : '.');
#endif
      }
      putchar('\n');
    }
  }
  return 0;
}
)";

// What the program should print for the font: every code point in the range once, in rising
// order, with the first glyph that stands for it.
std::string expected(const Font& f, bool tight, uint32_t first, uint32_t last) {
  std::map<uint32_t, const FontGlyph*> table;
  for (const FontGlyph& g : f.glyphs)
    for (uint32_t c : g.codes)
      if (c >= first && c <= last) table.emplace(c, &g);
  std::string out;
  for (const auto& [code, g] : table) {
    out += "U+" + font_hex(code);
    if (tight) out += " " + (g->bdf_dwidth.empty() ? std::to_string(f.width) : g->bdf_dwidth.substr(0, g->bdf_dwidth.find(' ')));
    out += "\n";
    for (int y = 0; y < f.height; y++) {
      for (int x = 0; x < f.width; x++) out += img_dot(g->img, x, y) ? '#' : '.';
      out += "\n";
    }
  }
  return out;
}

class convert_header : public convert_program {
 protected:
  // The font IN's header made with the options, compiled and run: what it prints.
  std::string draw(const std::string& in, std::vector<std::string> options, int layout, bool tight) {
    options.insert(options.end(), {"-f", in, "F.h"});
    RunResult r = run(options);
    EXPECT_EQ(r.status, 0) << r.err;
    put("draw.c", kDraw);
    const std::string cmd = "cd '" + dir_.string() + "' && gcc -std=c99 -pedantic -Wall -Wextra -Werror -DLAYOUT=" +
                            std::to_string(layout) + " -DTIGHT=" + (tight ? "1" : "0") +
                            " -o draw draw.c > cc.txt 2>&1 && ./draw > drawn.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << file("cc.txt");
    return file("drawn.txt");
  }
};

TEST_F(convert_header, every_layout_draws_the_fonts_glyphs_back_from_its_bytes) {
  // A cell of whole bytes and pages, and one of neither (6 x 12).
  for (const char* name : {"Lat15-Fixed16", "Lat15-Terminus12x6"}) {
    const std::string path = "/usr/share/consolefonts/" + std::string(name) + ".psf.gz";
    if (!fs::exists(path)) return (void)(ADD_FAILURE() << path << " is missing: install console-setup-linux");
    std::string psf = read_file(path);
    Font f;
    ConvError error;
    ASSERT_EQ(font_gunzip(&psf, 1 << 20, &error), 1) << error;
    ASSERT_EQ(font_psf_read(psf, kVga, &f, &error), 1) << error;
    put("font.psf", psf);
    const char* const layouts[] = {"rows", "rows-lsb", "pages", "packed"};
    for (int layout = 0; layout < 4; layout++)
      for (bool tight : {false, true}) {
        SCOPED_TRACE(std::string(name) + " " + layouts[layout] + (tight ? " tight" : ""));
        std::vector<std::string> options = {"--layout", layouts[layout]};
        if (tight) options.push_back("--tight");
        EXPECT_EQ(draw("font.psf", options, layout, tight), expected(f, tight, 0, FONT_MAX_CODE));
      }
  }
}

TEST_F(convert_header, a_range_progmem_and_advances_are_kept) {
  // Two glyphs of their own advance and a third outside the range.
  put("f.bdf",
      "STARTFONT 2.1\nFONT f\nSIZE 5 72 72\nFONTBOUNDINGBOX 5 5 0 -1\nSTARTPROPERTIES 0\nENDPROPERTIES\nCHARS 3\n"
      "STARTCHAR i\nENCODING 105\nSWIDTH 200 0\nDWIDTH 2 0\nBBX 1 4 0 0\nBITMAP\n80\n00\n80\n80\nENDCHAR\n"
      "STARTCHAR m\nENCODING 109\nSWIDTH 1000 0\nDWIDTH 6 0\nBBX 5 3 0 0\nBITMAP\nD0\nA8\nA8\nENDCHAR\n"
      "STARTCHAR z\nENCODING 122\nSWIDTH 800 0\nDWIDTH 4 0\nBBX 3 3 0 0\nBITMAP\nE0\n40\nE0\nENDCHAR\nENDFONT\n");
  Font f;
  ConvError error;
  ASSERT_EQ(font_bdf_read(file("f.bdf"), kVga, &f, &error), 1) << error;
  const std::string want = expected(f, true, 'a', 'y');
  EXPECT_EQ(want.substr(0, 9), "U+0069 2\n");
  EXPECT_EQ(draw("f.bdf", {"--range", "U+0061-U+0079", "--progmem", "--tight", "--layout", "pages"}, 2, true), want);
  EXPECT_NE(file("F.h").find("static const uint8_t F[] PROGMEM = {"), std::string::npos) << file("F.h");
  EXPECT_NE(file("F.h").find("F_glyph_count = 2,"), std::string::npos) << file("F.h");
  // The choices are a font header's alone.
  const std::string usage = " (yarvo-convert --help shows the usage)\n";
  RunResult r = run({"--tight", "f.bdf", "f.psf"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "yarvo-convert: --layout, --progmem and --tight choose what a font's C header (OUT .h) holds" + usage);
  r = run({"--layout", "columns", "f.bdf", "f.h"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "yarvo-convert: --layout needs rows, rows-lsb, pages, packed or gfx" + usage);
}

}  // namespace
