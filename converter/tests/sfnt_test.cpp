// OpenType bitmap fonts and TrueType fonts of the dots' outlines, made of Debian's fonts and
// checked by tools Yarvo did not write: fontTools (every table decoded, the outlines, ttx), FreeType
// (every glyph rendered in monochrome), fontconfig (what it lists) and Pango (a line drawn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "converter/formats.h"
#include "converter/sfnt.h"
#include "converter/tests/convert_fixture.h"

namespace {

using namespace std::literals;

constexpr ImageLimits kVga = {121, 101};
// Debian's Python, where python3-fonttools and python3-freetype put their modules.
const std::string kPython = "/usr/bin/python3";
const std::string kCheck = YARVO_SOURCE_DIR "/converter/tests/sfnt_check.py";

bool have_python(const char* module) {
  return std::system((kPython + " -c 'import " + module + "' 2>/dev/null").c_str()) == 0;
}

// A small font of shapes whose outlines are easy to get wrong: a ring (a hole), a ring with an
// island in its hole, dots touching only at corners, a glyph filling its cell to every edge, an
// empty glyph, a glyph without a code point, and a cell left of the origin and below the baseline.
const char kShapes[] =
    "STARTFONT 2.1\nFONT shapes\nSIZE 8 72 72\nFONTBOUNDINGBOX 7 8 -1 -2\n"
    "STARTPROPERTIES 2\nFAMILY_NAME \"Shapes\"\nPIXEL_SIZE 8\nENDPROPERTIES\nCHARS 7\n"
    "STARTCHAR ring\nENCODING 79\nDWIDTH 6 0\nBBX 5 5 0 0\nBITMAP\nF8\n88\n88\n88\nF8\nENDCHAR\n"
    "STARTCHAR island\nENCODING 64\nDWIDTH 7 0\nBBX 7 7 -1 -1\nBITMAP\nFE\n82\nBA\nAA\nBA\n82\nFE\nENDCHAR\n"
    "STARTCHAR corners\nENCODING 88\nDWIDTH 6 0\nBBX 4 4 0 0\nBITMAP\n90\n60\n60\n90\nENDCHAR\n"
    "STARTCHAR checks\nENCODING 35\nDWIDTH 6 0\nBBX 4 4 0 0\nBITMAP\nA0\n50\nA0\n50\nENDCHAR\n"
    "STARTCHAR full\nENCODING 9608\nDWIDTH 6 0\nBBX 7 8 -1 -2\nBITMAP\nFE\nFE\nFE\nFE\nFE\nFE\nFE\nFE\nENDCHAR\n"
    "STARTCHAR space\nENCODING 32\nDWIDTH 3 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
    "STARTCHAR extra\nENCODING -1\nDWIDTH 6 0\nBBX 2 2 0 0\nBITMAP\nC0\n40\nENDCHAR\n"
    "ENDFONT\n";

// One of the fonts the checks are made on: the file given to yarvo-convert, made in dir.
struct Source {
  const char* name;
  int ppem;  // its pixel size
};
const Source kSources[] = {
    {"Lat15-Fixed16", 16},  // a console font, 256 glyphs standing for 528 code points
    {"Terminus", 16},       // an X font of 1,300 glyphs
    {"Helvetica", 12},      // a proportional X font: advances from 2 to 12, cell 11 x 15, pixel size 12
    {"Unifont", 16},        // two blocks of Unifont: Cyrillic, 8 wide, and CJK, 16 wide
    {"Shapes", 8},
};

std::string pcf_as_bdf(const std::string& pcf, const fs::path& out) {
  if (!fs::exists(pcf) || !have_tool("pcf2bdf")) return "";
  output_of("pcf2bdf -o '" + out.string() + "' '" + pcf + "'");
  return out.string();
}

// The source font's file, "" (and the test skipped) when Debian's package is not there.
std::string source_file(const std::string& name, const fs::path& dir) {
  if (name == "Lat15-Fixed16") {
    const std::string path = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
    return fs::exists(path) ? path : "";
  }
  if (name == "Terminus") return pcf_as_bdf("/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz", dir / "ter-u16n.bdf");
  if (name == "Terminus Bold") return pcf_as_bdf("/usr/share/fonts/X11/misc/ter-u16b_unicode.pcf.gz", dir / "ter-u16b.bdf");
  if (name == "Helvetica") return pcf_as_bdf("/usr/share/fonts/X11/75dpi/helvR12-ISO8859-1.pcf.gz", dir / "helvR12.bdf");
  if (name == "Unifont") {
    std::ifstream in("/usr/share/unifont/unifont.hex");
    if (!in) return "";
    std::string line, hex;
    while (std::getline(in, line)) {
      const unsigned long code = std::stoul(line.substr(0, line.find(':')), nullptr, 16);
      if ((code >= 0x400 && code <= 0x4FF) || (code >= 0x4E00 && code <= 0x4EFF)) hex += line + "\n";
    }
    write_file(dir / "unifont-blocks.hex", hex);
    return (dir / "unifont-blocks.hex").string();
  }
  write_file(dir / "shapes.bdf", kShapes);
  return (dir / "shapes.bdf").string();
}

// The font as Yarvo reads it from its file.
Font read_font(const std::string& path) {
  std::string data = read_file(path);
  Font font;
  ConvError error;
  const ConvFormat* format = conv_format_of(path.c_str());
  EXPECT_TRUE(format && format->read_font) << path;
  if (!format || !format->read_font) return font;
  EXPECT_EQ(font_gunzip(&data, 64 << 20, &error), 1) << error.what;
  EXPECT_EQ(format->read_font(data, kVga, &font, &error), 1) << path << ": " << error.what;
  return font;
}


// Where the cell's top stands above the baseline.
int top_of(const Font& f) { return f.kind == FONT_BDF && f.bdf_yoff_own ? f.height + f.bdf_yoff : font_ascent(f); }

// What the font must hold, as sfnt_check.py reads it: each glyph's place, advance, code points
// (those an earlier glyph took left out) and dots from the origin.
std::string glyphs_text(const Font& f, int ppem) {
  std::string out = "ppem " + std::to_string(ppem) + "\n";
  std::set<uint32_t> taken;
  const int top = top_of(f);
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    const FontGlyph& g = f.glyphs[i];
    std::string codes, dots;
    for (uint32_t c : g.codes)
      if (taken.insert(c).second) codes += (codes.empty() ? "" : ",") + font_hex(c);
    for (int y = 0; y < f.height; y++)
      for (int x = 0; x < f.width; x++)
        if (img_dot(g.img, x, y))
          dots += (dots.empty() ? "" : ";") + std::to_string(x + f.bdf_xoff) + "," + std::to_string(top - y - 1);
    out += std::to_string(i) + " " + std::to_string(font_glyph_advance(f, g)) + " " + (codes.empty() ? "-" : codes) + " " +
           (dots.empty() ? "-" : dots) + "\n";
  }
  return out;
}

class convert_sfnt_files : public convert_program {
 protected:
  // The source font's file, or "" when a package is missing (the test then skips).
  std::string source(const std::string& name) {
    const std::string path = source_file(name, dir_);
    if (path.empty()) ADD_FAILURE() << name << ": its Debian package is missing (scripts/deps.sh test installs it)";
    return path;
  }
  // yarvo-convert run, and its success checked.
  // Done, and at most one line said of what the file written could not hold of its source.
  void convert(const std::vector<std::string>& args) {
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.err.empty()) return;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("yarvo-convert: " + args.back() + ": ", 0), 0u) << r.err;
  }
  // sfnt_check.py on a font of the work directory: every difference it finds is a failure.
  void check(const std::string& mode, const std::string& font, const std::string& kind = "") {
    SCOPED_TRACE(mode + " " + font + " " + kind);
    const fs::path said = root_ / "check.txt";
    const int status = std::system(("cd '" + dir_.string() + "' && " + kPython + " '" + kCheck + "' " + mode + " '" + font +
                                    "' glyphs.txt " + kind + " >'" + said.string() + "' 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0) << read_file(said);
  }
};

TEST_F(convert_sfnt_files, fonttools_and_freetype_find_every_glyph_exactly_as_its_dots) {
  if (!have_python("fontTools") || !have_python("freetype"))
    GTEST_SKIP() << "python3-fonttools or python3-freetype is missing (scripts/deps.sh test installs them)";
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.name);
    const std::string path = source(s.name);
    if (path.empty()) continue;
    write_file(dir_ / "glyphs.txt", glyphs_text(read_font(path), s.ppem));
    convert({"-f", path, "font.otb"});
    convert({"-f", path, "font.ttf"});
    convert({"-f", "--strike", path, "strike.ttf"});
    for (const char* font : {"font.otb", "font.ttf", "strike.ttf"}) check("fonttools", font);
    check("freetype", "font.otb", "bitmap");
    check("freetype", "font.ttf", "outline");
    check("freetype", "strike.ttf", "bitmap");
    check("freetype", "strike.ttf", "outline");
  }
}

TEST_F(convert_sfnt_files, fontconfig_lists_the_otb_as_a_bitmap_font_of_its_family_style_and_pixel_size) {
  if (!have_tool("fc-scan")) GTEST_SKIP() << "fc-scan is missing (Debian's fontconfig)";
  const struct {
    const char* source;
    const char* seen;  // family|style|pixel size|outline|scalable
  } cases[] = {
      {"Lat15-Fixed16", "Lat15-Fixed16|Regular|16|False|False"},
      {"Terminus", "Terminus|Regular|16|False|False"},
      {"Terminus Bold", "Terminus|Bold|16|False|False"},
      {"Helvetica", "Helvetica|Regular|12|False|False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string path = source(c.source);
    if (path.empty()) continue;
    convert({"-f", path, "font.otb"});
    EXPECT_EQ(output_of("fc-scan --format '%{family}|%{style}|%{pixelsize}|%{outline}|%{scalable}' '" +
                        (dir_ / "font.otb").string() + "'"),
              c.seen);
  }
}

// The dots of a line of text set by the font's glyphs, each glyph's dots from the pen, the pen
// moved by each advance; y down from the baseline.
std::set<std::pair<int, int>> line_of(const Font& f, const std::vector<uint32_t>& text) {
  std::map<uint32_t, const FontGlyph*> by_code;
  for (const FontGlyph& g : f.glyphs)
    for (uint32_t c : g.codes) by_code.emplace(c, &g);
  std::set<std::pair<int, int>> dots;
  int pen = 0;
  for (uint32_t c : text) {
    const FontGlyph* g = by_code.at(c);
    for (int y = 0; y < f.height; y++)
      for (int x = 0; x < f.width; x++)
        if (img_dot(g->img, x, y)) dots.insert({pen + x + f.bdf_xoff, y - top_of(f)});
    pen += font_glyph_advance(f, *g);
  }
  return dots;
}

// The dots moved so that the leftmost and the topmost stand at 0.
std::set<std::pair<int, int>> from_corner(const std::set<std::pair<int, int>>& dots) {
  int x0 = 1 << 30, y0 = 1 << 30;
  for (const auto& [x, y] : dots) x0 = std::min(x0, x), y0 = std::min(y0, y);
  std::set<std::pair<int, int>> out;
  for (const auto& [x, y] : dots) out.insert({x - x0, y - y0});
  return out;
}

TEST_F(convert_sfnt_files, pango_draws_a_line_of_the_otb_dot_for_dot_at_the_glyphs_advances) {
  if (!have_tool("pango-view")) GTEST_SKIP() << "pango-view is missing (Debian's pango1.0-tools)";
  const std::vector<uint32_t> text = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'W', 'o', 'r', 'l', 'd', '!', ' ',
                                      'g', 'j', 'q', ' ', 0xC4, 0xD6, 0xDC, 0xDF, ' ', '1', '2', '3'};
  const std::string utf8 = "Hello, World! gjq \xC3\x84\xC3\x96\xC3\x9C\xC3\x9F 123";
  const fs::path fonts = dir_ / "fonts";
  fs::create_directory(fonts);
  // fontconfig sees only the test's fonts: no change to the system, nothing else to choose from.
  write_file(dir_ / "fonts.conf", "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n  <dir>" + fonts.string() + "</dir>\n  <cachedir>" +
                                      (dir_ / "cache").string() + "</cachedir>\n</fontconfig>\n");
  const struct {
    const char* source;
    const char* file;
    const char* family;
    int ppem;
  } cases[] = {
      {"Lat15-Fixed16", "lat15.otb", "Lat15-Fixed16", 16},
      {"Terminus", "terminus.otb", "Terminus", 16},
      {"Helvetica", "helvetica.otb", "Helvetica", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string path = source(c.source);
    if (path.empty()) continue;
    convert({"-f", path, (fonts / c.file).string()});
    const std::string png = (dir_ / (c.file + ".png"s)).string();
    output_of("FONTCONFIG_FILE='" + (dir_ / "fonts.conf").string() + "' pango-view --no-display --margin=0 "
              "--antialias=none --hinting=full --font='" + c.family + " " + std::to_string(c.ppem) + "px' --text='" +
              utf8 + "' --output='" + png + "' 2>&1");
    Image drawn;
    ConvError error;
    ASSERT_EQ(conv_png_read(read_file(png), {4096, 4096}, &drawn, &error), 1) << error.what;
    std::set<std::pair<int, int>> seen;
    for (int y = 0; y < drawn.height; y++)
      for (int x = 0; x < drawn.width; x++)
        if (img_dot(drawn, x, y)) seen.insert({x, y});
    EXPECT_EQ(from_corner(seen), from_corner(line_of(read_font(path), text)));
  }
}

TEST_F(convert_sfnt_files, an_otb_read_back_holds_the_glyphs_and_writes_the_same_otb) {
  for (const char* name : {"Lat15-Fixed16", "Terminus", "Helvetica", "Shapes"}) {
    SCOPED_TRACE(name);
    const std::string path = source(name);
    if (path.empty()) continue;
    convert({"-f", path, "a.otb"});
    convert({"-f", "a.otb", "glyphs/"});
    convert({"-f", "glyphs/", "b.otb"});
    EXPECT_TRUE(file("a.otb") == file("b.otb"));
    // Glyph by glyph: the same cell, dots and code points (the .notdef, its own, aside).
    const Font in = read_font(path), back = read_font((dir_ / "a.otb").string());
    ASSERT_EQ(back.glyphs.size(), in.glyphs.size());
    EXPECT_EQ(back.width, in.width);
    EXPECT_EQ(back.height, in.height);
    EXPECT_EQ(back.ascent, top_of(in));
    EXPECT_EQ(back.bdf_xoff, in.bdf_xoff);
    std::set<uint32_t> taken;
    for (size_t i = 0; i < in.glyphs.size(); i++) {
      std::vector<uint32_t> codes;
      for (uint32_t c : in.glyphs[i].codes)
        if (taken.insert(c).second) codes.push_back(c);
      std::sort(codes.begin(), codes.end());
      EXPECT_EQ(back.glyphs[i].codes, codes) << i;
      EXPECT_EQ(back.glyphs[i].img.dots, in.glyphs[i].img.dots) << i;
      EXPECT_EQ(font_glyph_advance(back, back.glyphs[i]), font_glyph_advance(in, in.glyphs[i])) << i;
    }
  }
}

// Each code point's glyph as dots from the origin (y up) and its advance, wherever the cell is.
std::map<uint32_t, std::pair<std::set<std::pair<int, int>>, int>> by_code(const Font& f) {
  std::map<uint32_t, std::pair<std::set<std::pair<int, int>>, int>> out;
  const int top = top_of(f);
  for (const FontGlyph& g : f.glyphs)
    for (uint32_t c : g.codes) {
      if (out.count(c)) continue;
      auto& [dots, advance] = out[c];
      for (int y = 0; y < f.height; y++)
        for (int x = 0; x < f.width; x++)
          if (img_dot(g.img, x, y)) dots.insert({x + f.bdf_xoff, top - y - 1});
      advance = font_glyph_advance(f, g);
    }
  return out;
}

TEST_F(convert_sfnt_files, an_otb_fontforge_makes_reads_as_the_font_it_was_made_of) {
  if (!have_tool("fontforge")) GTEST_SKIP() << "fontforge is missing (Debian's fontforge-nox)";
  for (const char* name : {"Terminus", "Helvetica"}) {  // FontForge's strikes: bits packed, shared metrics
    SCOPED_TRACE(name);
    const std::string path = source(name);
    if (path.empty()) continue;
    output_of("fontforge -quiet -lang=ff -c 'Open($1); Generate($2)' '" + path + "' '" + (dir_ / "ff.otb").string() +
              "' 2>/dev/null");
    // FontForge leaves two of Helvetica's code points out of its cmap (U+00A0 and U+00AD): every
    // one its file maps is the source font's glyph, with its advance.
    const auto made = by_code(read_font((dir_ / "ff.otb").string())), source = by_code(read_font(path));
    EXPECT_GT(made.size() + 3, source.size());
    for (const auto& [code, glyph] : made) {
      ASSERT_TRUE(source.count(code)) << code;
      EXPECT_EQ(glyph, source.at(code)) << code;
    }
  }
}

TEST_F(convert_sfnt_files, what_the_files_cannot_hold_is_refused) {
  put("far.bdf", "STARTFONT 2.1\nFONT far\nSIZE 8 72 72\nFONTBOUNDINGBOX 4 4 0 0\nCHARS 1\n"
                 "STARTCHAR A\nENCODING 65\nDWIDTH 300 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
  put("not.otb", "STARTFONT 2.1\n");
  convert({"far.bdf", "outline.ttf"});
  const Refusal cases[] = {
      {"an advance beyond a byte", {"far.bdf", "far.otb"}, 1,
       "yarvo-convert: far.otb: glyph 0041: an advance of 300 dots (a bitmap strike holds 0 to 255)\n"},
      {"the same in the strike of a TrueType font", {"--strike", "far.bdf", "far.ttf"}, 1,
       "yarvo-convert: far.ttf: glyph 0041: an advance of 300 dots (a bitmap strike holds 0 to 255)\n"},
      {"--strike without a TrueType font", {"--strike", "far.bdf", "far.otb"}, 2,
       "yarvo-convert: --strike embeds the bitmaps in a TrueType font that is written (OUT .ttf) "
       "(yarvo-convert --help shows the usage)\n"},
      {"no sfnt", {"not.otb", "glyphs/"}, 1, "yarvo-convert: not.otb: not an OpenType or TrueType font\n"},
      {"a TrueType font without a strike", {"outline.ttf", "glyphs/"}, 1,
       "yarvo-convert: outline.ttf: no bitmap strike (EBLC and EBDT)\n"},
  };
  expect_refusals(cases, {"far.bdf", "not.otb", "outline.ttf"});
}

TEST(convert_sfnt, what_a_cmap_cannot_hold_is_said_in_one_line) {
  Font f;
  f.width = f.height = 2;
  f.glyphs.resize(2);
  for (FontGlyph& g : f.glyphs) img_init(&g.img, 2, 2), g.has_code = true;
  f.glyphs[0].codes = {0x41};
  f.glyphs[1].codes = {0x42};
  std::string bytes, notice = "before";
  ConvError error;
  ASSERT_EQ(font_otb_write(f, &bytes, &error, &notice), 1) << error.what;
  EXPECT_EQ(notice, "");
  f.glyphs[0].seqs = {{0x41, 0x301}, {0x41, 0x308}};
  f.glyphs[1].codes.push_back(0x41);
  const std::string said =
      "2 sequences left out, 1 code point of two glyphs given to the first alone (a cmap maps each code point to one glyph)";
  ASSERT_EQ(font_otb_write(f, &bytes, &error, &notice), 1) << error.what;
  EXPECT_EQ(notice, said);
  ASSERT_EQ(font_ttf_write(f, false, &bytes, &error, &notice), 1) << error.what;
  EXPECT_EQ(notice, said);
}

// On the command line the writers' notice is one line on standard error, the file written and the
// exit status 0; a font the files hold whole says nothing. A font of a charset's own codes gets
// no code point that would stand for another character: its glyphs stay in the file, unmapped.
TEST_F(convert_sfnt_files, what_an_otb_or_ttf_cannot_hold_of_a_font_is_said_on_the_command_line) {
  const std::string misc = "/usr/share/fonts/X11/misc/";
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"-f", misc + "olcursor.pcf.gz", "cursor.otb"},
       "yarvo-convert: cursor.otb: 26 glyphs without a place in the cmap (their codes are SunOLcursor-1's own, which a "
       "cmap of Unicode code points cannot name); 15 BDF properties left out (an OpenType font keeps of them the "
       "family, style, copyright, metrics and pixel size)\n"},
      {{"-f", "/usr/share/consolefonts/Lat15-Fixed16.psf.gz", "a.ttf"},
       "yarvo-convert: a.ttf: 1 code point of two glyphs given to the first alone (a cmap maps each code point to one "
       "glyph)\n"},
      {{"-f", "shapes.bdf", "a.otb"}, ""},
      {{"-f", "with-comment.bdf", "a.ttf"},
       "yarvo-convert: a.ttf: 1 BDF property, 1 BDF header line left out (an OpenType font keeps of them the family, "
       "style, copyright, metrics and pixel size)\n"},
      {{"-f", "cursor.otb", "back.otb"}, ""},
  };
  std::string commented = kShapes;
  commented.insert(commented.find("SIZE"), "COMMENT made by hand\n");
  commented.replace(commented.find("STARTPROPERTIES 2"), 17, "STARTPROPERTIES 3\nFOUNDRY \"Yarvo\"");
  put("shapes.bdf", kShapes);
  put("with-comment.bdf", commented);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.said);
    EXPECT_TRUE(fs::exists(dir_ / c.args.back()));
  }
  // The cursor font's glyphs are all there, none of them at a code point.
  const Font back = read_font((dir_ / "back.otb").string()), source = read_font(misc + "olcursor.pcf.gz");
  EXPECT_EQ(back.glyphs.size(), source.glyphs.size());
  for (const FontGlyph& g : back.glyphs) EXPECT_TRUE(g.codes.empty());
}

TEST(convert_outline, each_area_and_hole_is_one_closed_outline_turning_at_its_corners) {
  const struct {
    const char* name;
    int width, height;
    const char* dots;  // rows from the top
    std::vector<std::vector<SfntPoint>> outlines;  // y up from the bottom
  } cases[] = {
      {"one dot", 1, 1, "#", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}},
      {"a bar: no point on its long sides", 3, 1, "###", {{{0, 0}, {0, 1}, {3, 1}, {3, 0}}}},
      {"a ring: its hole turns the other way", 3, 3, "####.####",
       {{{0, 0}, {0, 3}, {3, 3}, {3, 0}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
      {"dots touching at a corner are two areas", 2, 2, "#..#",
       {{{1, 0}, {1, 1}, {2, 1}, {2, 0}}, {{0, 1}, {0, 2}, {1, 2}, {1, 1}}}},
      {"an L", 2, 2, "#.##", {{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}}},
      {"nothing", 2, 2, "....", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image img;
    img_init(&img, c.width, c.height);
    for (int i = 0; i < c.width * c.height; i++) img.dots[i] = c.dots[i] == '#';
    const std::vector<std::vector<SfntPoint>> got = sfnt_outline(img);
    ASSERT_EQ(got.size(), c.outlines.size());
    for (size_t k = 0; k < got.size(); k++) {
      ASSERT_EQ(got[k].size(), c.outlines[k].size()) << k;
      for (size_t p = 0; p < got[k].size(); p++) {
        EXPECT_EQ(got[k][p].x, c.outlines[k][p].x) << k << " " << p;
        EXPECT_EQ(got[k][p].y, c.outlines[k][p].y) << k << " " << p;
      }
    }
  }
}

}  // namespace
