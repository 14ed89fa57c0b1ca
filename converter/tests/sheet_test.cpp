// Unifont's .hex and a font's sheet: the .hex reader and writer on tiny literal fonts and on
// Debian's Unifont, the sheets of two real fonts against the reference pictures beside this file,
// a sheet edited by ImageMagick taken back into its directory, and the refusals of both; then the
// faults of taking a sheet back: another font's directory, links and directories in it, an
// unprivileged user, a full disk and a size limit, SIGKILL and SIGTERM at each step of the write
// and at random points of the real program. Each compares the directory before and after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/png_codec.h"
#include "base/safe_write.h"
#include "base/safe_write_seam.h"
#include "converter/font.h"
#include "converter/formats.h"
#include "converter/sheet.h"
#include "converter/tests/convert_fixture.h"
#include "converter/tests/test_image.h"
#include "support/faults.h"

namespace {

using namespace std::literals;

// Takes fonts through the .hex reader and writer and through PNG sheets, partly by direct calls
// and partly by running the converter on files. Direct tests compare exact text, messages and
// decoded samples. The program tests take a font apart into a directory of pattern files, draw it
// as a sheet, edit the sheet and feed it back, then look at which pattern files changed. That last
// step relies on a snapshot of bytes and times made during set-up, so the files must be dated back
// before the snapshot and the snapshot must come before any sheet is taken back.
constexpr ImageLimits kVga = {121, 101};
// The tail of the messages for a wrong command line, which end with status 2; refusals about the
// files themselves end with 1 and lack it.
const std::string kUsage = " (yarvo-convert --help shows the usage)\n";

// Three glyphs: "A" 8 wide, a wide glyph, and a wide glyph whose right half is blank.
const std::string kTinyHex =
    "0041:0000000018242442427E424242420000\n"
    "4E00:00000000000000007FFE000000000000000000000000000000000000000000FF\n"
    "4E01:8000000000000000000000000000000000000000000000000000000000000000\n";

// Puts the size in front of the grey samples, so two pictures with the same samples in another
// shape still differ. Comparing decoded samples leaves compression and chunk order out of it.
std::string sheet_dots(const std::string& png) {
  PngcPicture pic;
  std::string error;
  EXPECT_EQ(pngc_decode(png, PNGC_GREY, &pic, &error, 1 << 20), 1) << error;
  return std::to_string(pic.width) + "x" + std::to_string(pic.height) + ":" +
         std::string(pic.samples.begin(), pic.samples.end());
}

std::string sheet_layout(const std::string& png) {
  std::vector<PngcText> texts;
  std::string error;
  EXPECT_EQ(pngc_texts(png, SHEET_KEYWORD, 1 << 20, &texts, &error), 1) << error;
  for (const PngcText& t : texts)
    if (t.keyword == SHEET_KEYWORD) return t.text;
  return "";
}

TEST(convert_unihex, glyphs_keep_their_width_and_come_back_byte_for_byte) {
  Font f;
  ConvError error;
  ASSERT_EQ(font_unihex_read(kTinyHex, kVga, &f, &error), 1) << error.what;
  EXPECT_EQ(f.kind, FONT_HEX);
  EXPECT_EQ(f.width, 16);
  EXPECT_EQ(f.height, 16);
  ASSERT_EQ(f.glyphs.size(), 3u);
  EXPECT_EQ(f.glyphs[0].codes, std::vector<uint32_t>{0x41});
  EXPECT_EQ(f.glyphs[0].width, 8);
  EXPECT_EQ(rows_of(f.glyphs[0].img).substr(17 * 4, 16), "...##...........");
  EXPECT_EQ(f.glyphs[2].width, 16);
  std::string hex;
  ASSERT_EQ(font_unihex_write(f, &hex, &error), 1) << error.what;
  EXPECT_EQ(hex, kTinyHex);
  // The facts say only where a glyph is narrower than the cell.
  const std::string facts = font_facts_write(font_facts_of(f));
  EXPECT_NE(facts.find("format hex\ncell 16 16\n"), std::string::npos) << facts;
  EXPECT_NE(facts.find("glyph 0041 U+0041 width=8\nglyph 4E00 U+4E00\n"), std::string::npos) << facts;
  // A narrow glyph drawn beyond its width is written wide; a glyph of a font 8 wide is narrow.
  img_set(&f.glyphs[0].img, 12, 3, 1);
  ASSERT_EQ(font_unihex_write(f, &hex, &error), 1) << error.what;
  EXPECT_EQ(hex.substr(0, 70), "0041:0000000000000008180024002400420042007E00420042004200420000000000\n");
  Font narrow;
  ASSERT_EQ(font_unihex_read("0020:00000000000000000000000000000000\n", kVga, &narrow, &error), 1) << error.what;
  EXPECT_EQ(narrow.width, 8);
  narrow.glyphs[0].width = -1;
  ASSERT_EQ(font_unihex_write(narrow, &hex, &error), 1) << error.what;
  EXPECT_EQ(hex, "0020:00000000000000000000000000000000\n");
}

TEST(convert_unihex, lines_ended_by_cr_lf_or_by_the_files_end_are_read_and_written_with_lf) {
  const std::string a = "0041:0000000018242442427E424242420000", b = "0042:00000000000000000000000000000000";
  for (const std::string& data : {a + "\r\n" + b + "\r\n", a + "\n" + b, a + "\r\n" + b, a + "\r\n" + b + "\r"}) {
    SCOPED_TRACE(data);
    Font f;
    ConvError error;
    ASSERT_EQ(font_unihex_read(data, kVga, &f, &error), 1) << error.what;
    std::string hex;
    ASSERT_EQ(font_unihex_write(f, &hex, &error), 1) << error.what;
    EXPECT_EQ(hex, a + "\n" + b + "\n");
  }
}

// .hex has one glyph a code point: a glyph of several is written for each of them, and the writer
// says how many of those aliases it dropped, and what else it left out.
TEST(convert_unihex, aliases_and_sequences_the_format_cannot_hold_are_counted) {
  Font f;
  f.width = 8;
  f.height = 16;
  f.glyphs.resize(3);
  for (FontGlyph& g : f.glyphs) img_init(&g.img, 8, 16), g.has_code = true;
  img_set(&f.glyphs[0].img, 1, 1, 1);
  f.glyphs[0].codes = {0x41, 0x391, 0x410};
  f.glyphs[0].seqs = {{0x41, 0x301}};
  f.glyphs[1].codes = {0x42};
  f.glyphs[2].codes = {0x410, 0x43};
  std::string hex, notice;
  ConvError error;
  ASSERT_EQ(font_unihex_write(f, &hex, &error, &notice), 1) << error.what;
  const std::string dots = "00400000000000000000000000000000", none(32, '0');
  EXPECT_EQ(hex, "0041:" + dots + "\n0391:" + dots + "\n0410:" + dots + "\n0042:" + none + "\n0043:" + none + "\n");
  EXPECT_EQ(notice, "3 aliases dropped, 1 sequence left out, 1 code point of two glyphs written for the first alone "
                    "(a .hex has a glyph of its own for each code point)");
  f.glyphs.resize(2);
  f.glyphs[0].codes.resize(1);
  f.glyphs[0].seqs.clear();
  ASSERT_EQ(font_unihex_write(f, &hex, &error, &notice), 1) << error.what;
  EXPECT_EQ(notice, "");
}

TEST_F(convert_program, a_font_written_as_hex_says_on_standard_error_what_it_dropped) {
  put("a.bdf", "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -2\nSTARTPROPERTIES 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\n"
               "ENCODING 65\nCOMMENT yarvo-also U+0391\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
  RunResult r = run({"a.bdf", "a.hex"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "yarvo-convert: a.hex: 1 alias dropped (a .hex has a glyph of its own for each code point)\n");
  const std::string dots = "00000000000000000000000000800000";  // the dot on the row above the baseline
  EXPECT_EQ(file("a.hex"), "0041:" + dots + "\n0391:" + dots + "\n");
  r = run({"-f", "a.hex", "a.hex"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST(convert_unihex, bad_lines_and_cells_are_refused_with_their_line) {
  const std::string a = "0041:0000000018242442427E424242420000";
  const struct {
    const char* name;
    std::string data;
    const char* error;
  } cases[] = {
      {"no colon", "0041\n", "line 1: no colon after the code point"},
      {"no code point", ":" + a.substr(5) + "\n", "line 1: a code point of 1 to 6 hex digits comes first"},
      {"code point not hex", "00G1" + a.substr(4) + "\n", "line 1: a code point of 1 to 6 hex digits comes first"},
      {"beyond Unicode", "110000" + a.substr(4) + "\n", "line 1: a code point beyond U+10FFFF"},
      {"odd length", a + "00\n", "line 1: a glyph of 34 hex digits (32 or 64 are a glyph)"},
      {"a CR besides the line end's", a + "\r\r\n", "line 1: a glyph of 33 hex digits (32 or 64 are a glyph)"},
      {"dots not hex", a.substr(0, 36) + "x\n", "line 1: a glyph's dots are hex digits"},
      {"twice", a + "\n" + a + "\n", "line 2: a second glyph for U+0041"},
      {"an empty line", a + "\n\n", "line 2: no colon after the code point"},
      {"empty", "", "no glyphs in it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Font f;
    ConvError error;
    EXPECT_EQ(font_unihex_read(c.data, kVga, &f, &error), 0);
    EXPECT_EQ(error.what, c.error);
  }
  Font f;
  f.width = 8;
  f.height = 8;
  f.glyphs.resize(1);
  img_init(&f.glyphs[0].img, 8, 8);
  std::string hex;
  ConvError error;
  EXPECT_EQ(font_unihex_write(f, &hex, &error), 0);
  EXPECT_EQ(error.what, "a .hex font has cells of 8 x 16 or 16 x 16 dots, this one's are 8 x 8");
  f.height = 16;
  img_init(&f.glyphs[0].img, 8, 16);
  EXPECT_EQ(font_unihex_write(f, &hex, &error), 0);
  EXPECT_EQ(error.what, "glyph G0000 has no code point, which every glyph of a .hex font has");
}

// Debian's Unifont, the plane 0 font and the one with the Japanese glyphs (plane 2 too), taken
// apart and put together again. Its 57,000 patterns go to a memory file system where there is one:
// removing that many files again takes a minute on a disk mounted with online discard.
TEST_F(convert_program, unifont_comes_apart_and_back_byte_for_byte) {
  char shm[] = "/dev/shm/yarvo-unifont-XXXXXX";
  const fs::path work = fs::is_directory("/dev/shm") && mkdtemp(shm) ? fs::path(shm) : dir_;
  struct Removed {
    fs::path dir;
    ~Removed() { fs::remove_all(dir); }
  } removed{work != dir_ ? work : fs::path()};
  for (const char* name : {"unifont.hex", "unifont_jp.hex"}) {
    SCOPED_TRACE(name);
    const std::string path = "/usr/share/unifont/"s + name;
    if (!fs::exists(path)) GTEST_SKIP() << path << " is missing: install unifont (scripts/deps.sh test installs it)";
    const std::string glyphs = (work / (name + "-glyphs/"s)).string(), back = (work / name).string();
    RunResult r = run({path, glyphs});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({glyphs, back});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_file(back) == read_file(path));
  }
}

// A PNG chunk of the type and data given, its CRC right.
std::string png_chunk(const std::string& type, const std::string& data) {
  std::string out;
  // PNG numbers have their highest byte first: 5 bytes of data give 00 00 00 05. The length counts
  // the data alone, without type or CRC.
  for (int i = 3; i >= 0; i--) out += static_cast<char>(data.size() >> (8 * i) & 0xFF);
  const std::string body = type + data;
  // The CRC runs over type and data together, but not over the length.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  out += body;
  for (int i = 3; i >= 0; i--) out += static_cast<char>(crc >> (8 * i) & 0xFF);
  return out;
}

TEST(convert_sheet, text_chunks_are_read_in_every_form_wherever_they_stand) {
  PngcPicture pic;
  pic.width = pic.height = 2;
  pic.samples = {0, 85, 170, 255};
  std::string png;
  ASSERT_EQ(pngc_encode(pic, 2, &png, {{"plain", "one", false}, {"packed", std::string(300, 'x'), true}}, true), 1);
  // After the picture data, as ImageMagick puts them: iTXt plain and compressed, and one cut short.
  std::string packed(200, '\0');
  uLongf packed_size = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>("three"), 5);
  packed.resize(packed_size);
  const std::string tail = png_chunk("iTXt", "intl"s + '\0' + '\0' + '\0' + "en" + '\0' + '\0' + "two") +
                           png_chunk("iTXt", "zipped"s + '\0' + '\1' + '\0' + '\0' + '\0' + packed) +
                           png_chunk("zTXt", "broken"s + '\0' + '\0' + "not zlib");
  png.insert(png.size() - 12, tail);
  std::vector<PngcText> texts;
  std::string error;
  ASSERT_EQ(pngc_texts(png, "", 1 << 10, &texts, &error), 1) << error;
  std::vector<std::string> seen;
  for (const PngcText& t : texts) seen.push_back(t.keyword + "=" + t.text.substr(0, 3) + (t.compressed ? " z" : ""));
  EXPECT_EQ(seen, (std::vector<std::string>{"plain=one", "packed=xxx z", "intl=two", "zipped=thr z"}));
  PngcPicture back;
  ASSERT_EQ(pngc_decode(png, PNGC_GREY, &back, &error), 1) << error;
  EXPECT_EQ(back.samples, pic.samples);
  EXPECT_EQ(pngc_texts("GIF89a", "", 1 << 10, &texts, &error), 0);
}

TEST(convert_sheet, the_layout_chunk_counts_runs_of_places_and_reads_back) {
  SheetLayout l;
  l.font = "Lat15";
  l.cell_width = 8;
  l.cell_height = 16;
  l.places = {"0020", "0021", "0022", "00A0", "G0004", "G0005", "10FFFF"};
  l.glyphs = sheet_fingerprint({"G0005", "0020", "0021", "0022", "00A0", "G0004", "10FFFF", "0041"});
  EXPECT_EQ(l.glyphs, "8 " + l.glyphs.substr(2)) << "the count and sixteen hex digits";
  EXPECT_EQ(l.glyphs, sheet_fingerprint({"0041", "0020", "0021", "0022", "00A0", "G0004", "G0005", "10FFFF"}));
  EXPECT_NE(l.glyphs, sheet_fingerprint({"0042", "0020", "0021", "0022", "00A0", "G0004", "G0005", "10FFFF"}));
  l.width = 145;
  l.height = 28;
  const std::string text = sheet_layout_text(l);
  EXPECT_EQ(text, "yarvo-sheet 1\nfont Lat15\nglyphs " + l.glyphs +
                      "\ncell 8 16\nscale 1\ncolumns 16\nsize 145 28\nplaces 0020-0022 00A0 G0004-G0005 10FFFF\n");
  SheetLayout back;
  ConvError error;
  ASSERT_EQ(sheet_layout_read(text, &back, &error), 1) << error.what;
  EXPECT_EQ(back.places, l.places);
  EXPECT_EQ(back.font, "Lat15");
  EXPECT_EQ(back.glyphs, l.glyphs);
  // A sheet of an earlier version names no font.
  const std::string earlier = "yarvo-sheet 1\ncell 8 16\nscale 1\ncolumns 16\nsize 145 28\nplaces 0020-0022 00A0\n";
  ASSERT_EQ(sheet_layout_read(earlier, &back, &error), 1) << error.what;
  EXPECT_EQ(back.font, "");
  EXPECT_EQ(back.glyphs, "");
  EXPECT_EQ(sheet_layout_read("yarvo-sheet 1\nfont Lat15\ncell 8 16\nscale 1\ncolumns 16\nsize 145 28\nplaces 0020\n",
                              &back, &error),
            0);
  EXPECT_EQ(error.what, "its layout chunk is damaged (a line is missing)");
  EXPECT_EQ(sheet_layout_read(earlier.substr(0, earlier.size() - 1) + " 0021\n", &back, &error), 0);
  EXPECT_EQ(error.what, "its layout chunk is damaged (a place for 0021 twice)");
  for (const char* bad : {"size 145 29\n", "places 0022-0020\n", "places 41\n", "scale 0\n", "glyphs 8 0123\n",
                          "glyphs x 0123456789ABCDEF\n", "places 0020 G0004 0020\n"}) {
    SCOPED_TRACE(bad);
    std::string damaged = text;
    const std::string key = std::string(bad).substr(0, std::string(bad).find(' ') + 1);
    const size_t at = damaged.find(key);
    damaged.replace(at, damaged.find('\n', at) + 1 - at, bad);
    EXPECT_EQ(sheet_layout_read(damaged, &back, &error), 0);
    EXPECT_EQ(error.what.substr(0, 27), "its layout chunk is damaged");
  }
}

// The sheets of Debian's Lat15-Fixed16 and of Unifont's U+3000-U+30FF, dot for dot and layout
// for layout those beside this file.
TEST_F(convert_program, sheets_of_debian_fonts_show_what_the_reference_pictures_show) {
  const std::string refs = YARVO_SOURCE_DIR "/converter/tests/sheets/";
  const struct {
    std::vector<std::string> args;
    const char* reference;
  } cases[] = {
      {{"/usr/share/consolefonts/Lat15-Fixed16.psf.gz", "sheet.png"}, "Lat15-Fixed16.png"},
      {{"--range", "U+3000-U+30FF", "/usr/share/unifont/unifont.hex", "sheet.png"}, "unifont-3000.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    if (!fs::exists(c.args[c.args.size() - 2])) {
      ADD_FAILURE() << c.args[c.args.size() - 2] << " is missing (scripts/deps.sh test installs it)";
      continue;
    }
    RunResult r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string sheet = file("sheet.png"), reference = read_file(refs + c.reference);
    EXPECT_EQ(sheet_layout(sheet), sheet_layout(reference));
    EXPECT_TRUE(sheet_dots(sheet) == sheet_dots(reference)) << "the sheet differs from " << c.reference;
    fs::remove(dir_ / "sheet.png");
  }
}

class convert_sheet_files : public convert_program {
 protected:
  // A 4 x 4 font of 20 glyphs from U+0041 taken apart into "glyphs", every file dated long ago.
  void SetUp() override {
    convert_program::SetUp();
    Font f;
    f.kind = FONT_PSF2;
    f.width = f.height = 4;
    f.glyphs.resize(20);
    for (int i = 0; i < 20; i++) {
      f.glyphs[i].codes = {0x41u + i};
      f.glyphs[i].has_code = true;
      img_init(&f.glyphs[i].img, 4, 4);
      for (int k = 0; k < 16; k++) img_set(&f.glyphs[i].img, k % 4, k / 4, (k * 5 + i) % 3 == 0);
    }
    std::string psf;
    ConvError error;
    ASSERT_EQ(font_psf_write(f, 0, &psf, &error), 1) << error.what;
    put("font.psf", psf);
    ASSERT_EQ(run({"font.psf", "glyphs/"}).status, 0);
    for (const auto& e : fs::directory_iterator(dir_ / "glyphs"))
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    before_ = snapshot();
  }
  std::vector<std::pair<std::string, std::string>> snapshot() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::directory_iterator(dir_ / "glyphs")) {
      struct stat st;
      stat(e.path().c_str(), &st);
      files.emplace_back(e.path().filename(), read_file(e.path()) + "@" + std::to_string(st.st_mtim.tv_sec));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // The files that differ from those of SetUp, in bytes or time.
  std::vector<std::string> changed() {
    std::vector<std::string> names;
    const auto now = snapshot();
    for (size_t i = 0; i < now.size(); i++)
      if (now[i] != before_[i]) names.push_back(now[i].first);
    return names;
  }
  int magick(const std::string& args) {
    return std::system(("cd '" + dir_.string() + "' && convert " + args + " >/dev/null 2>&1").c_str());
  }
  std::vector<std::pair<std::string, std::string>> before_;
};

TEST_F(convert_sheet_files, a_dot_drawn_by_imagemagick_changes_exactly_that_glyph) {
  if (!fs::exists("/usr/bin/convert")) GTEST_SKIP() << "no ImageMagick (scripts/deps.sh test installs it)";
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  ASSERT_EQ(run({"sheet.png", "glyphs/"}).status, 0);
  EXPECT_EQ(changed(), std::vector<std::string>{});
  // Glyph 17 (U+0052) is the second of the second row, its cell at x 6, y 27 of the sheet: the
  // dot at x 2, y 1 is set and the one at x 1, y 1 cleared.
  ASSERT_EQ(magick("sheet.png -fill black -draw 'point 8,28' -fill white -draw 'point 7,28' edited.png"), 0);
  RunResult r = run({"edited.png", "glyphs"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(changed(), std::vector<std::string>{"0052.VEK"});
  Image glyph;
  ConvError error;
  ASSERT_EQ(conv_vek_read((dir_ / "glyphs/0052.VEK").c_str(), kVga, &glyph, &error), 1) << error.what;
  ASSERT_EQ(img_fit(glyph, 4, 4, &glyph, &error), 1) << error.what;
  EXPECT_EQ(rows_of(glyph), "..#./..#./#..#/..#.");
  // At scale 3 a dot is set where most of its square is dark: glyph 18 (U+0053) has its cell at
  // x 27, y 35, and its dot at x 1, y 0 clear; 4 of its 9 dots darkened leave it clear, 5 set it.
  ASSERT_EQ(run({"--scale", "3", "glyphs/", "big.png"}).status, 0);
  ASSERT_EQ(magick("big.png -fill black -draw 'rectangle 30,35 31,36' four.png"), 0);
  ASSERT_EQ(magick("four.png -fill black -draw 'point 32,35' five.png"), 0);
  ASSERT_EQ(run({"four.png", "glyphs/"}).status, 0);
  EXPECT_EQ(changed(), std::vector<std::string>{"0052.VEK"});
  ASSERT_EQ(run({"five.png", "glyphs/"}).status, 0);
  EXPECT_EQ(changed(), (std::vector<std::string>{"0052.VEK", "0053.VEK"}));
}

TEST_F(convert_program, a_sheet_names_the_files_of_its_directory_and_refuses_a_bad_hex) {
  fs::create_directory(dir_ / "few");
  put("few/FONT.TXT", "cell 2 2\nglyph 0041 U+0041\nglyph G0007\n");
  put("few/0041.VEK", "*\r\n");
  put("few/G0007.VEK", ".*\r\n");
  ASSERT_EQ(run({"few/", "few.png"}).status, 0);
  EXPECT_NE(sheet_layout(file("few.png")).find("\nplaces 0041 G0007\n"), std::string::npos);
  put("bad.hex", "0041:0000\n");
  const std::vector<std::string> files = listing();
  const Refusal cases[] = {
      {"a bad .hex line", {"bad.hex", "glyphs/"}, 1,
       "yarvo-convert: bad.hex: line 1: a glyph of 4 hex digits (32 or 64 are a glyph)\n"},
  };
  expect_refusals(cases, files);
}

TEST_F(convert_sheet_files, sheets_that_do_not_fit_and_bad_options_are_refused_and_nothing_changes) {
  if (!fs::exists("/usr/bin/convert")) GTEST_SKIP() << "no ImageMagick (scripts/deps.sh test installs it)";
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  ASSERT_EQ(magick("sheet.png -crop 81x16+0+0 +repage cut.png"), 0);
  ASSERT_EQ(magick("sheet.png -strip plain.png"), 0);
  fs::create_directory(dir_ / "other");
  const std::vector<std::string> files = listing();
  const Refusal cases[] = {
      {"no layout chunk", {"plain.png", "glyphs/"}, 1,
       "yarvo-convert: plain.png: not a sheet of glyphs (it has no \"yarvo-sheet\" layout chunk)\n"},
      {"cut", {"cut.png", "glyphs/"}, 1,
       "yarvo-convert: cut.png: the sheet is 81 x 16 dots, but its layout is 81 x 32 (was it cut or scaled?)\n"},
      {"another directory", {"sheet.png", "other"}, 1, "yarvo-convert: other: no pattern files (NNNN.VEK) in it\n"},
      {"a place not there", {"-f", "sheet.png", "other"}, 1,
       "yarvo-convert: other/0041.VEK: not there, but the sheet has a place for it\n"},
      {"scale when taking back", {"--scale", "2", "sheet.png", "glyphs/"}, 2,
       "yarvo-convert: --scale and --range choose what a sheet that is written shows" + kUsage},
      {"scale for a font file", {"--scale", "2", "glyphs/", "x.psf"}, 2,
       "yarvo-convert: --scale and --range choose what a sheet (OUT .png) shows" + kUsage},
      {"range for an image", {"--range", "41-42", "sheet.png", "x.pbm"}, 2,
       "yarvo-convert: --scale and --range choose what a sheet (OUT .png) shows" + kUsage},
      {"bad scale", {"--scale", "65", "glyphs/", "x.png"}, 2, "yarvo-convert: --scale needs a number of 1 to 64" + kUsage},
      {"bad range", {"--range", "U+0042-U+0041", "glyphs/", "x.png"}, 2,
       "yarvo-convert: --range needs two code points, as U+0000-U+00FF" + kUsage},
      {"an empty range", {"--range", "U+3000-U+30FF", "glyphs/", "x.png"}, 1,
       "yarvo-convert: x.png: no glyph has its code point in U+3000-U+30FF\n"},
      {"too large", {"--scale", "64", "/usr/share/consolefonts/Lat15-Fixed16.psf.gz", "x.png"}, 1,
       "yarvo-convert: x.png: a sheet of 8209 x 16576 dots is larger than can be written (--range or a smaller "
       "--scale makes it smaller)\n"},
      {"a hex of 4 x 4", {"glyphs/", "x.hex"}, 1,
       "yarvo-convert: x.hex: a .hex font has cells of 8 x 16 or 16 x 16 dots, this one's are 4 x 4\n"},
  };
  expect_refusals(cases, files);
  EXPECT_EQ(changed(), std::vector<std::string>{});
}

// The sheet with the dot at x, y of the picture darkened (and the one at x2, y2), its layout
// chunk as given.
std::string edited_sheet(const std::string& png, int x, int y, const std::string& layout, int x2 = -1, int y2 = -1) {
  PngcPicture pic;
  std::string error, out;
  EXPECT_EQ(pngc_decode(png, PNGC_GREY, &pic, &error, 1 << 20), 1) << error;
  EXPECT_TRUE(x < pic.width && y < pic.height && x2 < pic.width && y2 < pic.height) << "outside the sheet";
  if (x >= pic.width || y >= pic.height || x2 >= pic.width || y2 >= pic.height) return png;
  pic.samples[static_cast<size_t>(y) * pic.width + x] = 0;
  if (x2 >= 0) pic.samples[static_cast<size_t>(y2) * pic.width + x2] = 0;
  EXPECT_EQ(pngc_encode(pic, 2, &out, {{SHEET_KEYWORD, layout, true}}, true), 1);
  return out;
}

// The layout without the lines naming the font, as earlier versions wrote it.
std::string earlier_layout(std::string layout) {
  for (const char* key : {"font ", "glyphs "}) {
    const size_t at = layout.find(std::string("\n") + key);
    layout.erase(at + 1, layout.find('\n', at + 1) - at);
  }
  return layout;
}

// What a directory holds: "name=bytes" ("name ->target" for a link, "name/" for a directory).
std::vector<std::string> held(const fs::path& dir) {
  std::vector<std::string> seen;
  for (const std::string& name : directory_entries(dir)) {
    const fs::path path = dir / name;
    if (fs::is_symlink(path)) seen.push_back(name + " ->" + fs::read_symlink(path).string());
    else if (fs::is_directory(path)) seen.push_back(name + "/");
    else seen.push_back(name + "=" + read_file(path));
  }
  return seen;
}

// A sheet goes back only into the font it shows: its own directory, not a copy under another
// name nor another font with the same glyph files, unless -f says so. A sheet of an earlier
// version, which names no font, goes back where its places are all the glyphs.
TEST_F(convert_sheet_files, a_sheet_goes_back_only_into_the_font_it_shows) {
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  const std::string sheet = file("sheet.png"), layout = sheet_layout(sheet);
  put("edited.png", edited_sheet(sheet, 8, 28, layout));
  put("earlier.png", edited_sheet(sheet, 8, 28, earlier_layout(layout)));
  ASSERT_EQ(run({"--range", "U+0041-U+0050", "glyphs/", "part.png"}).status, 0);
  put("earlier-part.png", edited_sheet(file("part.png"), 8, 12, earlier_layout(sheet_layout(file("part.png")))));
  fs::copy(dir_ / "glyphs", dir_ / "copy");
  fs::create_directory(dir_ / "other");
  for (const auto& e : fs::directory_iterator(dir_ / "glyphs"))
    put("other/" + e.path().filename().string(), e.path().filename() == "FONT.TXT" ? read_file(e.path()) : "*\r\n");
  const std::vector<std::string> copy = held(dir_ / "copy"), other = held(dir_ / "other");
  const Refusal refused[] = {
      {"a copy under another name", {"edited.png", "copy/"}, 1,
       "yarvo-convert: copy/: is not the font the sheet shows (\"glyphs\", 20 glyphs; -f takes it back all the same)\n"},
      {"another font of the same glyphs", {"edited.png", "other"}, 1,
       "yarvo-convert: other: is not the font the sheet shows (\"glyphs\", 20 glyphs; -f takes it back all the same)\n"},
      {"an earlier sheet of some of the glyphs", {"earlier-part.png", "glyphs"}, 1,
       "yarvo-convert: glyphs: is not the font the sheet shows (its 16 places are not this directory's glyphs; -f "
       "takes it back all the same)\n"},
  };
  expect_refusals(refused, listing());
  EXPECT_EQ(held(dir_ / "copy"), copy);
  EXPECT_EQ(held(dir_ / "other"), other);
  EXPECT_EQ(changed(), std::vector<std::string>{});
  const struct {
    std::vector<std::string> args;
    const char* dir;
  } taken[] = {{{"edited.png", "glyphs/"}, "glyphs"}, {{"earlier.png", "./glyphs"}, "glyphs"}, {{"-f", "edited.png", "copy"}, "copy"}};
  for (const auto& t : taken) {
    SCOPED_TRACE(t.args[t.args.size() - 2]);
    RunResult r = run(t.args);
    EXPECT_EQ(r.status, 0) << r.err;
    Image glyph;
    ConvError error;
    ASSERT_EQ(conv_vek_read((dir_ / t.dir / "0052.VEK").c_str(), kVga, &glyph, &error), 1) << error.what;
    EXPECT_EQ(rows_of(glyph).substr(0, 4), "..#.");
  }
  EXPECT_EQ(changed(), std::vector<std::string>{"0052.VEK"});
}

// What a sheet is never taken back through or into, each refused with nothing changed (the file
// a link leads to keeps its bytes and mode): a link as a place's pattern and as any other entry,
// a directory inside, and a changed pattern with another link. An unchanged pattern with another
// link and a file of another kind of the user's are carried over as they are.
TEST_F(convert_sheet_files, links_and_directories_in_the_directory_are_refused_and_other_files_kept) {
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  const std::string sheet = file("sheet.png");
  put("edited.png", edited_sheet(sheet, 8, 28, sheet_layout(sheet)));
  const fs::path g = dir_ / "glyphs";
  put("victim.VEK", file("glyphs/0052.VEK"));
  chmod((dir_ / "victim.VEK").c_str(), 0600);
  const FileFacts victim = file_facts(dir_ / "victim.VEK");
  const struct {
    const char* name;
    std::function<void()> arrange, undo;
    std::string said;  // "" taken back
  } rows[] = {
      {"a place's pattern a link",
       [&] {
         fs::rename(g / "0052.VEK", dir_ / "saved");
         fs::create_symlink("../victim.VEK", g / "0052.VEK");
       },
       [&] {
         fs::remove(g / "0052.VEK");
         fs::rename(dir_ / "saved", g / "0052.VEK");
       },
       "yarvo-convert: glyphs/0052.VEK: is a symbolic link (a sheet is never taken back through one)\n"},
      {"another link", [&] { fs::create_symlink("../victim.VEK", g / "notes"); }, [&] { fs::remove(g / "notes"); },
       "yarvo-convert: glyphs/notes: is a symbolic link (a sheet is never taken back through one)\n"},
      {"a directory inside", [&] { fs::create_directory(g / "old"); }, [&] { fs::remove(g / "old"); },
       "yarvo-convert: glyphs/old: is a directory (a sheet goes back only into a directory of files)\n"},
      {"the changed pattern linked elsewhere", [&] { fs::create_hard_link(g / "0052.VEK", dir_ / "elsewhere.VEK"); },
       [&] { fs::remove(dir_ / "elsewhere.VEK"); },
       "yarvo-convert: glyphs/0052.VEK: has another link (a sheet is taken back only into files of the directory "
       "alone)\n"},
      {"an unchanged pattern linked elsewhere and notes",
       [&] {
         fs::create_hard_link(g / "0041.VEK", dir_ / "elsewhere.VEK");
         put("glyphs/notes.txt", "mine");
       },
       [] {}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.arrange();
    const std::vector<std::string> files = listing(), inside = held(g);
    RunResult r = run({"edited.png", "glyphs/"});
    EXPECT_EQ(r.err, row.said);
    EXPECT_EQ(r.status, row.said.empty() ? 0 : 1);
    EXPECT_EQ(listing(), files);
    EXPECT_EQ(facts_differ(victim, file_facts(dir_ / "victim.VEK"), true), "");
    EXPECT_EQ(read_file(dir_ / "victim.VEK"), victim.bytes);
    if (!row.said.empty()) {
      EXPECT_EQ(held(g), inside);
    }
    row.undo();
  }
  EXPECT_EQ(fs::equivalent(g / "0041.VEK", dir_ / "elsewhere.VEK"), true);
  EXPECT_EQ(file("glyphs/notes.txt"), "mine");
  fs::remove(g / "notes.txt");
  EXPECT_EQ(changed(), std::vector<std::string>{"0052.VEK"});
}

// Killed at each step of the write, or sent SIGTERM while the patterns go out: the directory
// holds the old patterns or the new ones, all of them, and only what the kill left stands beside.
TEST_F(convert_sheet_files, killed_at_any_step_the_directory_holds_all_old_or_all_new_patterns) {
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  const std::string sheet = file("sheet.png");
  // Two glyphs changed: U+0052 and U+0041 (its cell at x 1, y 11, the dot at x 1, y 0 set).
  const std::string edited = edited_sheet(sheet, 8, 28, sheet_layout(sheet), 2, 11);
  const fs::path g = dir_ / "glyphs";
  fs::copy(g, dir_ / "pristine");
  const std::vector<std::string> old_files = held(g);
  std::vector<std::string> changed_files;
  ConvError error;
  ASSERT_EQ(sheet_to_dir(edited, g.string(), kVga, false, &changed_files, &error), 1) << error;
  EXPECT_EQ(changed_files, (std::vector<std::string>{"0041.VEK", "0052.VEK"}));
  const std::vector<std::string> new_files = held(g);
  ASSERT_NE(new_files, old_files);
  static const char* stop_at;
  static int signal_there;
  const struct {
    const char* step;
    int signal;
  } cases[] = {{"directory: a file written", SIGKILL}, {"directory: files written", SIGKILL},
               {"directory: complete", SIGKILL},       {"directory: exchanged", SIGKILL},
               {"directory: a file written", SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.step) + ", signal " + std::to_string(c.signal));
    fs::remove_all(g);
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(".yarvo-tmp-", 0) == 0) fs::remove_all(e.path());
    fs::copy(dir_ / "pristine", g);
    stop_at = c.step, signal_there = c.signal;
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGTERM, SIG_DFL);
      safe_write_seam.step = [](const char* now) {
        if (std::strcmp(now, stop_at) == 0) raise(signal_there);
      };
      std::vector<std::string> names;
      ConvError e;
      sheet_to_dir(edited, g.string(), kVga, false, &names, &e);
      _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    const std::vector<std::string> now = held(g);
    EXPECT_TRUE(now == old_files || now == new_files);
    if (c.signal == SIGTERM) {
      EXPECT_EQ(now, old_files);
    }
    std::vector<std::string> beside = directory_entries(dir_);
    std::erase_if(beside, [](const std::string& n) { return n.rfind(".yarvo-tmp-", 0) == 0; });
    EXPECT_EQ(beside, (std::vector<std::string>{"font.psf", "glyphs", "pristine", "sheet.png"}));
    EXPECT_LE(directory_entries(dir_).size(), beside.size() + (c.signal == SIGKILL ? 1 : 0));
  }
}

// As an unprivileged user whose directory it is: the changed patterns are the user's with their
// mode, the others the same files. A pattern of root's in it, which the user may not link again
// (fs.protected_hardlinks) nor copy as root's, refuses the whole with nothing changed.
TEST_F(convert_sheet_files, an_unprivileged_user_takes_a_sheet_back_into_their_own_directory) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  if (!user) GTEST_SKIP() << no_user_why;
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  const std::string sheet = file("sheet.png");
  const std::string edited = edited_sheet(sheet, 8, 28, sheet_layout(sheet));
  const fs::path g = dir_ / "glyphs";
  for (const fs::path& p : {dir_, g}) ASSERT_EQ(chown(p.c_str(), user->uid, user->gid), 0);
  for (const auto& e : fs::directory_iterator(g)) {
    ASSERT_EQ(chown(e.path().c_str(), user->uid, user->gid), 0);
    chmod(e.path().c_str(), 0640);
  }
  ASSERT_EQ(chown((g / "0043.VEK").c_str(), 0, 0), 0);
  chmod((g / "0043.VEK").c_str(), 0644);
  const FileFacts root_glyph = file_facts(g / "0043.VEK");
  const std::vector<std::string> before = held(g);
  ChildSetting as_user;
  as_user.user = user;
  const auto take_back = [&] {
    std::vector<std::string> names;
    ConvError error;
    return sheet_to_dir(edited, g.string(), kVga, false, &names, &error) ? std::string("taken back")
                                                                          : error.where + ": " + error.what;
  };
  EXPECT_EQ(in_child(as_user, take_back), g.string() + "/0043.VEK: cannot write (Operation not permitted)");
  EXPECT_EQ(held(g), before);
  EXPECT_EQ(facts_differ(root_glyph, file_facts(g / "0043.VEK"), true), "");
  ASSERT_EQ(chown((g / "0043.VEK").c_str(), user->uid, user->gid), 0);
  const FileFacts kept = file_facts(g / "0041.VEK");
  EXPECT_EQ(in_child(as_user, take_back), "taken back");
  EXPECT_EQ(facts_differ(kept, file_facts(g / "0041.VEK"), true), "");
  const FileFacts now = file_facts(g / "0052.VEK");
  EXPECT_EQ(now.uid, user->uid);
  EXPECT_EQ(now.mode & 07777, 0640u);
  EXPECT_EQ(changed(), std::vector<std::string>{"0052.VEK"});
}

// A full file system and a size limit, into the sheet's own directory and with -f into a copy:
// refused with the reason, the directory's patterns as they were and nothing beside it.
TEST_F(convert_sheet_files, a_full_disk_or_a_size_limit_leaves_every_pattern_as_it_was) {
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  const std::string sheet = file("sheet.png");
  const std::string edited = edited_sheet(sheet, 8, 28, sheet_layout(sheet), 2, 11);
  const fs::path room = dir_ / "room";
  expect_out_of_room_cases(
      "-f into a copy",
      [&] {
        fs::remove_all(room);
        fs::create_directory(room);
        return room.string();
      },
      256, 0, [&](bool, bool) { fs::copy(dir_ / "glyphs", room / "glyphs"); },
      [&](bool full, bool force) {
        const fs::path target = room / (force ? "copy" : "glyphs");
        if (force) fs::rename(room / "glyphs", target);
        const std::vector<std::string> before = held(target), beside = directory_entries(room);
        ChildSetting setting;
        setting.size_limit = full ? 0 : 20;
        const std::string said = in_child(setting, [&] {
          std::vector<std::string> names;
          ConvError error;
          return sheet_to_dir(edited, target.string(), kVga, force, &names, &error) ? std::string("taken back")
                                                                                    : error.what;
        });
        EXPECT_EQ(said, full ? "cannot write (No space left on device)" : "cannot write (File too large)");
        EXPECT_EQ(held(target), before);
        EXPECT_EQ(directory_entries(room), beside);
      });
}

// The real program taking back a sheet of Debian's Lat15-Fixed16 on which nearly every glyph
// changed, ended by SIGKILL or SIGTERM at a different point of each run: the directory holds all
// the old patterns or all the new ones, and at most one temporary of a kill stands beside it.
TEST_F(convert_program, a_sheet_taken_back_and_killed_at_any_point_leaves_all_old_or_all_new_patterns) {
  const std::string font = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
  if (!fs::exists(font)) GTEST_SKIP() << font << " is missing (scripts/deps.sh test installs it)";
  ASSERT_EQ(run({font, "glyphs/"}).status, 0);
  ASSERT_EQ(run({"glyphs/", "sheet.png"}).status, 0);
  // Every cell's bottom row darkened: a cell is 8 x 16 at 9 dots a column and 28 a band.
  PngcPicture pic;
  std::string error, edited;
  ASSERT_EQ(pngc_decode(file("sheet.png"), PNGC_GREY, &pic, &error, 1 << 20), 1) << error;
  for (int place = 0; place < 256; place++)
    for (int x = 0; x < 8; x++) pic.samples[static_cast<size_t>(place / 16 * 28 + 11 + 15) * pic.width + 1 + place % 16 * 9 + x] = 0;
  ASSERT_EQ(pngc_encode(pic, 2, &edited, {{SHEET_KEYWORD, sheet_layout(file("sheet.png")), true}}, true), 1);
  put("edited.png", edited);
  fs::copy(dir_ / "glyphs", dir_ / "pristine");
  const std::vector<std::string> old_files = held(dir_ / "glyphs");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(run({"edited.png", "glyphs/"}).status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::vector<std::string> new_files = held(dir_ / "glyphs");
  ASSERT_NE(new_files, old_files);
  const auto put_back = [&] {
    fs::remove_all(dir_ / "glyphs");
    fs::copy(dir_ / "pristine", dir_ / "glyphs");
  };
  put_back();
  int old_seen = 0, new_seen = 0;
  for (int run_number = 0; run_number < 12; run_number++) {
    const int sig = run_number % 2 ? SIGTERM : SIGKILL;
    SCOPED_TRACE("run " + std::to_string(run_number) + ", signal " + std::to_string(sig));
    for (const std::string& name : directory_entries(dir_.string()))
      if (name.rfind(".yarvo-tmp-", 0) == 0) date_back((dir_ / name).string(), 2 * 60 * 60);
    RunSetting setting;
    setting.out_dir = root_.string();
    Started started = start_program(YARVO_CONVERT, dir_.string(), {"edited.png", "glyphs/"}, setting);
    std::this_thread::sleep_for(took * run_number / 10);
    kill(started.pid, sig);
    finish_program(started);
    const std::vector<std::string> now = held(dir_ / "glyphs");
    EXPECT_TRUE(now == old_files || now == new_files);
    (now == new_files ? new_seen : old_seen)++;
    int beside = 0;
    for (const std::string& name : directory_entries(dir_.string())) beside += name.rfind(".yarvo-tmp-", 0) == 0;
    EXPECT_LE(beside, 1);
    if (now == new_files) put_back();
  }
  EXPECT_GT(old_seen, 0);
}

}  // namespace
