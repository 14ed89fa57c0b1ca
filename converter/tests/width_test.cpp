// Each glyph's width: a new font started with --new, its widths changed in its facts and put
// together as a proportional BDF that bdftopcf and FontForge read with those widths, and the
// formats of one width refusing a font whose widths differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/tests/convert_fixture.h"

namespace {

using namespace std::literals;

// The facts file with the glyph line of file given " width=N" (the editor's Save writes it so).
std::string with_width(std::string facts, const std::string& file, int width) {
  const std::string line = "\nglyph " + file + " U+" + file;
  const size_t at = facts.find(line);
  EXPECT_NE(at, std::string::npos) << facts;
  return facts.insert(at + line.size(), " width=" + std::to_string(width));
}

TEST_F(convert_program, a_new_font_is_an_empty_directory_of_the_cell_and_the_range) {
  RunResult r = run({"--new", "6x10", "ascii/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string facts = file("ascii/FONT.TXT");
  // A baseline at the bottom quarter: 8 of 10 rows above it.
  EXPECT_EQ(facts.substr(0, facts.find("glyph ")),
            "# The font these patterns come from; yarvo-convert reads it to put them together again.\n"
            "format plain\ncell 6 10\nbaseline 8\nname ascii\n");
  EXPECT_NE(facts.find("\nglyph 0020 U+0020\nglyph 0021 U+0021\n"), std::string::npos);
  EXPECT_TRUE(facts.ends_with("\nglyph 007E U+007E\n"));
  EXPECT_EQ(listing().size(), 1u + 95u + 1u);  // the directory, its glyphs and its facts
  EXPECT_EQ(file("ascii/0041.VEK").find('*'), std::string::npos);

  r = run({"--new", "16x16", "--range", "U+D7FF-U+E000", "--baseline", "3", "cjk"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(file("cjk/FONT.TXT").ends_with("cell 16 16\nbaseline 3\nname cjk\nglyph D7FF U+D7FF\nglyph E000 U+E000\n"));
}

TEST_F(convert_program, a_new_font_is_refused_where_it_cannot_be) {
  ASSERT_EQ(run({"--new", "8x8", "taken/"}).status, 0);
  const std::string usage = " (yarvo-convert --help shows the usage)\n";
  const Refusal cases[] = {
      {"no size", {"--new", "8", "d/"}, 2,
       "yarvo-convert: --new needs the cell's width and height, as 8x16 (1 to 4096 each)" + usage},
      {"two files", {"--new", "8x8", "a/", "b/"}, 2,
       "yarvo-convert: --new makes one directory: yarvo-convert --new WxH DIR/" + usage},
      {"baseline below the cell", {"--new", "8x8", "--baseline", "9", "d/"}, 2,
       "yarvo-convert: --baseline needs the rows above the baseline, 0 to the cell's height" + usage},
      {"baseline without --new", {"--baseline", "2", "a.vek", "a.pbm"}, 2,
       "yarvo-convert: --baseline gives the baseline of a new font (--new)" + usage},
      {"an option of another job", {"--new", "8x8", "--scale", "2", "d/"}, 2,
       "yarvo-convert: --new takes only --range, --baseline, --pc98 and -f" + usage},
      {"cell beyond a pattern", {"--new", "8x92", "--pc98", "d/"}, 1,
       "yarvo-convert: d/: a cell of 8 x 92 dots is larger than the largest pattern, 121 x 91\n"},
      {"only surrogates", {"--new", "8x8", "--range", "U+D800-U+DFFF", "d/"}, 1,
       "yarvo-convert: d/: no code point in the range but surrogates\n"},
      {"a directory that is there", {"--new", "8x8", "taken/"}, 1,
       "yarvo-convert: taken/0020.VEK: already exists (-f replaces it)\n"},
  };
  expect_refusals(cases, listing());
}

TEST_F(convert_program, a_proportional_bdf_is_read_with_its_widths_by_bdftopcf_and_fontforge) {
  ASSERT_EQ(run({"--new", "6x10", "--range", "U+0041-U+0043", "p/"}).status, 0);
  std::string facts = file("p/FONT.TXT");
  facts = with_width(with_width(facts, "0041", 3), "0042", 0);
  facts = with_width(facts, "0043", 11);  // wider than the cell, as far as the pattern goes
  put("p/FONT.TXT", facts);
  RunResult r = run({"p/", "p.bdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bdf = file("p.bdf");
  EXPECT_NE(bdf.find("AVERAGE_WIDTH 47\nSPACING \"P\"\n"), std::string::npos) << bdf;
  for (const char* metrics : {"ENCODING 65\nSWIDTH 300 0\nDWIDTH 3 0\n", "ENCODING 66\nSWIDTH 0 0\nDWIDTH 0 0\n",
                              "ENCODING 67\nSWIDTH 1100 0\nDWIDTH 11 0\n"})
    EXPECT_NE(bdf.find(metrics), std::string::npos) << metrics;
  // Taken apart again, the widths are the glyphs' DWIDTHs.
  ASSERT_EQ(run({"p.bdf", "back/"}).status, 0);
  EXPECT_NE(file("back/FONT.TXT").find("\nglyph 0042 U+0042 bdf uni0042|66|0 0|0 0|0 0 0 0|"),
            std::string::npos);

  if (!have_tool("bdftopcf") || !have_tool("pcf2bdf")) GTEST_SKIP() << "bdftopcf or pcf2bdf is missing";
  const std::string dir = "'" + dir_.string() + "'";
  EXPECT_EQ(output_of("cd " + dir + " && bdftopcf p.bdf -o p.pcf && pcf2bdf p.pcf | grep DWIDTH"),
            "DWIDTH 3 0\nDWIDTH 0 0\nDWIDTH 11 0\n");
  if (!have_tool("fontforge")) GTEST_SKIP() << "fontforge is missing (Debian's fontforge-nox)";
  // FontForge takes SWIDTH for the glyph's width in its units, and writes DWIDTH again from it.
  const std::string script = "import fontforge\nf = fontforge.open('p.bdf')\n"
                             "print(' '.join('%d:%d' % (g.unicode, g.width) for g in f.glyphs()))\n"
                             "f.generate('ff.', bitmap_type='bdf')\n";
  put("widths.py", script);
  EXPECT_EQ(output_of("cd " + dir + " && fontforge -quiet -lang=py -script widths.py 2>/dev/null"),
            "65:300 66:0 67:1100\n");
  EXPECT_EQ(output_of("cd " + dir + " && grep DWIDTH ff-10.bdf"), "DWIDTH 3 0\nDWIDTH 0 0\nDWIDTH 11 0\n");
}

// A BDF of three glyphs 6 wide, saying it has one width as SPACING word says (M or C).
std::string fixed_bdf(const std::string& spacing) {
  std::string bdf = "STARTFONT 2.1\nFONT -Misc-Test-Medium-R-Normal--10-100-75-75-" + spacing +
                    "-60-ISO10646-1\nSIZE 10 75 75\nFONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 4\n"
                    "SPACING \"" + spacing + "\"\nAVERAGE_WIDTH 60\nFONT_ASCENT 8\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 3\n";
  for (const char* c : {"A", "B", "C"})
    bdf += std::string("STARTCHAR ") + c + "\nENCODING " + std::to_string(c[0]) +
           "\nSWIDTH 576 0\nDWIDTH 6 0\nBBX 4 2 1 0\nBITMAP\n90\n60\nENDCHAR\n";
  return bdf + "ENDFONT\n";
}

// A glyph line of a BDF's facts given " width=N" (as a width edit leaves it).
std::string with_bdf_width(std::string facts, const std::string& file, int width) {
  const std::string line = "\nglyph " + file + " U+" + file;
  const size_t at = facts.find(line);
  EXPECT_NE(at, std::string::npos) << facts;
  return facts.insert(at + line.size(), " width=" + std::to_string(width));
}

TEST_F(convert_program, a_bdf_of_one_width_says_it_is_proportional_once_its_widths_differ_and_its_own_word_again) {
  for (const std::string spacing : {"M", "C"}) {
    SCOPED_TRACE(spacing);
    put("f.bdf", fixed_bdf(spacing));
    ASSERT_EQ(run({"-f", "f.bdf", "d/"}).status, 0);
    ASSERT_EQ(run({"-f", "d/", "same.bdf"}).status, 0);
    EXPECT_EQ(file("same.bdf"), file("f.bdf")) << "unedited, the font comes back as it was";
    const std::string facts = file("d/FONT.TXT");
    put("d/FONT.TXT", with_bdf_width(facts, "0042", 4));
    RunResult r = run({"-f", "d/", "p.bdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bdf = file("p.bdf");
    EXPECT_NE(bdf.find("FONT -Misc-Test-Medium-R-Normal--10-100-75-75-P-53-ISO10646-1\n"), std::string::npos) << bdf;
    EXPECT_NE(bdf.find("SPACING \"P\"\nAVERAGE_WIDTH 53\n"), std::string::npos) << bdf;
    EXPECT_NE(bdf.find("STARTCHAR B\nENCODING 66\nSWIDTH 384 0\nDWIDTH 4 0\n"), std::string::npos) << bdf;
    // Wide characters of twice the width (a terminal font's) keep the font's word.
    put("d/FONT.TXT", with_bdf_width(facts, "0042", 12));
    ASSERT_EQ(run({"-f", "d/", "wide.bdf"}).status, 0);
    EXPECT_NE(file("wide.bdf").find("SPACING \"" + spacing + "\"\nAVERAGE_WIDTH 60\n"), std::string::npos);
    // The width of the cell again: the font's own word, every byte as it was.
    put("d/FONT.TXT", with_bdf_width(facts, "0042", 6));
    ASSERT_EQ(run({"-f", "d/", "back.bdf"}).status, 0);
    EXPECT_EQ(file("back.bdf"), file("f.bdf"));
  }
  // The tools read the proportional one with its widths and its spacing.
  if (!have_tool("bdftopcf") || !have_tool("pcf2bdf")) GTEST_SKIP() << "bdftopcf or pcf2bdf is missing";
  const std::string dir = "'" + dir_.string() + "'";
  EXPECT_EQ(output_of("cd " + dir + " && bdftopcf p.bdf -o p.pcf && pcf2bdf p.pcf | grep 'DWIDTH\\|^SPACING'"),
            "SPACING \"P\"\nDWIDTH 6 0\nDWIDTH 4 0\nDWIDTH 6 0\n");
  if (!have_tool("fontforge")) GTEST_SKIP() << "fontforge is missing (Debian's fontforge-nox)";
  put("spacing.py", "import fontforge\nf = fontforge.open('p.bdf')\nf.generate('ff.', bitmap_type='bdf')\n");
  output_of("cd " + dir + " && fontforge -quiet -lang=py -script spacing.py 2>/dev/null");
  EXPECT_EQ(output_of("cd " + dir + " && grep 'DWIDTH\\|^SPACING' ff-10.bdf"),
            "SPACING \"P\"\nDWIDTH 6 0\nDWIDTH 4 0\nDWIDTH 6 0\n");
}

TEST(convert_widths, formats_of_one_width_refuse_a_font_whose_widths_differ) {
  Font font;
  font.kind = FONT_PLAIN;
  font.width = 8, font.height = 16;
  for (uint32_t c : {0x41u, 0x42u, 0x43u}) {
    FontGlyph g;
    g.codes = {c};
    g.has_code = true;
    img_init(&g.img, 8, 16);
    font.glyphs.push_back(g);
  }
  std::string bytes;
  ConvError error;
  ASSERT_EQ(font_psf_write(font, 0, &bytes, &error), 1) << error.what;
  ASSERT_EQ(font_unihex_write(font, &bytes, &error), 1) << error.what;
  // The first glyph of another width is named; a .hex glyph may be 16 wide, a PSF glyph never.
  font.glyphs[1].width = 16;
  font.glyphs[2].width = 5;
  EXPECT_EQ(font_psf_write(font, 0, &bytes, &error), 0);
  EXPECT_EQ(error.what, "glyph 0042 is 16 dots wide, not the cell's 8: every glyph of a PSF font has the cell's width");
  EXPECT_EQ(font_unihex_write(font, &bytes, &error), 0);
  EXPECT_EQ(error.what, "glyph 0043 is 5 dots wide: a .hex glyph is 8 or 16 dots wide");
  // A BDF glyph's DWIDTH is its width as well.
  font.glyphs[1].width = font.glyphs[2].width = -1;
  font.glyphs[0].bdf_dwidth = "7 0";
  EXPECT_EQ(font_psf_write(font, 0, &bytes, &error), 0);
  EXPECT_EQ(error.what, "glyph 0041 is 7 dots wide, not the cell's 8: every glyph of a PSF font has the cell's width");
}

}  // namespace
