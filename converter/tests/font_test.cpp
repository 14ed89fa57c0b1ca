// Whole fonts: the BDF and PSF readers and writers called directly on tiny literal fonts, and the
// program taking real Debian fonts apart and putting them back, checked against an independent
// BDF reader (bdf2psf), with every refusal of a directory that cannot become a font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/formats.h"
#include "converter/tests/convert_fixture.h"
#include "converter/tests/test_image.h"

namespace {

using namespace std::literals;

// Passed to the direct reader calls as the largest cell they may accept, width first. The refusal
// cases below probe both sides: 128 x 1 fails on the width and 8 x 102 on the height, and the
// message quotes these two numbers.
constexpr ImageLimits kVga = {121, 101};

// A font the test owns: count glyphs of width x height, glyph i standing for code first + i and
// its dots a pattern of i, so that a glyph moved, shifted or cut shows.
Font test_font(FontKind kind, int width, int height, int count, uint32_t first) {
  Font f;
  f.kind = kind;
  f.width = width;
  f.height = height;
  f.glyphs.resize(count);
  for (int i = 0; i < count; i++) {
    FontGlyph& g = f.glyphs[i];
    // Glyph codes run without gaps from first, so 256 glyphs from 0x400 end at 0x4FF. Tests that
    // need a gap, a second code point or a sequence change the glyph after the font is built.
    g.codes = {first + i};
    g.has_code = true;
    img_init(&g.img, width, height);
    // In glyph 0 the first row gives 3, 6, 9, 12, 15, which modulo 7 are 3, 6, 2, 5, 1, so five
    // dots read "..#.#"; glyph 1 starts ".#..#" instead. The dots repeat every seven glyphs, so a
    // move by exactly seven shows only in the codes.
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) img_set(&g.img, x, y, ((x + 1) * (y + 3) + i) % 7 < 3);
  }
  return f;
}

// Fails the test (it does not skip) when a file that a Debian package installs is missing.
bool need(const std::string& path, const char* package) {
  // A false result has already failed the test, but execution goes on, so the caller must return
  // itself before it uses the path.
  if (fs::exists(path)) return true;
  ADD_FAILURE() << path << " is missing: install " << package << " (scripts/deps.sh test installs it)";
  return false;
}

// Unpacks in place with a limit of 64 << 20 bytes (64 MiB). A failure is recorded without ending
// the calling test, and whatever the string then holds is still returned.
std::string gunzipped(const std::string& path) {
  std::string data = read_file(path);
  ConvError error;
  EXPECT_EQ(font_gunzip(&data, 64 << 20, &error), 1) << error;
  return data;
}

// The names of the .VEK files in which two directories differ, with those only one has.
std::vector<std::string> vek_differences(const fs::path& a, const fs::path& b) {
  std::vector<std::string> names, differ;
  // Names from both directories go into one list, so a file that only one side has is still looked
  // at. Only the extension .VEK counts, in capitals, which leaves FONT.TXT out; a caller that
  // cares about the facts must compare that file itself.
  for (const fs::path& dir : {a, b})
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".VEK") names.push_back(e.path().filename());
  // A name found in both directories is in the list twice, and unique drops only neighbours that
  // are equal, so the sort has to come first. Without this step each differing file would be
  // reported twice.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& n : names)
    if (!fs::exists(a / n) || !fs::exists(b / n) || read_file(a / n) != read_file(b / n)) differ.push_back(n);
  return differ;
}

// The cell is 4 x 6 with its corner at -1, -2, so the baseline lies 6 - 2 = 4 rows below the top.
// The box of A begins at column 0 + 1 = 1 and row 4 - 3 = 1; the box of g begins left of the
// origin at column 0 and reaches down to the last row, 5.
const char kTinyBdf[] =
    "STARTFONT 2.1\nFONT tiny\nSIZE 6 75 75\nFONTBOUNDINGBOX 4 6 -1 -2\n"
    "STARTPROPERTIES 2\nFONT_ASCENT 4\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 2\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 2 3 0 0\nBITMAP\nC0\n40\n80\nENDCHAR\n"
    "STARTCHAR g\nENCODING 103\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 3 2 -1 -2\nBITMAP\nA0\nE0\nENDCHAR\nENDFONT\n";

TEST(convert_fonts, bdf_glyphs_sit_in_the_cell_by_their_offsets_and_come_back) {
  Font f;
  ConvError error;
  ASSERT_EQ(font_bdf_read(kTinyBdf, kVga, &f, &error), 1) << error;
  EXPECT_EQ(f.width, 4);
  EXPECT_EQ(f.height, 6);
  EXPECT_EQ(f.ascent, 4);
  ASSERT_EQ(f.glyphs.size(), 2u);
  // Directory names are built from the code points as at least four hexadecimal digits: ENCODING
  // 65 becomes 0041 and 103 becomes 0067.
  const std::vector<std::string> names = font_dir_names(f);
  EXPECT_EQ(names[0], "0041");
  // The rows of A are C0, 40 and 80, of which only the two high bits lie in its box: "##", ".#"
  // and "#.". Set at column 1 from row 1 on, they fill rows 1 to 3 of the cell.
  EXPECT_EQ(rows_of(f.glyphs[0].img), "..../.##./..#./.#../..../....");
  EXPECT_EQ(names[1], "0067");
  EXPECT_EQ(rows_of(f.glyphs[1].img), "..../..../..../..../#.#./###.");

  std::string bdf;
  ASSERT_EQ(font_bdf_write(f, &bdf, &error), 1) << error;
  // The offsets have to return as well as the size: with another corner the dots could still match
  // in the cell while the glyphs moved against their baseline.
  EXPECT_NE(bdf.find("FONTBOUNDINGBOX 4 6 -1 -2\n"), std::string::npos) << bdf;
  EXPECT_NE(bdf.find("STARTCHAR g\nENCODING 103\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 3 2 -1 -2\nBITMAP\nA0\nE0\n"),
            std::string::npos) << bdf;
  Font back;
  ASSERT_EQ(font_bdf_read(bdf, kVga, &back, &error), 1) << error;
  for (int i = 0; i < 2; i++) EXPECT_EQ(back.glyphs[i].img.dots, f.glyphs[i].img.dots);
  // The facts file keeps what the patterns cannot.
  FontFacts facts;
  ASSERT_EQ(font_facts_read(font_facts_write(font_facts_of(f)), &facts, &error.what, &conv_facts_format), 1) << error;
  // Both sides are compared as text, so a fact that the writer puts out but the reader drops or
  // changes shows up here.
  EXPECT_EQ(font_facts_write(facts), font_facts_write(font_facts_of(f)));
}

TEST(convert_fonts, psf_tables_with_sequences_and_wide_code_points_come_back_byte_for_byte) {
  for (FontKind kind : {FONT_PSF1, FONT_PSF2}) {
    SCOPED_TRACE(kind == FONT_PSF1 ? "PSF1" : "PSF2");
    // A PSF1 glyph is 8 dots wide, while PSF2 takes other widths, so the second font also covers
    // rows of 5 dots that do not fill their byte. Codes start at 0x20, which makes glyph 1 0x21
    // before the extra code point is added.
    Font f = test_font(kind, kind == FONT_PSF1 ? 8 : 5, 3, 256, 0x20);
    f.glyphs[1].codes.push_back(0x391);
    f.glyphs[1].seqs = {{0x41, 0x301}, {0x41, 0x30A}};
    // PSF1 stores its table in 16-bit units, so it gets a code point that fits them; PSF2 stores
    // UTF-8 and can be tried close to the end of Unicode, where the name grows to six digits.
    f.glyphs[2].codes = {kind == FONT_PSF1 ? 0x2022u : 0x10FFFDu};
    // A glyph without a code point in a font that has a table: its directory name falls back to
    // its index with a G in front, G0003, so that it cannot be taken for code point 0003.
    f.glyphs[3].codes.clear();
    f.glyphs[3].has_code = false;
    f.glyphs[4].seqs = {{0x2500}};  // a sequence of one code point is still a sequence
    f.psf_mode = kind == FONT_PSF1 ? 6 : 0;
    std::string psf;
    ConvError error;
    ASSERT_EQ(font_psf_write(f, 0, &psf, &error), 1) << error;
    Font back;
    ASSERT_EQ(font_psf_read(psf, kVga, &back, &error), 1) << error;
    EXPECT_EQ(back.glyphs[1].codes, (std::vector<uint32_t>{0x21, 0x391}));
    EXPECT_EQ(back.glyphs[1].seqs, f.glyphs[1].seqs);
    const std::vector<std::string> names = font_dir_names(back);
    EXPECT_EQ(names[2], kind == FONT_PSF1 ? "2022" : "10FFFD");
    EXPECT_EQ(names[3], "G0003");
    EXPECT_EQ(rows_of(back.glyphs[200].img), rows_of(f.glyphs[200].img));
    std::string again;
    ASSERT_EQ(font_psf_write(back, 0, &again, &error), 1) << error;
    // Comparing the bytes of a second writing covers the header, the dots and the order of the
    // table for all 256 glyphs, of which the checks above sample only a few.
    EXPECT_EQ(again, psf);
    // The facts file keeps the sequences apart from the code points, one of one element too.
    FontFacts facts;
    ASSERT_EQ(font_facts_read(font_facts_write(font_facts_of(back)), &facts, &error.what, &conv_facts_format), 1) << error;
    EXPECT_EQ(facts.glyphs[1].seqs, f.glyphs[1].seqs);
    EXPECT_EQ(facts.glyphs[4].seqs, f.glyphs[4].seqs);
    EXPECT_EQ(facts.glyphs[4].codes, back.glyphs[4].codes);
    // As a BDF each glyph keeps the code point that names it, up to the last of Unicode.
    std::string bdf;
    ASSERT_EQ(font_bdf_write(back, &bdf, &error), 1) << error;
    Font from_bdf;
    ASSERT_EQ(font_bdf_read(bdf, kVga, &from_bdf, &error), 1) << error;
    ASSERT_EQ(from_bdf.glyphs.size(), back.glyphs.size());
    // Only the first code point is compared, since a BDF glyph has a single ENCODING. The call to
    // at() throws if the reader gave the glyph no code, instead of reading past an empty vector.
    EXPECT_EQ(from_bdf.glyphs[2].codes.at(0), f.glyphs[2].codes[0]);
  }
  // Without a table every glyph is named by its index.
  Font bare = test_font(FONT_PSF1, 8, 2, 256, 0x41);
  bare.psf_table = false;
  std::string psf;
  ConvError error;
  ASSERT_EQ(font_psf_write(bare, 1, &psf, &error), 1);
  // Two magic bytes, a mode of 0 and a glyph height of 2. The s suffix keeps the zero byte, at
  // which a plain literal would end. After these four bytes come 256 glyphs of two one-byte rows,
  // hence the 512 below.
  EXPECT_EQ(psf.substr(0, 4), "\x36\x04\x00\x02"s);
  EXPECT_EQ(psf.size(), 4u + 512);
  Font back;
  ASSERT_EQ(font_psf_read(psf, kVga, &back, &error), 1) << error;
  // Here the index is written without the G that marked glyph 3 above, because in a font with no
  // table no name can be mistaken for a code point.
  EXPECT_EQ(font_dir_names(back)[0], "0000");
  EXPECT_EQ(font_dir_names(back)[255], "00FF");
}

// Both readers have the same signature, so one table can drive them through a function pointer.
// The data is a std::string because PSF headers contain zero bytes, and the error is the whole
// expected text, not a part of it.
struct BadFont {
  const char* name;
  int (*reader)(const std::string&, const ImageLimits&, Font*, ConvError*);
  std::string data;
  const char* error;
};

TEST(convert_fonts, readers_refuse_bad_fonts_with_a_reason) {
  // A PSF2 header in little-endian 32-bit fields: version 0, 32 bytes of header, a table flag, one
  // glyph of 2 bytes, 2 rows high and 8 dots wide. The cases that use it add the two glyph bytes
  // 01 02, so what follows them is read as the Unicode table.
  const std::string psf2_head = "\x72\xb5\x4a\x86"s + "\0\0\0\0"s + "\x20\0\0\0"s + "\x01\0\0\0"s + "\x01\0\0\0"s +
                                "\x02\0\0\0"s + "\x02\0\0\0"s + "\x08\0\0\0"s;
  // Cutting 8 characters removes exactly the closing "ENDFONT" and its line break. The 28 lines
  // that remain explain the line number in that case's message.
  std::string tiny = kTinyBdf;
  // The "A" after \x02 is a literal of its own because a hexadecimal escape takes in every hex
  // digit that follows: "\x02A" would be the one byte 2A. Among the numbers, the short PSF1
  // promises 256 x 8 = 2048 bytes and brings 100, and 1114112 is 0x110000, one past the last code
  // point. The dot outside the box is bit 40, column 1 of a box that starts at column 1, so it
  // lands on column 2 of a cell 2 wide.
  const BadFont cases[] = {
      {"not a psf", font_psf_read, "hello", "not a PSF font"},
      {"psf1 cut short", font_psf_read, "\x36\x04\x00\x08"s + std::string(100, '\0'), "glyph data ends early"},
      {"psf2 sizes disagree", font_psf_read, "\x72\xb5\x4a\x86"s + std::string(12, '\0') + "\x01\0\0\0\x05\0\0\0\x02\0\0\0\x08\0\0\0"s,
       "bad PSF header: sizes that do not agree"},
      {"psf2 cell too wide", font_psf_read,
       "\x72\xb5\x4a\x86"s + "\0\0\0\0\x20\0\0\0\0\0\0\0\x01\0\0\0\x10\0\0\0\x01\0\0\0\x80\0\0\0"s + std::string(16, '\0'),
       "its cell of 128 x 1 dots is larger than the largest pattern, 121 x 101"},
      {"psf2 table ends early", font_psf_read, psf2_head + "\x01\x02" + "A", "bad Unicode table: it ends early"},
      {"psf2 table not utf-8", font_psf_read, psf2_head + "\x01\x02" + "\xc0\x81\xff", "bad Unicode table: a value that is not UTF-8"},
      {"not a bdf", font_bdf_read, "FONT x\n", "line 1: not a BDF font (no STARTFONT)"},
      {"bdf without end", font_bdf_read, tiny.substr(0, tiny.size() - 8), "line 28: no ENDFONT"},
      {"bdf dot outside the box", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 2 0 0\nSTARTCHAR a\nENCODING 97\nBBX 2 2 1 0\nBITMAP\n40\n00\nENDCHAR\nENDFONT\n",
       "line 7: a set dot outside FONTBOUNDINGBOX"},
      {"bdf bitmap not hex", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTCHAR a\nENCODING 97\nBBX 2 1 0 0\nBITMAP\nZZ\nENDCHAR\nENDFONT\n",
       "line 7: a bitmap row that is not hexadecimal"},
      {"bdf encoding beyond unicode", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTCHAR a\nENCODING 1114112\nBBX 2 1 0 0\nBITMAP\n00\nENDCHAR\nENDFONT\n",
       "line 4: an ENCODING beyond the last code point"},
      {"bdf glyph with two bitmaps", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTCHAR a\nENCODING 97\nBBX 2 1 0 0\nBITMAP\n80\nBITMAP\n80\n"
       "ENDCHAR\nENDFONT\n",
       "line 8: a second BITMAP in a glyph"},
      {"bdf glyph without its end", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTCHAR a\nENCODING 97\nBBX 2 1 0 0\nBITMAP\n80\n"
       "STARTCHAR b\nBBX 1 1 1 0\nENDCHAR\nENDFONT\n",
       "line 8: no ENDCHAR before it"},
      {"bdf glyph with two encodings", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTCHAR a\nENCODING 233\nENCODING 12354\nBBX 2 1 0 0\nBITMAP\n80\n"
       "ENDCHAR\nENDFONT\n",
       "line 5: a second ENCODING in a glyph"},
      {"bdf property ending the font", font_bdf_read,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTPROPERTIES 2\nFOUNDRY \"x\"\nENDFONT\nENDPROPERTIES\n",
       "line 5: a BDF keyword out of its place"},
      {"bdf bitmap outside a glyph", font_bdf_read, "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nBITMAP\n80\nENDFONT\n",
       "line 3: a BDF keyword out of its place"},
      {"bdf line break inside a comment", font_bdf_read, "STARTFONT 2.1\r\nCOMMENT a\rENDFONT\r\n",
       "line 2: a control character"},
      {"bdf cell too large", font_bdf_read, "STARTFONT 2.1\nFONTBOUNDINGBOX 8 102 0 0\n",
       "its cell of 8 x 102 dots is larger than the largest pattern, 121 x 101"},
  };
  for (const BadFont& c : cases) {
    SCOPED_TRACE(c.name);
    // Font and error are fresh for each case, so no text or glyph left by an earlier refusal can
    // make a later one pass.
    Font f;
    ConvError error;
    EXPECT_EQ(c.reader(c.data, kVga, &f, &error), 0);
    EXPECT_EQ(error.what, c.error);
  }
}

class convert_font : public convert_program {
 protected:
  // The font written as a file the program reads, then taken apart into dir.
  void take_apart(const Font& f, const std::string& file, const std::string& dir) {
    std::string bytes;
    ConvError error;
    // The file's extension picks the writer. A failed ASSERT in here returns from this helper
    // only; the test that called it carries on, with its failure recorded.
    ASSERT_EQ(file.ends_with(".bdf") ? font_bdf_write(f, &bytes, &error) : font_psf_write(f, 0, &bytes, &error), 1)
        << error;
    put(file, bytes);
    RunResult r = run({file, dir + "/"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
};

TEST_F(convert_font, debian_console_fonts_come_apart_and_back_identically) {
  for (const char* name : {"Lat15-Fixed16", "Uni2-Fixed16", "FullCyrAsia-Terminus12x6"}) {
    SCOPED_TRACE(name);
    const std::string path = "/usr/share/consolefonts/"s + name + ".psf.gz";
    if (!need(path, "console-setup-linux")) return;
    RunResult r = run({path, "d/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "d" / "0041.VEK"));
    r = run({"d", "back.psf"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The program reads the gzipped file itself but writes plain PSF, so the original has to be
    // unpacked before the bytes can be compared.
    EXPECT_EQ(file("back.psf"), gunzipped(path));
    // Taking the result apart a second time compares the directories too, which would show
    // patterns or facts that depend on anything but the bytes of the font.
    r = run({"back.psf", "d2/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(vek_differences(dir_ / "d", dir_ / "d2"), std::vector<std::string>{});
    EXPECT_EQ(file("d2/FONT.TXT"), file("d/FONT.TXT"));
    // The next font uses the same names, and the program refuses to replace existing files without
    // -f, so each round has to start in an empty directory.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }
}

TEST_F(convert_font, debian_bdf_fonts_come_apart_and_back_with_the_same_bitmaps) {
  // 6x13 gives every glyph the whole box; cu-arabic12 gives each its own, left of the origin too.
  for (const char* name : {"6x13-ISO8859-1", "cu-arabic12"}) {
    SCOPED_TRACE(name);
    const std::string pcf = "/usr/share/fonts/X11/misc/"s + name + ".pcf.gz";
    if (!need(pcf, "xfonts-base") || !need("/usr/bin/pcf2bdf", "pcf2bdf")) return;
    ASSERT_EQ(std::system(("pcf2bdf -o '" + (dir_ / "in.bdf").string() + "' " + pcf).c_str()), 0);
    // The -k keeps in.bdf beside the archive: the program is given the compressed file, while the
    // comparison below reads the plain one.
    ASSERT_EQ(std::system(("gzip -k '" + (dir_ / "in.bdf").string() + "'").c_str()), 0);
    RunResult r = run({"in.bdf.gz", "d/"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({"d/", "back.bdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    Font in, back;
    ConvError error;
    ASSERT_EQ(font_bdf_read(file("in.bdf"), kVga, &in, &error), 1) << error;
    ASSERT_EQ(font_bdf_read(file("back.bdf"), kVga, &back, &error), 1) << error;
    // This must end the test when it fails, because the loop below indexes both vectors with the
    // size of one.
    ASSERT_EQ(back.glyphs.size(), in.glyphs.size());
    EXPECT_EQ(back.width, in.width);
    EXPECT_EQ(back.height, in.height);
    // Differences are counted and checked once, so a fault that touches every glyph gives one
    // failure with a number and not one for each glyph.
    size_t differ = 0;
    for (size_t i = 0; i < in.glyphs.size(); i++)
      differ += back.glyphs[i].codes != in.glyphs[i].codes || back.glyphs[i].img.dots != in.glyphs[i].img.dots;
    EXPECT_EQ(differ, 0u);
    r = run({"back.bdf", "d2/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(vek_differences(dir_ / "d", dir_ / "d2"), std::vector<std::string>{});
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }
}

TEST_F(convert_font, a_bdf_yarvo_writes_gives_bdf2psf_the_psf_yarvo_writes) {
  if (!need("/usr/bin/bdf2psf", "bdf2psf")) return;
  // Code points that bdf2psf places in their order, from the first position on: none in CP437.
  const struct {
    FontKind kind;
    int width, height;
  } cases[] = {{FONT_PSF1, 8, 16}, {FONT_PSF2, 10, 20}};
  std::string symbols;
  // The 256 code points from 0x400 to 0x4FF are exactly those that test_font gives its 256 glyphs,
  // in the same order, so position i of bdf2psf's font is glyph i.
  for (uint32_t c = 0x400; c < 0x500; c++) symbols += "U+" + font_hex(c) + "\n";
  put("cyrillic.set", symbols);
  // An empty list of equivalents gives bdf2psf no other characters to add to a glyph's table
  // entry, which would make its output differ.
  put("none.equivalents", "");
  for (auto c : cases) {
    SCOPED_TRACE(c.width);
    take_apart(test_font(c.kind, c.width, c.height, 256, 0x400), "in.psf", "d");
    // The -f is needed from the second case on, when the outputs of the first are still there. The
    // directory d is removed at the end of each round instead, because take_apart runs without -f.
    ASSERT_EQ(run({"-f", "d", "yarvo.bdf"}).status, 0);
    ASSERT_EQ(run({"-f", "d", "yarvo.psf"}).status, 0);
    const std::string cmd = "cd '" + dir_.string() + "' && bdf2psf --fb yarvo.bdf none.equivalents cyrillic.set 256 other.psf";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(file("other.psf"), file("yarvo.psf"));
    // Ties the result to the input as well: agreeing with bdf2psf alone would not show a change
    // that came in while the font was taken apart and reached both the BDF and the PSF.
    EXPECT_EQ(file("yarvo.psf"), file("in.psf"));
    fs::remove_all(dir_ / "d");
  }
}

TEST_F(convert_font, a_font_header_holds_every_glyph_and_a_sorted_table_of_code_points) {
  Font f = test_font(FONT_PSF2, 5, 3, 4, 0x400);
  f.glyphs[3].codes = {0x300};  // last in the font, first in the table
  take_apart(f, "in.psf", "d");
  RunResult r = run({"d", "Glyphs.h"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected bytes of glyph 2 are worked out from its dots, with the leftmost dot in the
  // highest bit. Its rows are ".#.#.", "..#.#" and "#..#.", which give "80,40,144,"; C allows the
  // comma at the end of an initialiser.
  std::string want;
  for (int y = 0; y < 3; y++) {
    unsigned byte = 0;
    for (int x = 0; x < 5; x++) byte |= img_dot(f.glyphs[2].img, x, y) << (7 - x);
    want += std::to_string(byte) + ",";
  }
  // The binary search in this program works only if the table is sorted: 0x300, 0x400, 0x401,
  // 0x402 with glyphs 3, 0, 1, 2. For 0x300 it looks at entry 1, then at entry 0, and returns 3.
  // Each group of checks has its own exit code, and sizeof Glyphs is 4 glyphs x 3 rows x 1 byte =
  // 12.
  put("check.c",
      "#include \"Glyphs.h\"\n"
      "static int find(unsigned long code) {\n"
      "  int lo = 0, hi = Glyphs_code_count - 1;\n"
      "  while (lo <= hi) {\n"
      "    int mid = (lo + hi) / 2;\n"
      "    if (Glyphs_codes[mid] == code) return (int)Glyphs_code_glyphs[mid];\n"
      "    if (Glyphs_codes[mid] < code) lo = mid + 1; else hi = mid - 1;\n"
      "  }\n"
      "  return -1;\n"
      "}\n"
      "int main(void) {\n"
      "  static const unsigned char want[] = {" + want + "};\n"
      "  int g = find(0x402), y;\n"
      "  if (Glyphs_width != 5 || Glyphs_height != 3 || Glyphs_row_bytes != 1 || Glyphs_glyph_bytes != 3) return 1;\n"
      "  if (Glyphs_glyph_count != 4 || sizeof Glyphs != 12 || Glyphs_code_count != 4) return 2;\n"
      "  if (g != 2 || find(0x300) != 3 || find(0x41) != -1) return 3;\n"
      "  for (y = 0; y < 3; y++) if (Glyphs[Glyphs_glyph_bytes * g + y] != want[y]) return 4;\n"
      "  return 0;\n"
      "}\n");
  // The && makes the command fail either way, when the header does not compile without warnings or
  // when the compiled program returns one of its codes.
  const std::string build = "cd '" + dir_.string() + "' && '" YARVO_C_COMPILER "' -Wall -Wextra -Werror -o check check.c 2>&1 && ./check";
  EXPECT_EQ(std::system(build.c_str()), 0) << file("Glyphs.h");
}

// Any name of OUT gives headers that compile: identifiers of any length, keywords, leading digits
// and characters no identifier holds, for an image and for a whole font.
TEST_F(convert_font, c_headers_of_any_name_compile_as_c_and_cpp) {
  // 300 glyphs from 0xFFF0 run to 0x1011B, so the header must hold code points beyond 16 bits and
  // glyph indexes beyond 255. With 9 dots a row takes two bytes.
  take_apart(test_font(FONT_PSF2, 9, 3, 300, 0xFFF0), "in.psf", "d");
  put("p.pbm", "P1\n3 2\n101\n010\n");
  // Besides long names, names that a keyword, <stdint.h>, <inttypes.h>, <stddef.h>, the compiler's
  // predefined macros (linux in its own dialect) or main have taken.
  const std::string names[] = {"a_font_header_named_at_length_30", std::string(120, 'i'), std::string(240, 'f'),
                               "int", "9lives", "my glyph-\xc3\xbc", "_Bool", "uint8_t", "UINT8_MAX", "__STDC__",
                               "__LINE__", "main", "linux", "unix", "INT8_C", "PRIx8", "SIZE_MAX", "NULL", "typeof",
                               "int_fast16_t", "_Static_assert", "offsetof", "PROGMEM"};
  for (const char* kind : {"image", "font"}) {
    SCOPED_TRACE(kind);
    // Image and font headers are written under the same names, so each kind needs its own
    // directory.
    fs::create_directory(dir_ / kind);
    std::string includes, uses;
    for (const std::string& name : names) {
      const std::string out = std::string(kind) + "/" + name + ".h";
      RunResult r = run({kind[0] == 'f' ? "d" : "p.pbm", out});
      ASSERT_EQ(r.status, 0) << name << ": " << r.err;
      // The identifier is asked of the converter's own function with the same path the program was
      // given; the test then holds only if both arrive at the same name.
      const std::string id = conv_identifier(out.c_str());
      // All the headers go into one source file, so besides compiling alone, no two of them may
      // define the same identifier.
      includes += "#include \"" + name + ".h\"\n";
      uses += "  n += sizeof " + id + " + " + id + "_width;\n";
    }
    // The standard headers come first so that macros such as UINT8_MAX, PRIx8 and offsetof are
    // already defined when the generated headers are read. In the other order a clash with them
    // could go unnoticed.
    put(std::string(kind) + "/check.c", "#include <inttypes.h>\n#include <stddef.h>\n" + includes +
                                            "int main(void) {\n  unsigned long n = 0;\n" + uses + "  return n == 0;\n}\n");
    put(std::string(kind) + "/check.cpp", file(std::string(kind) + "/check.c"));
    // The same text is checked as C and as C++, whose reserved words differ. Only the syntax and
    // the warnings are tested here; nothing is linked or run.
    for (const auto& [compiler, source] : {std::pair{YARVO_C_COMPILER, "check.c"}, std::pair{YARVO_CXX_COMPILER, "check.cpp"}}) {
      const std::string build = "cd '" + (dir_ / kind).string() + "' && '" + compiler +
                                "' -fsyntax-only -Wall -Wextra -Werror " + source + " 2>&1";
      EXPECT_EQ(std::system(build.c_str()), 0) << source;
    }
  }
}

// A font's header with PROGMEM compiles for an AVR chip against avr-libc's <avr/pgmspace.h>, also
// when its name is one that header or the AVR compiler has taken.
TEST_F(convert_font, font_headers_with_progmem_compile_for_avr_whatever_their_name) {
  if (std::system("avr-gcc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no avr-gcc (scripts/deps.sh test installs it)";
  take_apart(test_font(FONT_PSF2, 9, 3, 40, 0x41), "in.psf", "d");
  std::string includes, uses;
  for (const char* name : {"glyphs", "PROGMEM", "PGM_P", "PSTR", "pgm_read_byte", "pgm_read_word_far", "strlen_P",
                           "memcpy_PF", "prog_uint8_t", "AVR", "uint8_t", "PRIu16", "__AVR__"}) {
    const std::string out = "avr/"s + name + ".h";
    // Runs on each pass, which does no harm: create_directories accepts a directory that is
    // already there.
    fs::create_directories(dir_ / "avr");
    RunResult r = run({"--progmem", "--tight", "d", out});
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    const std::string id = conv_identifier(out.c_str());
    includes += "#include \""s + name + ".h\"\n";
    // Reads the dots and the glyph index table through avr-libc's macros, so both names must be
    // objects with an address in program memory, while the width is used as a plain value.
    uses += "  n += pgm_read_byte(&" + id + "[1]) + pgm_read_word(&" + id + "_code_glyphs[0]) + " + id + "_width;\n";
  }
  // avr/pgmspace.h is included ahead of the generated headers, so names it defines, such as PSTR
  // or pgm_read_byte, are taken by the time those headers are compiled.
  put("avr/check.c", "#include <avr/pgmspace.h>\n" + includes + "int main(void) {\n  unsigned n = 0;\n" + uses +
                         "  return n == 0;\n}\n");
  const std::string build = "cd '" + (dir_ / "avr").string() +
                            "' && avr-gcc -mmcu=atmega328p -Os -Wall -Wextra -Werror -o check.elf check.c 2>&1";
  EXPECT_EQ(std::system(build.c_str()), 0);
}

TEST_F(convert_font, size_gives_images_exact_dimensions) {
  put("p.pbm", "P1\n3 2\n101\n010\n");
  RunResult r = run({"--size", "4x3", "--plain", "p.pbm", "q.pbm"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The 3 x 2 image keeps its place at the top left, and the larger size adds an empty column on
  // the right and an empty row below.
  EXPECT_EQ(file("q.pbm"), "P1\n4 3\n1010\n0100\n0000\n");
  r = run({"--size", "9x2", "p.pbm", "p.h"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Nine dots need two bytes a row: 101 fills the high bits of the first as a0, 010 gives 40, and
  // the second byte holds only the padding.
  EXPECT_NE(file("p.h").find("p_width = 9, p_height = 2, p_row_bytes = 2 };\n\nstatic const unsigned char p[] = {\n    0xa0, 0x00,\n    0x40, 0x00,\n};"),
            std::string::npos) << file("p.h");
  // A directory of patterns without facts takes its cell from --size.
  fs::create_directory(dir_ / "plain");
  put("plain/0041.VEK", "*..*\r\n.**.\r\n");
  // This pattern has one row in a cell of two; the row it lacks counts as empty.
  put("plain/0020.VEK", "....\r\n");
  r = run({"--size", "4x2", "plain/", "plain.bdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  Font f;
  ConvError error;
  ASSERT_EQ(font_bdf_read(file("plain.bdf"), kVga, &f, &error), 1) << error;
  ASSERT_EQ(f.glyphs.size(), 2u);
  // Glyphs come in the order of their code points, not in that in which the files were made: 0020
  // was written after 0041 and is still glyph 0.
  EXPECT_EQ(f.glyphs[0].codes, std::vector<uint32_t>{0x20});
  EXPECT_EQ(rows_of(f.glyphs[1].img), "#..#/.##.");
}

TEST_F(convert_font, refusals_name_the_file_and_write_nothing) {
  take_apart(test_font(FONT_PSF2, 10, 4, 3, 0x41), "font.psf", "good");
  // Makes one small directory for each thing that can be wrong, so that every case below fails for
  // a single reason.
  auto folder = [&](const std::string& name, std::vector<std::pair<std::string, std::string>> files) {
    fs::create_directory(dir_ / name);
    for (const auto& [file, bytes] : files) put(name + "/" + file, bytes);
  };
  const std::string cell = "format plain\ncell 4 4\n";
  folder("outside", {{"FONT.TXT", cell}, {"0041.VEK", "....\r\n....*\r\n"}});
  folder("badpat", {{"FONT.TXT", cell}, {"0041.VEK", "..x.\r\n"}});
  // Both names mean code point 0x41: leading zeros and the case of the extension do not count.
  folder("twice", {{"FONT.TXT", cell}, {"0041.VEK", "*\r\n"}, {"41.vek", "*\r\n"}});
  // The facts give U+0391 to glyph 0041 as a second code point, so a file of its own for it would
  // be a second claim to the same character.
  folder("claimed", {{"FONT.TXT", cell + "glyph 0041 U+0041 U+0391\n"}, {"0041.VEK", "*\r\n"}, {"0391.VEK", "*\r\n"}});
  folder("named", {{"FONT.TXT", cell}, {"README.VEK", "*\r\n"}});
  folder("nofacts", {{"0041.VEK", "*\r\n"}});
  folder("badfacts", {{"FONT.TXT", "cell 4\n"}, {"0041.VEK", "*\r\n"}});
  folder("rawfacts", {{"FONT.TXT", cell + "col\x1b[31mour red\n"}, {"0041.VEK", "*\r\n"}});
  folder("empty", {{"FONT.TXT", cell}});
  // Facts that would overflow a number, or write lines of their own into the BDF.
  folder("wide", {{"FONT.TXT", "format bdf\ncell 4 4\nglyph 0041 U+0041 bdf A|65||9223372036854775807 0\n"},
                  {"0041.VEK", "*\r\n"}});
  folder("inject", {{"FONT.TXT", "format bdf\ncell 4 4\nbdf-header COMMENT\rENDFONT\n"}, {"0041.VEK", "*\r\n"}});
  folder("structure", {{"FONT.TXT", "format bdf\ncell 4 4\nproperty ENDFONT\n"}, {"0041.VEK", "*\r\n"}});
  put("p.pbm", "P1\n10 1\n0000000001\n");
  put("exists.bdf", "");
  // Taken after the last input is made, so that anything a refused run leaves behind stands out
  // against it. An input added below this line would look like such a leftover.
  const std::vector<std::string> before = listing();
  // Ends the messages of mistakes in the command line itself, which exit with 2; refusals over the
  // content or existence of files exit with 1 and do not point to the usage.
  const std::string usage = " (yarvo-convert --help shows the usage)\n";
  const Refusal cases[] = {
      {"dot outside the cell", {"outside", "x.psf"}, 1,
       "yarvo-convert: outside/0041.VEK: the set dot at x 4, y 1 lies outside 4 x 4 dots\n"},
      {"not a pattern", {"badpat", "x.psf"}, 1,
       "yarvo-convert: badpat/0041.VEK: illegal character \"X\" at row 0, column 2 (line 1)\n"},
      {"two files for one code point", {"twice", "x.bdf"}, 1,
       "yarvo-convert: twice/41.vek: a second file for code point 0041 (beside 0041.VEK)\n"},
      {"a code point the facts give another glyph", {"claimed", "x.bdf"}, 1,
       "yarvo-convert: claimed/0391.VEK: a second file for code point 0391 (beside 0041.VEK)\n"},
      {"not named by a code point", {"named", "x.h"}, 1,
       "yarvo-convert: named/README.VEK: not named by a code point (as 0041.VEK is)\n"},
      {"no facts and no size", {"nofacts/", "x.psf"}, 1,
       "yarvo-convert: nofacts/: no FONT.TXT in it to give the cell (--size WxH gives it)\n"},
      {"bad facts", {"badfacts", "x.psf"}, 1, "yarvo-convert: badfacts/FONT.TXT: line 1: a bad cell (width and height)\n"},
      {"facts quoted as \\xNN", {"rawfacts", "x.psf"}, 1,
       "yarvo-convert: rawfacts/FONT.TXT: line 3: unknown fact \"col\\x1B[31mour\"\n"},
      {"no patterns", {"empty", "x.psf"}, 1, "yarvo-convert: empty: no pattern files (NNNN.VEK) in it\n"},
      {"dwidth beyond bdf", {"wide", "x.bdf"}, 1,
       "yarvo-convert: wide/FONT.TXT: line 3: a bad bdf DWIDTH (two whole numbers within 1000000)\n"},
      {"a line break in a header line", {"inject", "x.bdf"}, 1,
       "yarvo-convert: inject/FONT.TXT: line 3: a control character in a bdf-header line\n"},
      {"a keyword of the font's structure in a property", {"structure", "x.bdf"}, 1,
       "yarvo-convert: structure/FONT.TXT: line 3: a keyword the BDF writer writes itself in a property line\n"},
      {"cell beyond a pattern", {"--size", "122x8", "good", "x.psf"}, 1,
       "yarvo-convert: good: a cell of 122 x 8 dots is larger than the largest pattern, 121 x 101\n"},
      {"psf1 too wide", {"--psf1", "good", "x.psf"}, 1,
       "yarvo-convert: x.psf: PSF1 holds at most 512 glyphs 8 dots wide, not 3 of 10\n"},
      {"font out exists", {"good", "exists.bdf"}, 1, "yarvo-convert: exists.bdf: already exists (-f replaces it)\n"},
      {"patterns exist", {"font.psf", "good/"}, 1, "yarvo-convert: good/0041.VEK: already exists (-f replaces it)\n"},
      {"image cut by size", {"--size", "8x8", "p.pbm", "q.pbm"}, 1,
       "yarvo-convert: p.pbm: the set dot at x 9, y 0 lies outside 8 x 8 dots (--size 8x8)\n"},
      {"gzip out", {"good", "x.psf.gz"}, 2, "yarvo-convert: x.psf.gz: cannot write gzip files" + usage},
      {"font to an image", {"font.psf", "x.pbm"}, 2,
       "yarvo-convert: x.pbm: a font is taken apart into a directory (DIR/), written as .bdf, .pcf, .psf, .hex, .otb, .ttf, .fnt, .fon or .h, "
       "or shown on a sheet (.png)" + usage},
      {"size when taking apart", {"--size", "8x8", "font.psf", "new/"}, 2,
       "yarvo-convert: --size is for images, C headers and fonts that are put together" + usage},
      {"psf version for bdf", {"--psf2", "good", "x.bdf"}, 2,
       "yarvo-convert: --psf1 and --psf2 choose the version of a .psf that is written" + usage},
      {"bad size", {"--size", "8x", "p.pbm", "q.pbm"}, 2,
       "yarvo-convert: --size needs a width and height, as 8x16 (1 to 4096 each)" + usage},
  };
  expect_refusals(cases, before);
}

}  // namespace
