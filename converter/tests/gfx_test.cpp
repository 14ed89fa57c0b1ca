// The Adafruit GFX font header: compiled as strict C99 into a program that draws every glyph of
// the range by the library's own rules, which must give the font's dots, advances and gaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/output.h"
#include "converter/tests/convert_fixture.h"

namespace {

using namespace std::literals;

constexpr ImageLimits kVga = {121, 101};

// Draws each glyph as the library's drawChar does, from a cursor at 0,0 on the baseline: a line
// "CODE ADVANCE x,y x,y ..." a glyph, the dots it sets.
const char kDraw[] =
    "#include <stdio.h>\n#include FONT_HEADER\n"
    "int main(void) {\n"
    "  const GFXfont *f = &FONT;\n"
    "  unsigned c;\n"
    "  for (c = f->first; c <= f->last; c++) {\n"
    "    const GFXglyph *g = &f->glyph[c - f->first];\n"
    "    const uint8_t *bitmap = f->bitmap;\n"
    "    uint16_t bo = g->bitmapOffset;\n"
    "    uint8_t w = g->width, h = g->height, bits = 0, bit = 0, xx, yy;\n"
    "    int8_t xo = g->xOffset, yo = g->yOffset;\n"
    "    printf(\"%04X %d\", c, g->xAdvance);\n"
    "    for (yy = 0; yy < h; yy++)\n"
    "      for (xx = 0; xx < w; xx++) {\n"
    "        if (!(bit++ & 7)) bits = bitmap[bo++];\n"
    "        if (bits & 0x80) printf(\" %d,%d\", xo + xx, yo + yy);\n"
    "        bits <<= 1;\n"
    "      }\n"
    "    printf(\"\\n\");\n"
    "  }\n"
    "  printf(\"%d\\n\", f->yAdvance);\n"
    "  return 0;\n"
    "}\n";

// The library's own header as a program that has it includes it first: the font's header then
// declares nothing again (a second typedef is an error in C99).
const char kLibraryHeader[] =
    "#ifndef _GFXFONT_H_\n#define _GFXFONT_H_\n#include <stdint.h>\n"
    "typedef struct { uint16_t bitmapOffset; uint8_t width; uint8_t height; uint8_t xAdvance; int8_t xOffset;"
    " int8_t yOffset; } GFXglyph;\n"
    "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first; uint16_t last; uint8_t yAdvance; } GFXfont;\n"
    "#endif\n";

// What the drawing must give: each code of the range its glyph's dots from the cursor on the
// baseline and its advance, a code without a glyph nothing; the cell's height last.
std::string expected_drawing(const Font& f, uint32_t first, uint32_t last) {
  const int ascent = f.kind == FONT_BDF && f.bdf_yoff_own ? f.height + f.bdf_yoff : font_ascent(f);
  std::string out;
  char text[32];
  for (uint32_t c = first; c <= last; c++) {
    const FontGlyph* glyph = nullptr;
    for (const FontGlyph& g : f.glyphs)
      if (!glyph && std::find(g.codes.begin(), g.codes.end(), c) != g.codes.end()) glyph = &g;
    std::snprintf(text, sizeof text, "%04X %d", c, glyph ? font_glyph_advance(f, *glyph) : 0);
    out += text;
    for (int y = 0; glyph && y < f.height; y++)
      for (int x = 0; x < f.width; x++)
        if (img_dot(glyph->img, x, y)) out += " " + std::to_string(x + f.bdf_xoff) + "," + std::to_string(y - ascent);
    out += "\n";
  }
  return out + std::to_string(f.height) + "\n";
}

class convert_gfx : public convert_program {
 protected:
  // The header written of the font file, compiled both ways and run: what the program drew.
  std::string draw(const std::string& font_file, const std::vector<std::string>& range) {
    std::vector<std::string> args = {"-f", "--layout", "gfx"};
    args.insert(args.end(), range.begin(), range.end());
    args.insert(args.end(), {font_file, "font.h"});
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    put("draw.c", kDraw);
    put("gfxfont.h", kLibraryHeader);
    put("both.h", "#include \"gfxfont.h\"\n#include \"font.h\"\n");
    std::string drawn;
    for (const char* header : {"font.h", "both.h"}) {
      SCOPED_TRACE(header);
      const RunResult cc = run_in(YARVO_C_COMPILER, dir_,
                                  {"-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror", "-DFONT=font",
                                   "-DFONT_HEADER=\""s + header + "\"", "-o", "draw", "draw.c"});
      EXPECT_EQ(cc.status, 0) << cc.err;
      const RunResult out = run_in((dir_ / "draw").string(), dir_, {});
      EXPECT_EQ(out.status, 0);
      if (drawn.empty()) drawn = out.out;
      else EXPECT_EQ(out.out, drawn);
    }
    return drawn;
  }
};

Font read_font(int (*reader)(const std::string&, const ImageLimits&, Font*, ConvError*), const std::string& path) {
  std::string data;
  ConvError error;
  Font f;
  EXPECT_TRUE(conv_read_file(path.c_str(), &data, &error) && font_gunzip(&data, CONV_INPUT_MAX, &error)) << error.what;
  EXPECT_EQ(reader(data, kVga, &f, &error), 1) << error.what;
  return f;
}

// A proportional font: glyphs of their own advances, one reaching left of the cursor and below
// the baseline, a blank one, and gaps in its codes.
const char kProportional[] =
    "STARTFONT 2.1\nFONT prop\nSIZE 6 75 75\nFONTBOUNDINGBOX 6 6 -1 -2\nSTARTPROPERTIES 2\nFONT_ASCENT 4\n"
    "FONT_DESCENT 2\nENDPROPERTIES\nCHARS 4\n"
    "STARTCHAR space\nENCODING 32\nDWIDTH 2 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
    "STARTCHAR i\nENCODING 105\nDWIDTH 2 0\nBBX 1 4 0 0\nBITMAP\n80\n00\n80\n80\nENDCHAR\n"
    "STARTCHAR j\nENCODING 106\nDWIDTH 3 0\nBBX 3 6 -1 -2\nBITMAP\n20\n00\n20\n20\n20\nC0\nENDCHAR\n"
    "STARTCHAR W\nENCODING 87\nDWIDTH 6 0\nBBX 5 4 0 0\nBITMAP\n88\nA8\nA8\n50\nENDCHAR\nENDFONT\n";

TEST_F(convert_gfx, the_header_compiles_as_strict_c_and_draws_every_glyph_by_the_librarys_rules) {
  put("prop.bdf", kProportional);
  const struct {
    std::string file;
    std::vector<std::string> range;
    Font font;
    uint32_t first, last;
  } cases[] = {
      {"/usr/share/consolefonts/Lat15-Fixed16.psf.gz", {"--range", "U+0020-U+007E"},
       read_font(font_psf_read, "/usr/share/consolefonts/Lat15-Fixed16.psf.gz"), 0x20, 0x7E},
      {"/usr/share/fonts/X11/misc/ter-u16b_iso-8859-1.pcf.gz", {"--range", "U+00A0-U+00FF"},
       read_font(font_pcf_read, "/usr/share/fonts/X11/misc/ter-u16b_iso-8859-1.pcf.gz"), 0xA0, 0xFF},
      // Without --range, the font's least code point to its greatest, the gaps empty glyphs.
      {"prop.bdf", {}, read_font(font_bdf_read, (dir_ / "prop.bdf").string()), 0x20, 0x6A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(draw(c.file, c.range), expected_drawing(c.font, c.first, c.last));
  }
  EXPECT_NE(file("font.h").find("The 71 codes of the range without a glyph have an\n   empty one (no dots, advance 0)."),
            std::string::npos);
}

std::string replaced_advance(std::string bdf) { return bdf.replace(bdf.find("DWIDTH 6 0"), 10, "DWIDTH 300 0"); }

TEST_F(convert_program, a_gfx_font_refuses_what_a_gfxfont_cannot_hold) {
  put("prop.bdf", kProportional);
  put("wide.bdf", replaced_advance(kProportional));
  put("astral.hex", "1F600:00000000000000000000000000000000\n");
  const Refusal cases[] = {
      {"beyond U+FFFF", {"--layout", "gfx", "astral.hex", "a.h"}, 1,
       "yarvo-convert: a.h: a GFX font's codes end at U+FFFF, and the font's go to U+1F600 (--range chooses the codes)\n"},
      {"no glyph in the range", {"--layout", "gfx", "--range", "U+0041-U+0042", "prop.bdf", "a.h"}, 1,
       "yarvo-convert: a.h: no glyph has its code point in U+0041-U+0042\n"},
      {"an advance beyond 255", {"--layout", "gfx", "wide.bdf", "a.h"}, 1,
       "yarvo-convert: a.h: U+0057: its advance or place is more than a GFX glyph holds (an advance of 0 to 255, a "
       "place of -128 to 127 dots)\n"},
  };
  expect_refusals(cases, {"astral.hex", "prop.bdf", "wide.bdf"});
  // Unifont's first plane takes more bitmap bytes than 16-bit offsets reach.
  const RunResult r = run({"--layout", "gfx", "/usr/share/unifont/unifont.hex", "u.h"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "yarvo-convert: u.h: the glyphs' bitmaps take more than the 65535 bytes a GFX font's offsets reach "
                   "(--range chooses fewer codes)\n");
}

}  // namespace
