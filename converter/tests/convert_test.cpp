// yarvo-convert run as a program on files in a fresh directory: conversions, round trips,
// the C header compiled, and every refusal with its message, exit status and untouched files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "converter/formats.h"
#include "converter/tests/convert_fixture.h"
#include "converter/tests/test_image.h"

namespace {

using namespace std::literals;

// A failed encoding is recorded but does not stop the test, since ASSERT cannot be used in a
// function that returns a value; the caller goes on with whatever bytes there are.
std::string png_of(const Image& img) {
  std::string png;
  EXPECT_EQ(conv_png_write(img, &png), 1);
  return png;
}

TEST_F(convert_program, writes_the_vek_file_that_save_writes) {
  Image img;
  img_init(&img, 11, 11);
  // The two ends of one diagonal: a picture mirrored left to right or top to bottom would have its
  // dots in the other two corners.
  img_set(&img, 0, 0, 1);
  img_set(&img, 10, 10, 1);
  put("a.pbm", conv_pbm_write(img, 1));
  RunResult r = run({"a.pbm", "a.vek"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string expected = "{ A.VEK  1 X 1 }\r\n      {01234567890}\r\n{000}  *..........\r\n";
  // Row numbers have three digits. The loop puts two zeros before one digit, so row 10 is added
  // after it as 010.
  for (int row = 1; row < 10; row++) expected += "{00" + std::to_string(row) + "}  ...........\r\n";
  expected += "{010}  ..........*\r\n";
  EXPECT_EQ(file("a.vek"), expected);
}

TEST_F(convert_program, pbm_and_png_come_back_identical_through_vek) {
  // Each width and height is ten times the number in the header plus one, as 121 = 12 x 10 + 1.
  // Such a picture needs no padding on its way through .VEK, which is why the files can be
  // compared byte for byte.
  const struct {
    int width, height;
    const char* size;  // as the .VEK header gives it
  } cases[] = {{1, 1, "0 X 0"}, {11, 1, "1 X 0"}, {11, 11, "1 X 1"}, {21, 21, "2 X 2"}, {121, 101, "12 X 10"}};
  // The returning picture needs the same base name as the one sent: an XBM carries its name in its
  // text, so a file called anything but "glyph" would differ from the input even with the same
  // dots.
  fs::create_directory(dir_ / "back");
  for (auto c : cases) {
    const Image img = test_image(c.width, c.height);
    for (const char* ext : {"pbm", "png", "xbm"}) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " " + ext);
      const std::string in = "glyph."s + ext, back = "back/glyph."s + ext;
      // The s suffix makes these string comparisons; two plain literals would be compared as
      // pointers.
      put(in, ext == "png"s ? png_of(img) : ext == "pbm"s ? conv_pbm_write(img, 0) : conv_xbm_write(img, "glyph"));
      // mid.vek is left over from the previous turn of the loop, and without -f the program would
      // refuse to replace it.
      RunResult r = run({"-f", in, "mid.vek"});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(first_line(file("mid.vek")), "{ MID.VEK  "s + c.size + " }\r\n");
      r = run({"-f", "mid.vek", back});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(file(back), file(in));
    }
  }
}

// The width 21 is already a pattern size, but 13 rows lie between 11 and 21 and go up to 21, so
// the header says 2 X 2.
TEST_F(convert_program, an_image_between_pattern_sizes_comes_back_padded_with_clear_dots) {
  const Image img = test_image(21, 13);
  put("in.pbm", conv_pbm_write(img, 0));
  ASSERT_EQ(run({"in.pbm", "mid.vek"}).status, 0);
  EXPECT_EQ(first_line(file("mid.vek")), "{ MID.VEK  2 X 2 }\r\n");
  ASSERT_EQ(run({"mid.vek", "out.pbm"}).status, 0);
  Image padded;
  img_init(&padded, 21, 21);
  // Copies the 13 rows the picture had; rows 13 to 20 stay as img_init left them, which the
  // comparison takes to be clear.
  for (int y = 0; y < 13; y++)
    for (int x = 0; x < 21; x++) img_set(&padded, x, y, img_dot(img, x, y));
  EXPECT_EQ(file("out.pbm"), conv_pbm_write(padded, 0));
}

TEST_F(convert_program, dot_characters_apply_to_vek_files_read_and_written) {
  Image img;
  img_init(&img, 11, 1);
  img_set(&img, 1, 0, 1);
  put("in.pbm", conv_pbm_write(img, 0));
  // The "o" given here is written as "O", because dot characters are raised to upper case. The "-"
  // after --off is taken as its value, not as the start of an option.
  ASSERT_EQ(run({"--on", "o", "--off", "-", "in.pbm", "o.vek"}).status, 0);
  EXPECT_NE(file("o.vek").find("{000}  -O---------\r\n"), std::string::npos) << file("o.vek");
  RunResult r = run({"--on", "O", "--off", "-", "o.vek", "back.pbm", "--plain"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(file("back.pbm"), "P1\n11 1\n01000000000\n");
  r = run({"o.vek", "fail.pbm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "yarvo-convert: o.vek: illegal character \"-\" at row 0, column 0 (line 3)\n");
}

TEST_F(convert_program, c_header_compiles_as_c_and_cpp_and_holds_the_rows) {
  Image img;
  // Ten dots take two bytes a row, the leftmost dot in the highest bit. Dots 0 and 9 give 0x80
  // 0x40, and dots 1 to 9 give 0x7f 0xc0, the six spare bits being 0. These are the bytes check.c
  // wants.
  img_init(&img, 10, 2);
  for (int x : {0, 9}) img_set(&img, x, 0, 1);
  for (int x = 1; x < 10; x++) img_set(&img, x, 1, 1);
  put("icon.png", png_of(img));
  RunResult r = run({"icon.png", "My-Icon.h"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The exit status tells which check failed: 1 the constants, 2 the array's size, 3 a byte. The
  // hyphen of the file name has to become an underscore to make a C name.
  put("check.c",
      "#include \"My-Icon.h\"\n"
      "int main(void) {\n"
      "  static const unsigned char want[] = {0x80, 0x40, 0x7f, 0xc0};\n"
      "  unsigned i;\n"
      "  if (My_Icon_width != 10 || My_Icon_height != 2 || My_Icon_row_bytes != 2) return 1;\n"
      "  if (sizeof My_Icon != sizeof want) return 2;\n"
      "  for (i = 0; i < sizeof want; i++) if (My_Icon[i] != want[i]) return 3;\n"
      "  return 0;\n"
      "}\n");
  put("check.cpp", file("check.c"));
  for (const auto& [compiler, source] : {std::pair{YARVO_C_COMPILER, "check.c"}, std::pair{YARVO_CXX_COMPILER, "check.cpp"}}) {
    SCOPED_TRACE(source);
    // With -Werror a mere warning from the header fails the build, and && lets the command succeed
    // only when the program was built and also returned 0.
    const std::string build = "cd '" + dir_.string() + "' && '" + compiler + "' -Wall -Wextra -Werror -o check " +
                              source + " 2>&1 && ./check";
    EXPECT_EQ(std::system(build.c_str()), 0) << file("My-Icon.h");
  }
}

TEST_F(convert_program, refusals_name_the_file_and_write_nothing) {
  // One dot wider than the limit of 121. The data is complete, 3 rows of 16 bytes, so that the
  // size is the one thing to refuse.
  put("big.pbm", "P4 122 3\n" + std::string(48, '\0'));
  // 92 rows fit the usual limit of 101 but not the 91 that --pc98 allows.
  put("tall.png", png_of(test_image(121, 92)));
  put("bad.pbm", "P7\nWIDTH 3\n");
  // Four rows of 16 dots need 8 bytes, and 2 are there.
  put("short.pbm", "P4 16 4\n\xff\xff");
  put("bad.vek", "{ BAD.VEK  1 X 1 }\r\n      {01234567890}\r\n{000}  ...........\r\n\r\n{001}  ..*x.......\r\n");
  put("tab.vek", "*.\t*\n");
  put("odd.gif", "GIF89a");
  put("ok.pbm", conv_pbm_write(test_image(11, 11), 0));
  put("full.pbm", conv_pbm_write(test_image(121, 101), 0));
  // full.vek serves two cases: as an OUT that already exists, and as a pattern of 101 rows that is
  // too tall with --pc98.
  ASSERT_EQ(run({"full.pbm", "full.vek"}).status, 0);
  fs::create_directory(dir_ / "dir.png");
  fs::create_directory(dir_ / "dir.vek");
  // Taken once all the inputs are in place, full.vek and the two directories included, since each
  // case must leave exactly this list.
  const std::vector<std::string> inputs = listing();
  // Status 1 goes with a file that cannot be read, converted or written, status 2 with a command
  // line refused as such, whose message ends by pointing to --help. The kind of file is judged by
  // its ending before anything is opened: x.h does not exist, yet it is refused for its kind. Dot
  // characters are compared in upper case and against the defaults, so "x" with "X" clashes, and
  // so does --off "*" alone.
  const Refusal cases[] = {
      {"missing input", {"none.pbm", "out.vek"}, 1, "yarvo-convert: none.pbm: cannot open (No such file or directory)\n"},
      {"missing vek", {"none.vek", "out.pbm"}, 1, "yarvo-convert: none.vek: cannot open (No such file or directory)\n"},
      {"directory", {"dir.png", "out.pbm"}, 1, "yarvo-convert: dir.png: cannot open (it is a directory)\n"},
      {"vek directory", {"dir.vek", "out.pbm"}, 1, "yarvo-convert: dir.vek: cannot open (it is a directory)\n"},
      {"illegal character", {"bad.vek", "out.png"}, 1,
       "yarvo-convert: bad.vek: illegal character \"X\" at row 1, column 3 (line 5)\n"},
      {"blank after dots", {"tab.vek", "out.png"}, 1,
       "yarvo-convert: tab.vek: illegal character \" \" (a blank) at row 0, column 2 (line 1)\n"},
      {"bad header", {"bad.pbm", "out.vek"}, 1, "yarvo-convert: bad.pbm: bad image header: not a PBM image (P1 or P4)\n"},
      {"short data", {"short.pbm", "out.vek"}, 1, "yarvo-convert: short.pbm: pixel data ends early\n"},
      {"too wide", {"big.pbm", "out.vek"}, 1,
       "yarvo-convert: big.pbm: image of 122 x 3 dots is larger than the largest pattern, 121 x 101\n"},
      {"too tall for pc98", {"--pc98", "tall.png", "out.vek"}, 1,
       "yarvo-convert: tall.png: image of 121 x 92 dots is larger than the largest pattern, 121 x 91\n"},
      {"vek too tall for pc98", {"--pc98", "full.vek", "out.png"}, 1,
       "yarvo-convert: full.vek: image of 121 x 101 dots is larger than the largest pattern, 121 x 91\n"},
      {"existing out", {"ok.pbm", "full.vek"}, 1, "yarvo-convert: full.vek: already exists (-f replaces it)\n"},
      {"no directory", {"ok.pbm", "nodir/out.vek"}, 1,
       "yarvo-convert: nodir/out.vek: cannot create (No such file or directory)\n"},
      {"no files", {}, 2, "yarvo-convert: IN and OUT missing (yarvo-convert --help shows the usage)\n"},
      {"no out", {"ok.pbm"}, 2, "yarvo-convert: OUT missing (yarvo-convert --help shows the usage)\n"},
      {"three files", {"ok.pbm", "a.vek", "b.vek"}, 2,
       "yarvo-convert: more than two files given (yarvo-convert --help shows the usage)\n"},
      {"unknown option", {"-x", "ok.pbm", "out.vek"}, 2,
       "yarvo-convert: unknown option \"-x\" (yarvo-convert --help shows the usage)\n"},
      {"on missing", {"ok.pbm", "out.vek", "--on"}, 2,
       "yarvo-convert: --on needs a character (yarvo-convert --help shows the usage)\n"},
      {"on brace", {"--on", "{", "ok.pbm", "out.vek"}, 2,
       "yarvo-convert: --on cannot be a blank, a control character or \"{\" (yarvo-convert --help shows the usage)\n"},
      {"off control", {"--off", "\t", "ok.pbm", "out.vek"}, 2,
       "yarvo-convert: --off cannot be a blank, a control character or \"{\" (yarvo-convert --help shows the usage)\n"},
      {"off two characters", {"--off", "ab", "ok.pbm", "out.vek"}, 2,
       "yarvo-convert: --off takes one character (yarvo-convert --help shows the usage)\n"},
      {"same characters", {"--on", "x", "--off", "X", "ok.pbm", "out.vek"}, 2,
       "yarvo-convert: --on and --off give the same character (yarvo-convert --help shows the usage)\n"},
      {"same as default", {"--off", "*", "ok.pbm", "out.vek"}, 2,
       "yarvo-convert: --on and --off give the same character (yarvo-convert --help shows the usage)\n"},
      {"unknown output", {"ok.pbm", "out.gif"}, 2,
       "yarvo-convert: out.gif: cannot write this kind of file (OUT must end in .vek, .pbm, .xbm, .png or .h) "
       "(yarvo-convert --help shows the usage)\n"},
      {"header as input", {"x.h", "out.vek"}, 2,
       "yarvo-convert: x.h: cannot read this kind of file (IN must end in .vek, .pbm, .xbm or .png) "
       "(yarvo-convert --help shows the usage)\n"},
  };
  // The cases share one directory that is not reset between them, so a file left by one fails that
  // case and those after it.
  expect_refusals(cases, inputs);
}

TEST_F(convert_program, an_existing_out_is_replaced_only_with_f_and_keeps_its_permissions) {
  put("a.pbm", conv_pbm_write(test_image(11, 11), 0));
  put("b.pbm", conv_pbm_write(test_image(21, 21), 0));
  ASSERT_EQ(run({"a.pbm", "out.png"}).status, 0);
  const std::string first = file("out.png");
  // A mode other than the 0644 a new file gets under the common umask of 022, so that a
  // replacement which did not carry the old mode over would show.
  chmod((dir_ / "out.png").c_str(), 0640);
  // b.pbm holds another picture than a.pbm, so an OUT replaced without -f would be seen in its
  // bytes.
  EXPECT_EQ(run({"b.pbm", "out.png"}).status, 1);
  EXPECT_EQ(file("out.png"), first);
  ASSERT_EQ(run({"b.pbm", "out.png", "-f"}).status, 0);
  EXPECT_EQ(file("out.png"), png_of(test_image(21, 21)));
  struct stat st;
  ASSERT_EQ(stat((dir_ / "out.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(listing(), (std::vector<std::string>{"a.pbm", "b.pbm", "out.png"}));
}

TEST_F(convert_program, a_failed_write_leaves_the_old_file_and_no_temporary_file) {
  put("big.pbm", conv_pbm_write(test_image(121, 101), 1));
  put("old.vek", "{ OLD.VEK  0 X 0 }\r\n      {0}\r\n{000}  *\r\n");
  put("old.pbm", "P1 1 1 1\n");
  for (const char* out : {"old.vek", "old.pbm"}) {
    SCOPED_TRACE(out);
    const std::string before = file(out);
    // Either output passes the 4000 bytes allowed, as 121 x 101 dots at a character each are
    // 12221. --plain is needed for the PBM: packed, it would take about 16 x 101 = 1616 bytes, and
    // the write would succeed.
    RunResult r = run({"-f", "--plain", "big.pbm", out}, 4000);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "yarvo-convert: "s + out + ": cannot write (File too large)\n");
    EXPECT_EQ(file(out), before);
    // The old bytes alone do not prove a clean failure; a half-written temporary file would appear
    // in this list.
    EXPECT_EQ(listing(), (std::vector<std::string>{"big.pbm", "old.pbm", "old.vek"}));
  }
}

TEST_F(convert_program, help_and_version_go_to_standard_output) {
  RunResult r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 matches at the start or not at all, so the first line is fixed while the
  // list of options below it may change.
  EXPECT_EQ(r.out.rfind("Usage: yarvo-convert [options] IN OUT\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
  r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "yarvo-convert 1.0\n");
}

}  // namespace
