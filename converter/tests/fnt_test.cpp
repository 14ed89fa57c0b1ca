// Windows raster fonts: the FNT written of X fonts and of a proportional font, and a FON holding
// it, loaded by FreeType's Windows font driver, which must draw every glyph with the dots and
// advance the converter reads back, and those the font had; the refusals of what a FNT cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/charset.h"
#include "converter/font.h"
#include "converter/output.h"
#include "converter/tests/convert_fixture.h"

namespace {

using namespace std::literals;

constexpr ImageLimits kVga = {121, 101};
const char* const kPython = "/usr/bin/python3";

// Every glyph as FreeType renders it in monochrome at the font's own size: "CODE ADVANCE x,y ..."
// from the origin, y up from the baseline; of the face given after the file, else the first.
const char kFreeType[] =
    "import sys, freetype\n"
    "face = freetype.Face(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)\n"
    "face.select_size(0)\n"
    "face.set_charmap(face.charmaps[0])\n"
    "code, gi = face.get_first_char()\n"
    "while gi:\n"
    "    face.load_glyph(gi, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO)\n"
    "    g = face.glyph; b = g.bitmap; dots = ''\n"
    "    for y in range(b.rows):\n"
    "        for x in range(b.width):\n"
    "            if b.buffer[y * b.pitch + x // 8] >> (7 - x % 8) & 1:\n"
    "                dots += ' %d,%d' % (g.bitmap_left + x, g.bitmap_top - y)\n"
    "    print('%04X %d%s' % (code, g.advance.x >> 6, dots))\n"
    "    code, gi = face.get_next_char(code, gi)\n";

bool have_freetype() { return std::system((kPython + " -c 'import freetype' 2>/dev/null"s).c_str()) == 0; }

// The same drawing of a font the converter read: each glyph's byte, advance and dots.
std::string drawing(const Font& f) {
  std::string out;
  char text[32];
  for (const FontGlyph& g : f.glyphs) {
    std::snprintf(text, sizeof text, "%04lX %d", std::strtol(g.bdf_encoding.c_str(), nullptr, 10),
                  font_glyph_advance(f, g));
    out += text;
    for (int y = 0; y < f.height; y++)
      for (int x = 0; x < f.width; x++)
        if (img_dot(g.img, x, y)) out += " " + std::to_string(x + f.bdf_xoff) + "," + std::to_string(f.ascent - y);
    out += "\n";
  }
  return out;
}

// A FON of FNTs: an MZ header pointing at an NE header whose resource table holds them, each at
// a multiple of 16 bytes.
std::string fon_of(const std::vector<std::string>& fnts) {
  std::string out(0x200, '\0');
  auto put16 = [&](size_t at, size_t v) { out[at] = static_cast<char>(v & 0xFF), out[at + 1] = static_cast<char>(v >> 8 & 0xFF); };
  out[0] = 'M', out[1] = 'Z', put16(0x3C, 0x40);
  out[0x40] = 'N', out[0x41] = 'E', put16(0x40 + 0x24, 0x40), put16(0x40 + 0x26, 0x40 + 12 + 12 * fnts.size());
  std::vector<size_t> table = {4, 0x8008, fnts.size(), 0, 0};
  for (const std::string& fnt : fnts) {
    out.resize((out.size() + 15) / 16 * 16, '\0');
    table.insert(table.end(), {out.size() >> 4, (fnt.size() + 15) >> 4, 0x1C30, 0x8001, 0, 0});
    out += fnt;
  }
  for (size_t i = 0; i < table.size(); i++) put16(0x80 + 2 * i, table[i]);
  return out;
}

const FontGlyph* glyph_of(const Font& f, uint32_t code) {
  for (const FontGlyph& g : f.glyphs)
    if (!g.codes.empty() && g.codes[0] == code) return &g;
  return nullptr;
}

// A proportional font of a FNT of version 2, its glyphs of three widths, one wider than 8.
const char kProportional[] =
    "STARTFONT 2.1\nFONT prop\nSIZE 6 96 96\nFONTBOUNDINGBOX 10 5 0 -1\nSTARTPROPERTIES 4\nFONT_ASCENT 4\n"
    "FONT_DESCENT 1\nWINDOWS_VERSION 2\nFAMILY_NAME \"Prop\"\nENDPROPERTIES\nCHARS 3\n"
    "STARTCHAR i\nENCODING 105\nDWIDTH 2 0\nBBX 1 4 0 0\nBITMAP\n80\n00\n80\n80\nENDCHAR\n"
    "STARTCHAR j\nENCODING 106\nDWIDTH 3 0\nBBX 2 5 0 -1\nBITMAP\n40\n00\n40\n40\n80\nENDCHAR\n"
    "STARTCHAR W\nENCODING 108\nDWIDTH 10 0\nBBX 10 4 0 0\nBITMAP\n8040\n8440\n4A80\n3100\nENDCHAR\nENDFONT\n";

TEST_F(convert_program, freetype_draws_the_fnt_and_the_fon_with_the_dots_the_font_had) {
  if (!have_freetype()) GTEST_SKIP() << "python3-freetype (scripts/deps.sh test installs it)";
  put("ft.py", kFreeType);
  put("prop.bdf", kProportional);
  const std::string misc = "/usr/share/fonts/X11/misc/";
  for (const std::string& font : {misc + "ter-u16b_iso-8859-1.pcf.gz", misc + "ter-u16n_cp1251.pcf.gz",
                                 misc + "6x13-ISO8859-1.pcf.gz", (dir_ / "prop.bdf").string()}) {
    SCOPED_TRACE(font);
    RunResult r = run({"-f", font, "font.fnt"});
    ASSERT_EQ(r.status, 0) << r.err;
    put("font.fon", fon_of({file("font.fnt")}));
    r = run({"-f", font, "written.fon"});
    ASSERT_EQ(r.status, 0) << r.err;
    Font fnt, fon, written, source;
    ConvError error;
    ASSERT_EQ(font_fnt_read(file("font.fnt"), kVga, &fnt, &error), 1) << error.what;
    ASSERT_EQ(font_fon_read(file("font.fon"), kVga, &fon, &error), 1) << error.what;
    ASSERT_EQ(font_fon_read(file("written.fon"), kVga, &written, &error), 1) << error.what;
    const std::string drawn = drawing(fnt);
    EXPECT_EQ(drawing(fon), drawn);
    EXPECT_EQ(drawing(written), drawn);
    for (const char* file : {"font.fnt", "font.fon", "written.fon"}) {
      r = run_in(kPython, dir_, {"ft.py", file});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, drawn) << file;
    }
    // The glyphs are those of the font, each at its code point, with its width.
    std::string data;
    ASSERT_TRUE(conv_read_file(font.c_str(), &data, &error) && font_gunzip(&data, CONV_INPUT_MAX, &error));
    const bool pcf = font.find(".pcf") != std::string::npos;
    ASSERT_EQ((pcf ? font_pcf_read : font_bdf_read)(data, kVga, &source, &error), 1) << error.what;
    EXPECT_EQ(fnt.ascent, source.ascent);
    int same = 0;
    for (const FontGlyph& g : source.glyphs) {
      const FontGlyph* back = g.codes.empty() ? nullptr : glyph_of(fnt, g.codes[0]);
      ASSERT_NE(back, nullptr) << g.bdf_name;
      EXPECT_EQ(font_glyph_advance(fnt, *back), font_glyph_advance(source, g)) << g.bdf_name;
      for (int y = 0; y < source.height; y++)
        for (int x = 0; x < source.width; x++) {
          const int fx = x + source.bdf_xoff - fnt.bdf_xoff, fy = y - source.ascent + fnt.ascent;
          ASSERT_EQ(img_dot(g.img, x, y), fx >= 0 && fy >= 0 && fx < fnt.width && fy < fnt.height &&
                                              img_dot(back->img, fx, fy))
              << g.bdf_name << " " << x << "," << y;
        }
      same++;
    }
    EXPECT_EQ(same, static_cast<int>(source.glyphs.size()));
    // Taken apart and put together, the FNT is the same file.
    r = run({"-f", "font.fnt", "dir/"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({"-f", "dir/", "back.fnt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file("back.fnt"), file("font.fnt"));
  }
  EXPECT_EQ(file("font.fnt").substr(0, 2), "\x00\x02"s) << "the version the font names";
  // --size chooses one font of several.
  const std::string prop = file("font.fnt");
  ASSERT_EQ(run({"-f", "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", "6x13.fnt"}).status, 0);
  put("both.fon", fon_of({file("6x13.fnt"), prop}));
  for (const auto& [size, fnt] : {std::pair{"6x13", file("6x13.fnt")}, std::pair{"10x5", prop}}) {
    SCOPED_TRACE(size);
    const RunResult r = run({"-f", "--size", size, "both.fon", "chosen.fnt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file("chosen.fnt"), fnt);
  }
}

// A FON of several fonts: put together of a directory of glyph directories, one font each in the
// order of their names, FreeType finds each as a face of its own with its dots; taken apart, each
// font is a glyph directory of its own, named by its place, face and cell, that gives back the same
// FNT, and the directory gives back the same FON; --size still chooses one.
TEST_F(convert_program, a_fon_of_several_fonts_is_put_together_of_glyph_directories_and_taken_apart_into_them) {
  const std::string misc = "/usr/share/fonts/X11/misc/";
  put("prop.bdf", kProportional);
  const std::vector<std::string> sources = {misc + "6x13-ISO8859-1.pcf.gz", misc + "ter-u16b_cp1251.pcf.gz", "prop.bdf"};
  const std::vector<std::string> names = {"1-Fixed-6x13", "2-Terminus-8x16", "3-Prop-10x5"};
  std::vector<std::string> fnts;
  fs::create_directory(dir_ / "set");
  for (size_t i = 0; i < sources.size(); i++) {
    ASSERT_EQ(run({sources[i], "set/" + names[i] + "/"}).status, 0);
    ASSERT_EQ(run({sources[i], std::to_string(i) + ".fnt"}).status, 0);
    fnts.push_back(file(std::to_string(i) + ".fnt"));
  }
  RunResult r = run({"set/", "all.fon"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  if (have_freetype()) {
    put("ft.py", kFreeType);
    for (size_t face = 0; face < fnts.size(); face++) {
      SCOPED_TRACE(face);
      Font f;
      ConvError error;
      ASSERT_EQ(font_fnt_read(fnts[face], kVga, &f, &error), 1) << error.what;
      r = run_in(kPython, dir_, {"ft.py", "all.fon", std::to_string(face)});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, drawing(f));
    }
    r = run_in(kPython, dir_, {"-c", "import freetype; print(freetype.Face('all.fon').num_faces)"});
    EXPECT_EQ(r.out, "3\n") << r.err;
  }
  r = run({"all.fon", "apart/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir_ / "apart")) made.push_back(e.path().filename());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, names);
  for (size_t i = 0; i < names.size(); i++) {
    ASSERT_EQ(run({"-f", "apart/" + names[i] + "/", "back.fnt"}).status, 0);
    EXPECT_TRUE(file("back.fnt") == fnts[i]) << names[i];
  }
  ASSERT_EQ(run({"apart/", "back.fon"}).status, 0);
  EXPECT_TRUE(file("back.fon") == file("all.fon"));
  ASSERT_EQ(run({"--size", "8x16", "all.fon", "chosen/"}).status, 0);
  ASSERT_EQ(run({"chosen/", "chosen.fnt"}).status, 0);
  EXPECT_TRUE(file("chosen.fnt") == fnts[1]);
  // -f replaces a directory of glyph directories, and the old ones are gone.
  fs::rename(dir_ / "apart" / names[2], dir_ / "apart" / "old");
  r = run({"-f", "all.fon", "apart/"});
  ASSERT_EQ(r.status, 0) << r.err;
  made.clear();
  for (const auto& e : fs::directory_iterator(dir_ / "apart")) made.push_back(e.path().filename());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, names);
}

// Taking a FON apart is all or nothing: a damaged font of it, a directory there already (without
// -f, or holding what is no glyph directory) and a write that fails half way leave the directory
// as it was, or not there, and nothing beside it.
TEST_F(convert_program, a_fon_taken_apart_into_several_directories_is_written_whole_or_not_at_all) {
  const std::string misc = "/usr/share/fonts/X11/misc/";
  fs::create_directory(dir_ / "set");
  ASSERT_EQ(run({misc + "6x13-ISO8859-1.pcf.gz", "set/a/"}).status, 0);
  ASSERT_EQ(run({misc + "ter-u16b_iso-8859-1.pcf.gz", "set/b/"}).status, 0);
  ASSERT_EQ(run({"set/", "two.fon"}).status, 0);
  fs::remove_all(dir_ / "set");
  const std::string two = file("two.fon");
  // The second font cut short: the FON ends inside its bitmaps.
  put("cut.fon", two.substr(0, two.size() - 3000));
  fs::create_directories(dir_ / "kept" / "a");
  put("kept/a/mine.txt", "mine");
  fs::create_directory(dir_ / "full");
  put("full/x.txt", "x");
  ASSERT_EQ(run({"--new", "2x2", "--range", "U+0041-U+0041", "one/"}).status, 0);
  const std::vector<std::string> files = {"cut.fon",        "full",         "full/x.txt", "kept",   "kept/a",
                                          "kept/a/mine.txt", "one",          "one/0041.VEK", "one/FONT.TXT", "two.fon"};
  const Refusal cases[] = {
      {"a font cut short", {"cut.fon", "d/"}, 1,
       "yarvo-convert: cut.fon: font 2 of 2: a character's bitmap beyond the end of the file\n"},
      {"there already", {"two.fon", "full/"}, 1, "yarvo-convert: full/: already exists (-f replaces it)\n"},
      {"not a glyph directory", {"-f", "two.fon", "kept/"}, 1,
       "yarvo-convert: kept/a: is no glyph directory, and would be lost (-f replaces a directory of glyph directories "
       "only)\n"},
      {"a glyph directory", {"-f", "two.fon", "one/"}, 1,
       "yarvo-convert: one/: is the glyph directory of one font (-f replaces a directory of glyph directories only)\n"},
      {"a font file of one", {"two.fon", "one.fnt"}, 1,
       "yarvo-convert: two.fon: it holds 2 fonts (6 x 13, 8 x 16): --size WxH chooses one\n"},
  };
  expect_refusals(cases, files);
  // A disk that takes no more than a few files: nothing of the fonts stays.
  const RunResult r = run({"two.fon", "d/"}, 3000);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("yarvo-convert: d/"), std::string::npos) << r.err;
  EXPECT_EQ(listing(), files);
}

// Of each pair of FONs given, every face as FreeType draws it (its family, style and size, each
// glyph's code, advance and dots): a line for each pair that differs.
const char kSameFaces[] =
    "import sys, freetype\n"
    "def draw(path):\n"
    "    faces = []\n"
    "    for i in range(freetype.Face(path).num_faces):\n"
    "        face = freetype.Face(path, i)\n"
    "        face.select_size(0)\n"
    "        face.set_charmap(face.charmaps[0])\n"
    "        lines = [face.family_name, face.style_name, face.available_sizes[0].height]\n"
    "        code, gi = face.get_first_char()\n"
    "        while gi:\n"
    "            face.load_glyph(gi, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO)\n"
    "            g = face.glyph; b = g.bitmap\n"
    "            dots = [(g.bitmap_left + x, g.bitmap_top - y) for y in range(b.rows) for x in range(b.width)\n"
    "                    if b.buffer[y * b.pitch + x // 8] >> (7 - x % 8) & 1]\n"
    "            lines.append((code, g.advance.x, dots))\n"
    "            code, gi = face.get_next_char(code, gi)\n"
    "        faces.append(lines)\n"
    "    return faces\n"
    "for a, b in zip(sys.argv[1::2], sys.argv[2::2]):\n"
    "    if draw(a) != draw(b):\n"
    "        print(b, 'is not drawn as', a)\n";

// Debian's Windows fonts (fonts-wine), FONs of one font and of several: each taken apart and put
// together again is drawn by FreeType exactly as the original, face by face. A font with glyphs of
// no width, which FreeType cannot draw from a FNT either, is refused naming one.
TEST_F(convert_program, debians_windows_fonts_taken_apart_and_put_together_draw_as_they_did) {
  const fs::path wine = "/usr/share/wine/fonts";
  if (!have_freetype() || !fs::exists(wine))
    GTEST_SKIP() << "python3-freetype or fonts-wine is missing (scripts/deps.sh test installs them)";
  std::vector<fs::path> fons;
  for (const auto& e : fs::directory_iterator(wine))
    if (e.path().extension() == ".fon") fons.push_back(e.path());
  std::sort(fons.begin(), fons.end());
  put("same.py", kSameFaces);
  std::vector<std::string> pairs = {"same.py"};
  int several = 0, refused = 0;
  for (const fs::path& fon : fons) {
    SCOPED_TRACE(fon);
    const std::string name = fon.stem().string();
    RunResult r = run({fon.string(), name + "/"});
    ASSERT_EQ(r.status, 0) << r.err;
    several += !fs::exists(dir_ / name / "FONT.TXT");
    r = run({name + "/", name + ".fon"});
    if (r.status != 0) {
      EXPECT_NE(r.err.find(" 0 dots wide, and a FNT's glyphs are 1 to 65535 wide\n"), std::string::npos) << r.err;
      refused++;
      continue;
    }
    pairs.push_back(fon.string());
    pairs.push_back(name + ".fon");
  }
  EXPECT_GT(several, 0);
  EXPECT_GT(pairs.size() / 2, static_cast<size_t>(refused));
  const RunResult r = run_in(kPython, dir_, pairs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

// A FON as Windows and other programs look into it: an MZ header whose DOS program only says it
// cannot run, an NE header of a library for Windows 3.0, the font directory and each font as
// resources, the module's name and its description ("FONTRES aspect,x,y : face points"). file(1)
// and FontForge, which Yarvo did not write, take it for a Windows font.
TEST_F(convert_program, a_fon_written_is_a_windows_font_library_that_other_tools_know) {
  RunResult r = run({"/usr/share/fonts/X11/misc/ter-u16b_iso-8859-1.pcf.gz", "ter.fon"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string fon = file("ter.fon");
  ASSERT_GT(fon.size(), 0x100u);
  EXPECT_EQ(fon.substr(0, 2), "MZ");
  EXPECT_NE(fon.find("This program cannot be run in DOS mode."), std::string::npos);
  const size_t ne = static_cast<uint8_t>(fon[0x3C]) | static_cast<uint8_t>(fon[0x3D]) << 8;
  EXPECT_EQ(fon.substr(ne, 2), "NE");
  EXPECT_EQ(fon[ne + 0x36], 2) << "Windows";
  EXPECT_NE(fon.find("\x07""FONTDIR"), std::string::npos);
  EXPECT_NE(fon.find("\x08""TERMINUS"), std::string::npos) << "the module, in the resident names";
  EXPECT_NE(fon.find("FONTRES 100,72,72 : Terminus 16"), std::string::npos);
  if (have_tool("file")) {
    const std::string said = output_of("file -b '" + (dir_ / "ter.fon").string() + "'");
    EXPECT_NE(said.find("NE for MS Windows"), std::string::npos) << said;
  }
  if (have_tool("fontforge")) {
    const std::string said = output_of("cd '" + dir_.string() + "' && fontforge -quiet -lang=ff -c "
                                       "'Open($1); Print($familyname, \" \", $fontname)' ter.fon 2>/dev/null");
    EXPECT_EQ(said, "Terminus TerminusBold\n");
  }
}

// What a FNT holds only in part is written, and one line says what was left out: a glyph's
// aliases (one code a glyph) and a glyph whose code another glyph took first; a FON of glyph
// directories says it of each directory.
TEST_F(convert_program, what_a_fnt_or_fon_leaves_out_is_said_in_one_line) {
  fs::create_directory(dir_ / "set");
  ASSERT_EQ(run({"--new", "8x8", "--range", "U+0041-U+0042", "set/aliases/"}).status, 0);
  std::string facts = file("set/aliases/FONT.TXT");
  facts.replace(facts.find("glyph 0041 U+0041"), 17, "glyph 0041 U+0041 U+00C0 U+0391");
  put("set/aliases/FONT.TXT", facts);
  ASSERT_EQ(run({"--new", "8x8", "--range", "U+0041-U+0042", "set/whole/"}).status, 0);
  put("dup.bdf",
      "STARTFONT 2.1\nFONT dup\nSIZE 8 96 96\nFONTBOUNDINGBOX 2 2 0 0\nSTARTPROPERTIES 2\n"
      "CHARSET_REGISTRY \"MICROSOFT\"\nCHARSET_ENCODING \"CP1252\"\nENDPROPERTIES\nCHARS 2\n"
      "STARTCHAR a\nENCODING 65\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\n80\n40\nENDCHAR\n"
      "STARTCHAR b\nENCODING 65\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\n40\n80\nENDCHAR\nENDFONT\n");
  const char* const why = " (a FNT has one code of one byte for each glyph)\n";
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"set/aliases/", "a.fnt"}, "yarvo-convert: a.fnt: 2 aliases left out"s + why},
      {{"set/aliases/", "a.fon"}, "yarvo-convert: a.fon: 2 aliases left out"s + why},
      {{"dup.bdf", "dup.fnt"}, "yarvo-convert: dup.fnt: 1 glyph of a code another glyph has left out"s + why},
      {{"set/whole/", "whole.fon"}, ""},
      {{"set/", "set.fon"}, "yarvo-convert: set.fon: set/aliases: 2 aliases left out"s + why},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.said);
    EXPECT_TRUE(fs::exists(dir_ / c.args.back()));
  }
  // The first glyph of the code is the one written.
  Font f;
  ConvError error;
  ASSERT_EQ(font_fnt_read(file("dup.fnt"), kVga, &f, &error), 1) << error.what;
  ASSERT_EQ(f.glyphs.size(), 1u);
  EXPECT_TRUE(img_dot(f.glyphs[0].img, 0, f.ascent - 2));
}

TEST_F(convert_program, what_a_fnt_cannot_hold_and_damaged_windows_fonts_are_refused) {
  put("zero.bdf", std::string(kProportional).replace(std::string(kProportional).find("DWIDTH 2 0"), 10, "DWIDTH 0 0"));
  RunResult r = run({"/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", "good.fnt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string fnt = file("good.fnt");
  put("short.fnt", fnt.substr(0, 100));
  put("cut.fnt", fnt.substr(0, 2000));
  put("v1.fnt", "\x00\x01"s + fnt.substr(2));
  put("two.fon", fon_of({fnt, fnt}));
  std::string overlap = fon_of({fnt, fnt});
  overlap.replace(0x80 + 22, 2, overlap.substr(0x80 + 10, 2));  // the second font where the first is
  put("overlap.fon", overlap);
  put("notmz.fon", fnt);
  const Refusal cases[] = {
      {"a code beyond a byte", {"/usr/share/consolefonts/Lat15-Fixed16.psf.gz", "a.fnt"}, 1,
       "yarvo-convert: a.fnt: 41 glyphs have no code of one byte in the font's Windows charset MICROSOFT-CP1252, and "
       "a FNT holds no others\n"},
      {"a charset's own codes", {"/usr/share/fonts/X11/misc/olcursor.pcf.gz", "a.fnt"}, 1,
       "yarvo-convert: a.fnt: its codes are SunOLcursor-1's own, none of a Windows charset\n"},
      {"a glyph of no width", {"zero.bdf", "a.fnt"}, 1,
       "yarvo-convert: a.fnt: glyph i: 0 dots wide, and a FNT's glyphs are 1 to 65535 wide\n"},
      {"short", {"short.fnt", "d/"}, 1, "yarvo-convert: short.fnt: not a Windows font (shorter than a FNT header)\n"},
      {"cut", {"cut.fnt", "d/"}, 1, "yarvo-convert: cut.fnt: a character's bitmap beyond the end of the file\n"},
      {"version 1", {"v1.fnt", "d/"}, 1, "yarvo-convert: v1.fnt: not a Windows raster font of version 2 or 3 (FNT)\n"},
      {"not an executable", {"notmz.fon", "d/"}, 1, "yarvo-convert: notmz.fon: not a Windows font file (no MZ)\n"},
      {"two fonts", {"two.fon", "a.bdf"}, 1,
       "yarvo-convert: two.fon: it holds 2 fonts (6 x 13, 6 x 13): --size WxH chooses one\n"},
      {"no font of the size", {"--size", "8x16", "two.fon", "d/"}, 1,
       "yarvo-convert: two.fon: it holds 2 fonts (6 x 13, 6 x 13), none of 8 x 16 dots\n"},
      {"fonts in the same bytes", {"overlap.fon", "d/"}, 1, "yarvo-convert: overlap.fon: font resources that overlap\n"},
  };
  expect_refusals(cases,
                  {"cut.fnt", "good.fnt", "notmz.fon", "overlap.fon", "short.fnt", "two.fon", "v1.fnt", "zero.bdf"});
}

}  // namespace
