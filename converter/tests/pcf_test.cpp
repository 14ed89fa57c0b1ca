// PCF read and written without any tool, checked against the tools X ships: every X font of
// Debian read as pcf2bdf reads it, and written so that pcf2bdf reads back the original; a font
// written as bdftopcf makes it of the font's BDF; every way a PCF may store its bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/output.h"
#include "converter/tests/convert_fixture.h"

namespace {

using namespace std::literals;

constexpr ImageLimits kVga = {121, 101};
const char* const kPcf2bdf = "/usr/bin/pcf2bdf";
const char* const kBdftopcf = "/usr/bin/bdftopcf";

bool have_tools() { return fs::exists(kPcf2bdf) && fs::exists(kBdftopcf); }

// What a tool writes on standard output, run in dir.
std::string tool_output(const std::string& dir, const char* tool, const std::vector<std::string>& args) {
  const RunResult r = run_in(tool, dir, args);
  EXPECT_EQ(r.status, 0) << tool << " " << (args.empty() ? "" : args.back()) << ": " << r.err;
  return r.out;
}

std::string file_bytes(const std::string& path) {
  std::string data;
  ConvError error;
  EXPECT_TRUE(conv_read_file(path.c_str(), &data, &error) && font_gunzip(&data, CONV_INPUT_MAX, &error)) << error.what;
  return data;
}

Font read_with(int (*reader)(const std::string&, const ImageLimits&, Font*, ConvError*), const std::string& data) {
  Font f;
  ConvError error;
  EXPECT_EQ(reader(data, kVga, &f, &error), 1) << error.what;
  return f;
}

// The PCF's font against the one its BDF gives: the same header, properties, metrics and dots,
// glyph for glyph. pcf2bdf leaves out the glyphs that no code names; the reader keeps them after
// the others.
void expect_same_font(const Font& pcf, const Font& bdf) {
  EXPECT_EQ(pcf.name, bdf.name);
  EXPECT_EQ(pcf.width, bdf.width);
  EXPECT_EQ(pcf.height, bdf.height);
  EXPECT_EQ(pcf.ascent, bdf.ascent);
  EXPECT_EQ(pcf.bdf_xoff, bdf.bdf_xoff);
  EXPECT_EQ(pcf.bdf_yoff, bdf.bdf_yoff);
  EXPECT_EQ(pcf.bdf_yoff_own, bdf.bdf_yoff_own);
  EXPECT_EQ(pcf.bdf_header, bdf.bdf_header);
  EXPECT_EQ(pcf.bdf_properties, bdf.bdf_properties);
  EXPECT_EQ(pcf.charset, bdf.charset);
  EXPECT_EQ(pcf.own_codes, bdf.own_codes);
  ASSERT_GE(pcf.glyphs.size(), bdf.glyphs.size());
  int differ = 0;
  for (size_t i = 0; i < pcf.glyphs.size() && differ < 3; i++) {
    const FontGlyph& a = pcf.glyphs[i];
    if (i >= bdf.glyphs.size()) {
      EXPECT_EQ(a.bdf_encoding, "-1") << a.bdf_name;
      continue;
    }
    const FontGlyph& b = bdf.glyphs[i];
    const bool same = a.bdf_name == b.bdf_name && a.bdf_encoding == b.bdf_encoding && a.bdf_swidth == b.bdf_swidth &&
                      a.bdf_dwidth == b.bdf_dwidth && a.bdf_bbx == b.bdf_bbx && a.codes == b.codes &&
                      a.img.dots == b.img.dots;
    EXPECT_TRUE(same) << "glyph " << i << ": " << a.bdf_name << " " << a.bdf_encoding << " BBX " << a.bdf_bbx
                      << ", pcf2bdf: " << b.bdf_name << " " << b.bdf_encoding << " BBX " << b.bdf_bbx;
    differ += !same;
  }
}

// Every X font of the package whose files the filter takes, read natively and by pcf2bdf; and
// the PCF written of it read by pcf2bdf as the original.
void check_x_fonts(bool terminus) {
  if (!have_tools()) GTEST_SKIP() << "pcf2bdf and bdftopcf (scripts/deps.sh test installs them)";
  const std::string dir = make_test_dir(std::string("convert_pcf.x_fonts_") + (terminus ? "terminus" : "base"));
  int fonts = 0;
  for (const auto& e : fs::directory_iterator("/usr/share/fonts/X11/misc")) {
    const std::string path = e.path().string(), name = e.path().filename().string();
    if (name.size() < 7 || name.compare(name.size() - 7, 7, ".pcf.gz") != 0 || (name.rfind("ter-", 0) == 0) != terminus)
      continue;
    SCOPED_TRACE(name);
    fonts++;
    const std::string original = tool_output(dir, kPcf2bdf, {path});
    const Font pcf = read_with(font_pcf_read, file_bytes(path));
    expect_same_font(pcf, read_with(font_bdf_read, original));
    std::string written;
    ConvError error;
    ASSERT_EQ(font_pcf_write(pcf, &written, &error), 1) << error.what;
    write_file(dir + "/back.pcf", written);
    EXPECT_EQ(tool_output(dir, kPcf2bdf, {"back.pcf"}), original);
  }
  EXPECT_GE(fonts, terminus ? 200 : 400) << "xfonts-base and xfonts-terminus (scripts/deps.sh test installs them)";
}

TEST(convert_pcf, every_x_font_of_xfonts_base_reads_as_pcf2bdf_reads_it_and_writes_back_the_same) {
  check_x_fonts(false);
}

TEST(convert_pcf, every_x_font_of_xfonts_terminus_reads_as_pcf2bdf_reads_it_and_writes_back_the_same) {
  check_x_fonts(true);
}

// A font of three glyphs that a PCF cannot store in compressed metrics (an advance of 200), with
// rows of 10 dots so that every padding and scan unit shows.
const char kWideBdf[] =
    "STARTFONT 2.1\nFONT wide\nSIZE 10 75 75\nFONTBOUNDINGBOX 10 4 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 3\n"
    "FONT_DESCENT 1\nENDPROPERTIES\nCHARS 3\n"
    "STARTCHAR a\nENCODING 97\nSWIDTH 500 0\nDWIDTH 200 0\nBBX 10 4 0 -1\nBITMAP\n8040\n4080\nFFC0\n0040\nENDCHAR\n"
    "STARTCHAR b\nENCODING 300\nSWIDTH 500 0\nDWIDTH 10 0\nBBX 3 2 7 1\nBITMAP\nE0\nA0\nENDCHAR\n"
    "STARTCHAR c\nENCODING 98\nSWIDTH 500 0\nDWIDTH 10 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\nENDFONT\n";

TEST(convert_pcf, every_way_of_storing_the_bitmaps_reads_the_same) {
  if (!have_tools()) GTEST_SKIP() << "pcf2bdf and bdftopcf (scripts/deps.sh test installs them)";
  const std::string dir = make_test_dir("convert_pcf.orders");
  write_file(dir + "/wide.bdf", kWideBdf);
  write_file(dir + "/9x15B.bdf", tool_output(dir, kPcf2bdf, {"/usr/share/fonts/X11/misc/9x15B.pcf.gz"}));
  const std::vector<std::string> options[] = {
      {"-p1"}, {"-p2"}, {"-p4"},
      {"-m", "-M", "-p4", "-u4"},  // most significant byte and bit first
      {"-l", "-L", "-p4", "-u4"},  // least of both first
      {"-l", "-M", "-p4", "-u2"},  // the orders differ: the bytes swapped in pairs
      {"-l", "-M", "-p4", "-u4"},
      {"-m", "-L", "-p2", "-u2"},
      {"-l", "-L", "-p1", "-u1"},
  };
  for (const char* font : {"wide", "9x15B"}) {
    const Font source = read_with(font_bdf_read, read_file(dir + "/" + font + ".bdf"));
    for (const auto& o : options) {
      SCOPED_TRACE(font + " "s + o[0] + (o.size() > 1 ? " " + o[1] + " " + o[3] : ""));
      std::vector<std::string> args = o;
      args.insert(args.end(), {"-o", "font.pcf", std::string(font) + ".bdf"});
      tool_output(dir, kBdftopcf, args);
      const Font pcf = read_with(font_pcf_read, read_file(dir + "/font.pcf"));
      expect_same_font(pcf, read_with(font_bdf_read, tool_output(dir, kPcf2bdf, {"font.pcf"})));
      // And the dots those of the BDF, each where its code is.
      for (const FontGlyph& g : pcf.glyphs) {
        const auto same = std::find_if(source.glyphs.begin(), source.glyphs.end(),
                                       [&](const FontGlyph& s) { return s.bdf_encoding == g.bdf_encoding; });
        ASSERT_NE(same, source.glyphs.end()) << g.bdf_encoding;
        EXPECT_EQ(img_tight_box(g.img).width, img_tight_box(same->img).width) << g.bdf_name;
        EXPECT_EQ(std::count(g.img.dots.begin(), g.img.dots.end(), 1),
                  std::count(same->img.dots.begin(), same->img.dots.end(), 1))
            << g.bdf_name;
      }
    }
  }
}

// Glyphs of one code twice, one without a code and one whose code stands in its ENCODING's
// second number; and a font whose glyphs all fit one cell, which bdftopcf pads to it.
const char kOddBdf[] =
    "STARTFONT 2.1\nFONT odd\nSIZE 8 75 75\nFONTBOUNDINGBOX 3 4 0 -1\nSTARTPROPERTIES 3\nFONT_ASCENT 3\n"
    "FONT_DESCENT 1\nCOPYRIGHT \"a \"\"quoted\"\" word\"\nENDPROPERTIES\nCHARS 4\n"
    "STARTCHAR a\nENCODING 66\nSWIDTH 375 0\nDWIDTH 3 0\nBBX 2 2 0 0\nBITMAP\n80\nC0\nENDCHAR\n"
    "STARTCHAR b\nENCODING -1\nSWIDTH 375 0\nDWIDTH 3 0\nBBX 2 2 1 0\nBITMAP\n40\nC0\nENDCHAR\n"
    "STARTCHAR c\nENCODING 66\nSWIDTH 375 0\nDWIDTH 3 0\nBBX 3 1 0 -1\nBITMAP\nE0\nENDCHAR\n"
    "STARTCHAR d\nENCODING -1 65\nSWIDTH 375 0\nDWIDTH 3 0\nBBX 1 3 1 0\nBITMAP\n80\n80\n80\nENDCHAR\nENDFONT\n";

TEST(convert_pcf, a_font_is_written_as_bdftopcf_makes_it_of_the_fonts_bdf) {
  if (!have_tools()) GTEST_SKIP() << "pcf2bdf and bdftopcf (scripts/deps.sh test installs them)";
  const std::string dir = make_test_dir("convert_pcf.bdftopcf");
  std::vector<std::pair<std::string, Font>> fonts = {{"odd", read_with(font_bdf_read, kOddBdf)},
                                                     {"wide", read_with(font_bdf_read, kWideBdf)}};
  // Every console font, whose BDF gets the properties the writer makes.
  for (const auto& e : fs::directory_iterator("/usr/share/consolefonts"))
    if (e.path().string().find(".psf") != std::string::npos)
      fonts.emplace_back(e.path().filename(), read_with(font_psf_read, file_bytes(e.path())));
  EXPECT_GE(fonts.size(), 400u) << "console-setup-linux (scripts/deps.sh test installs it)";
  for (const auto& [name, font] : fonts) {
    SCOPED_TRACE(name);
    std::string pcf, bdf;
    ConvError error;
    ASSERT_EQ(font_pcf_write(font, &pcf, &error), 1) << error.what;
    ASSERT_EQ(font_bdf_write(font, &bdf, &error), 1) << error.what;
    write_file(dir + "/yarvo.pcf", pcf);
    write_file(dir + "/font.bdf", bdf);
    tool_output(dir, kBdftopcf, {"-o", "tool.pcf", "font.bdf"});
    EXPECT_EQ(tool_output(dir, kPcf2bdf, {"yarvo.pcf"}), tool_output(dir, kPcf2bdf, {"tool.pcf"}));
  }
  // The glyph the tool drops, having no code, is kept after the others; the first of two of one
  // code too.
  std::string pcf;
  ConvError error;
  ASSERT_EQ(font_pcf_write(fonts[0].second, &pcf, &error), 1);
  const Font back = read_with(font_pcf_read, pcf);
  std::vector<std::string> order;
  for (const FontGlyph& g : back.glyphs) order.push_back(g.bdf_name + " " + g.bdf_encoding);
  EXPECT_EQ(order, (std::vector<std::string>{"d 65", "c 66", "a -1", "b -1"}));
  EXPECT_EQ(back.bdf_properties[0], "COPYRIGHT \"a \"\"quoted\"\" word\"");
}

TEST(convert_pcf, what_a_pcf_cannot_hold_is_refused_with_the_glyph) {
  Font f = read_with(font_bdf_read, kWideBdf);
  f.glyphs[1].bdf_encoding = "70000";
  std::string pcf;
  ConvError error;
  EXPECT_EQ(font_pcf_write(f, &pcf, &error), 0);
  EXPECT_EQ(error.what, "glyph b: its code 70000 is larger than a PCF holds (65535)");
}

uint32_t toc_word(const std::string& pcf, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | static_cast<uint8_t>(pcf[at + i]);
  return v;
}

TEST(convert_pcf, a_font_of_blank_glyphs_only_comes_back_in_the_cell_of_its_advance) {
  const Font blank = read_with(
      font_bdf_read,
      "STARTFONT 2.1\nFONT blank\nSIZE 4 75 75\nFONTBOUNDINGBOX 4 4 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 4\n"
      "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR space\nENCODING 32\nDWIDTH 4 0\nBBX 0 0 0 0\nBITMAP\n"
      "ENDCHAR\nENDFONT\n");
  std::string pcf;
  ConvError error;
  ASSERT_EQ(font_pcf_write(blank, &pcf, &error), 1) << error.what;
  const Font back = read_with(font_pcf_read, pcf);
  EXPECT_EQ(back.width, 4);
  EXPECT_EQ(back.height, 1);
  ASSERT_EQ(back.glyphs.size(), 1u);
  EXPECT_EQ(back.glyphs[0].bdf_dwidth, "4 0");
}

// Glyph names with blanks around them in the PCF's names table read as a BDF's STARTCHAR line
// would give them, and the glyph directory's facts of the font read back.
TEST(convert_pcf, blanks_around_a_glyph_name_are_no_part_of_it) {
  const Font two = read_with(
      font_bdf_read,
      "STARTFONT 2.1\nFONT two\nSIZE 4 75 75\nFONTBOUNDINGBOX 4 4 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 4\n"
      "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 2\nSTARTCHAR xxa\nENCODING 65\nDWIDTH 4 0\nBBX 1 1 0 0\nBITMAP\n80\n"
      "ENDCHAR\nSTARTCHAR xxx\nENCODING 66\nDWIDTH 4 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
  std::string pcf;
  ConvError error;
  ASSERT_EQ(font_pcf_write(two, &pcf, &error), 1) << error.what;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"xxa", "  a"}, {"xxx", "   "}}) {
    const size_t at = pcf.find(from + '\0');
    ASSERT_NE(at, std::string::npos) << from;
    pcf.replace(at, from.size(), to);
  }
  const Font back = read_with(font_pcf_read, pcf);
  ASSERT_EQ(back.glyphs.size(), 2u);
  EXPECT_EQ(back.glyphs[0].bdf_name, "a");
  EXPECT_EQ(back.glyphs[1].bdf_name, "");
  FontFacts facts;
  std::string why;
  EXPECT_EQ(font_facts_read(font_facts_write(font_facts_of(back)), &facts, &why, &conv_facts_format), 1) << why;
}

// A PCF of the fixture with one 32-bit word of it changed, at a table's offset from its start.
std::string changed(const std::string& pcf, uint32_t table, size_t at, uint32_t value, bool msb = true) {
  std::string out = pcf;
  for (size_t entry = 8; entry + 16 <= 8 + 16 * static_cast<size_t>(static_cast<uint8_t>(pcf[4])); entry += 16) {
    if (toc_word(pcf, entry) != table) continue;
    const size_t offset = toc_word(pcf, entry + 12);
    for (int i = 0; i < 4; i++) out[offset + at + i] = static_cast<char>(value >> (msb ? 24 - 8 * i : 8 * i));
    return out;
  }
  ADD_FAILURE() << "no table " << table;
  return out;
}

TEST(convert_pcf, a_damaged_pcf_is_refused_with_what_is_wrong) {
  std::string pcf;
  ConvError error;
  ASSERT_EQ(font_pcf_write(read_with(font_bdf_read, kWideBdf), &pcf, &error), 1);
  const struct {
    const char* name;
    std::string data;
    std::string what;
  } cases[] = {
      {"empty", "", "not a PCF font (no \\x01fcp)"},
      {"a BDF", kWideBdf, "not a PCF font (no \\x01fcp)"},
      {"cut in its table of contents", pcf.substr(0, 40), "a bad table of contents"},
      {"cut in its last table", pcf.substr(0, pcf.size() - 60), "an accelerators table shorter than its values"},
      {"a table's format not its entry's", changed(pcf, 0x100, 0, 0), "a table whose format is not the one its entry gives"},
      {"a table beyond the end", pcf.substr(0, 23) + "\x7F" + pcf.substr(24), "a table beyond the end of the file"},
      {"a glyph's bitmap beyond its table", changed(pcf, 8, 8, 0x10000), "a glyph's bitmap beyond its table"},
      {"more glyphs in the bitmaps", changed(pcf, 8, 4, 4), "a bitmaps table of another number of glyphs"},
      {"a property name outside its table", changed(pcf, 1, 8, 0x7000), "a property whose name or value lies outside the table"},
      {"an encoding of a glyph not there", changed(pcf, 0x20, 14, 0x00070007), "an encoding of a glyph that is not there"},
      {"a negative glyph", changed(pcf, 4, 8, 0x7F800000), "a glyph of a negative size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Font f;
    ConvError e;
    EXPECT_EQ(font_pcf_read(c.data, kVga, &f, &e), 0);
    EXPECT_EQ(e.what, c.what);
  }
  Font f;
  EXPECT_EQ(font_pcf_read(pcf, {8, 8}, &f, &error), 0);
  EXPECT_EQ(error.what, "its cell of 10 x 4 dots is larger than the largest pattern, 8 x 8");
}

// The program: a gzipped X font taken apart into its directory, and the directory put together
// as a PCF that pcf2bdf reads as the original.
TEST_F(convert_program, a_pcf_comes_apart_into_its_directory_and_back) {
  if (!have_tools()) GTEST_SKIP() << "pcf2bdf and bdftopcf (scripts/deps.sh test installs them)";
  const std::string x = "/usr/share/fonts/X11/misc/7x14-JISX0201.1976-0.pcf.gz";
  RunResult r = run({x, "kana/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(file("kana/FONT.TXT").find("\nglyph FF71 U+FF71 bdf uniFF71|177|"), std::string::npos);
  r = run({"kana/", "kana.pcf"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tool_output(dir_, kPcf2bdf, {"kana.pcf"}), tool_output(dir_, kPcf2bdf, {x}));
}

}  // namespace
