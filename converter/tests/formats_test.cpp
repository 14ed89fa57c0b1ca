// The format modules called directly: readers on tiny literal files, writers read back.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>

#include "converter/formats.h"
#include "converter/tests/test_image.h"

namespace {

using namespace std::literals;

// Checks bitmap readers and writers for PBM, XBM, PNG and C headers by calling them in memory,
// with no files and no converter process. A reader gets the bytes, a size limit, an image to fill
// and an error to fill, and returns 1 on success or 0 on refusal. Expected images are spelled as
// rows of '#' and '.' joined by '/', so a failure shows the picture. Refusals are driven from a
// table, accepted input from literal bytes, and writers both by exact output and by reading it
// back. The last test covers the names derived from output paths.
constexpr ImageLimits kVga = {121, 101};
// Same width as kVga but ten rows fewer, so an image 92 dots high fits one limit and not the
// other.
constexpr ImageLimits kPc98 = {121, 91};

// An image from rows of '#' (set) and '.' (clear).
Image image_of(std::initializer_list<const char*> rows) {
  Image img;
  // The first row alone gives the width, so the list must not be empty and the rows must be
  // equally long.
  img_init(&img, static_cast<int>(std::strlen(*rows.begin())), static_cast<int>(rows.size()));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; x++) img_set(&img, x, y, row[x] == '#');
    y++;
  }
  return img;
}

// An 8-bit RGBA PNG made by libpng's own writer, for the reader's colour handling.
std::string rgba_png(int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image;
  // libpng wants the control structure zeroed before its version and size are set; leftover bytes
  // in its opaque pointer would make the call fail.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed. The second call writes the bytes and
  // updates size, to which the string is then trimmed. A row stride of 0 means tightly packed
  // rows, so rgba must hold width * height * 4 bytes.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

using Reader = int (*)(const std::string&, const ImageLimits&, Image*, ConvError*);

struct BadInput {
  const char* name;
  Reader reader;
  std::string data;
  ImageLimits limits;
  // Only the start of the message is compared, so a row may leave out a tail that depends on the
  // library.
  const char* error;
};

TEST(convert_formats, readers_refuse_bad_input_with_a_reason) {
  // One dot wider than the 121 allowed; its first 40 bytes also serve as the truncated file.
  const std::string png = [] {
    std::string p;
    conv_png_write(test_image(122, 3), &p);
    return p;
  }();
  const std::string tall_png = [] {
    std::string p;
    conv_png_write(test_image(5, 92), &p);
    return p;
  }();
  // The oversized PBM and XBM rows carry no pixel data, so the size has to be refused before
  // pixels are read. "raw short" is 9 dots wide, two bytes a row, so two rows need 4 bytes and get
  // 3. In "plain bad digit" the row and column count from 0. The cut PNG keeps its signature (8
  // bytes), its IHDR chunk (25) and 7 bytes of the next chunk.
  const BadInput cases[] = {
      {"empty pbm", conv_pbm_read, "", kVga, "bad image header: not a PBM image (P1 or P4)"},
      {"pgm", conv_pbm_read, "P2 1 1 255 0", kVga, "bad image header: not a PBM image (P1 or P4)"},
      {"P10", conv_pbm_read, "P10 1 1 0", kVga, "bad image header: not a PBM image (P1 or P4)"},
      {"no size", conv_pbm_read, "P1\n# only a comment\n", kVga, "bad image header: width and height missing"},
      {"no height", conv_pbm_read, "P4 3", kVga, "bad image header: width and height missing"},
      {"zero width", conv_pbm_read, "P1 0 3\n", kVga, "bad image header: width or height is 0"},
      {"too wide", conv_pbm_read, "P4 122 1\n", kVga,
       "image of 122 x 1 dots is larger than the largest pattern, 121 x 101"},
      {"too tall", conv_pbm_read, "P1 1 102\n", kVga,
       "image of 1 x 102 dots is larger than the largest pattern, 121 x 101"},
      {"too tall pc98", conv_pbm_read, "P1 1 92\n", kPc98,
       "image of 1 x 92 dots is larger than the largest pattern, 121 x 91"},
      {"huge numbers", conv_pbm_read, "P4 99999999999999999999 1\n", kVga,
       "image of 1000000 x 1 dots is larger than the largest pattern, 121 x 101"},
      {"raw, no byte after height", conv_pbm_read, "P4 8 1", kVga, "bad image header: no white space after the height"},
      {"raw short", conv_pbm_read, "P4 9 2\n\xff\x80\xff", kVga, "pixel data ends early"},
      {"plain short", conv_pbm_read, "P1 2 2\n0 1\n1", kVga, "pixel data ends early"},
      {"plain bad digit", conv_pbm_read, "P1 2 2\n0 1\n1 2", kVga, "bad pixel data at row 1, column 1"},
      {"xbm no size", conv_xbm_read, "static char x_bits[] = { 0x00 };", kVga, "bad image header: no XBM width and height"},
      {"xbm no brace", conv_xbm_read, "#define a_width 1\n#define a_height 1\n", kVga,
       "bad image header: no \"{\" before the values"},
      {"xbm short values", conv_xbm_read,
       "#define a_width 16\n#define a_height 1\nstatic unsigned short a_bits[] = { 0x0001 };", kVga,
       "bad image header: bitmaps of 16-bit values are not read"},
      {"xbm too large", conv_xbm_read, "#define a_width 8\n#define a_height 200\nstatic char a_bits[] = {", kVga,
       "image of 8 x 200 dots is larger than the largest pattern, 121 x 101"},
      {"xbm ends early", conv_xbm_read, "#define a_width 9\n#define a_height 1\nstatic char a_bits[] = { 0x01 };", kVga,
       "pixel data ends early"},
      {"xbm value over a byte", conv_xbm_read, "#define a_width 8\n#define a_height 1\nstatic char a_bits[] = { 0x100 };",
       kVga, "bad pixel data: a value that is not a byte"},
      {"not a png", conv_png_read, "GIF89a", kVga, "bad image header: "},
      {"png too wide", conv_png_read, png, kVga, "image of 122 x 3 dots is larger than the largest pattern, 121 x 101"},
      {"png too tall pc98", conv_png_read, tall_png, kPc98,
       "image of 5 x 92 dots is larger than the largest pattern, 121 x 91"},
      {"png cut short", conv_png_read, png.substr(0, 40), kVga, "bad image "},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    Image img;
    ConvError error;
    EXPECT_EQ(c.reader(c.data, c.limits, &img, &error), 0);
    EXPECT_EQ(error.what.substr(0, std::strlen(c.error)), c.error) << error;
    // A reason has to stay on one line, even where part of its text is not fixed by the table.
    EXPECT_EQ(error.what.find('\n'), std::string::npos);
  }
}

TEST(convert_formats, pbm_reader_takes_comments_packed_digits_and_padding) {
  Image img;
  ConvError error;
  // Comments may stand between the header's fields and after a number, and the digits need no
  // space between them.
  ASSERT_EQ(conv_pbm_read("P1\n# made by hand\n3 # width\n2\n101\n010", kVga, &img, &error), 1) << error;
  EXPECT_EQ(rows_of(img), "#.#/.#.");
  // Raw rows of 9 dots take two bytes each; the 7 padding bits are not dots.
  ASSERT_EQ(conv_pbm_read("P4\n9 2\n\x80\xff\x7f\x80 trailing"s, kVga, &img, &error), 1) << error;
  EXPECT_EQ(rows_of(img), "#.......#/.########");
}

TEST(convert_formats, xbm_reader_takes_the_least_significant_bit_leftmost) {
  const std::string xbm =
      "/* a comment */\n#define icon_width 10\n#define icon_height 2\n#define icon_x_hot 1\n"
      "static unsigned char icon_bits[] = {\n   0x01, 0x02, // row 0\n   0xfe, 0x01, };\n";
  Image img;
  ConvError error;
  // Bit 0 of a byte is its leftmost dot: 0x01, 0x02 set columns 0 and 9, and 0xfe, 0x01 set
  // columns 1 to 8. The hot spot, the comments and the comma after the last value must not disturb
  // the parse.
  ASSERT_EQ(conv_xbm_read(xbm, kVga, &img, &error), 1) << error;
  EXPECT_EQ(rows_of(img), "#........#/.########.");
}

TEST(convert_formats, png_reader_sets_dots_darker_than_half_and_takes_transparency_as_white) {
  // Black, grey 127, grey 128, white, transparent black, black at half opacity (light grey on white).
  const std::vector<uint8_t> rgba = {0, 0, 0, 255, 127, 127, 127, 255, 128, 128, 128, 255,
                                     255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 128};
  Image img;
  ConvError error;
  // The last pixel tells how blending is done: mixing the stored values would give 127, a dot like
  // the second pixel, while mixing in linear light gives about 187, which stays clear.
  ASSERT_EQ(conv_png_read(rgba_png(6, 1, rgba), kVga, &img, &error), 1) << error;
  EXPECT_EQ(rows_of(img), "##....");
  // 16-bit grey without gamma information, rows (0, 65535) and (32767, 32768): half lies where
  // it lies at 8 bits.
  const std::string grey16 =
      "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x02\x10\x00\x00\x00\x00\x07\x4d"
      "\x8e\xbb\x00\x00\x00\x12IDAT\x78\x9c\x63\x60\x60\xf8\xff\x9f\xa1\xfe\x7f\x03\x03\x00\x12\xf6\x03"
      "\xfd\xb0\x8e\x0a\xf7\x00\x00\x00\x00IEND\xae\x42\x60\x82"s;
  // Read as linear light, 32767 would come out near 188 of 255 and be clear; the expected dot
  // shows that the samples are taken on the same scale as 8-bit ones.
  ASSERT_EQ(conv_png_read(grey16, kVga, &img, &error), 1) << error;
  EXPECT_EQ(rows_of(img), "#./#.");
}

TEST(convert_formats, writers_read_back_the_same_image_at_every_size) {
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {8, 1}, {9, 3}, {11, 11}, {21, 13}, {121, 101}};
  // The widths fall on and around byte boundaries, and the last size is exactly the kVga limit,
  // which must still be accepted. At 121 dots the plain PBM also breaks its rows, so the reader
  // has to join them again.
  for (auto size : sizes) {
    const Image img = test_image(size.width, size.height);
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    Image back;
    ConvError error;
    ASSERT_EQ(conv_pbm_read(conv_pbm_write(img, 0), kVga, &back, &error), 1) << error;
    EXPECT_EQ(rows_of(back), rows_of(img));
    ASSERT_EQ(conv_pbm_read(conv_pbm_write(img, 1), kVga, &back, &error), 1) << error;
    EXPECT_EQ(rows_of(back), rows_of(img));
    ASSERT_EQ(conv_xbm_read(conv_xbm_write(img, "glyph"), kVga, &back, &error), 1) << error;
    EXPECT_EQ(rows_of(back), rows_of(img));
    std::string png;
    ASSERT_EQ(conv_png_write(img, &png), 1);
    ASSERT_EQ(conv_png_read(png, kVga, &back, &error), 1) << error;
    EXPECT_EQ(rows_of(back), rows_of(img));
  }
}

TEST(convert_formats, writers_give_the_documented_bytes) {
  const Image img = image_of({"#........#", ".#########"});
  // Raw PBM puts the leftmost dot in the top bit: column 9 is the second bit of byte two, 0x40.
  // XBM below mirrors each byte, giving 0x02, while the C header keeps the PBM order.
  EXPECT_EQ(conv_pbm_write(img, 0), "P4\n10 2\n\x80\x40\x7f\xc0"s);
  EXPECT_EQ(conv_pbm_write(img, 1), "P1\n10 2\n1000000001\n0111111111\n");
  EXPECT_EQ(conv_xbm_write(img, "icon"),
            "#define icon_width 10\n#define icon_height 2\nstatic unsigned char icon_bits[] = {\n"
            "   0x01, 0x02, 0xfe, 0x03 };\n");
  const std::string header = conv_cheader_write(img, "icon");
  EXPECT_NE(header.find("enum { icon_width = 10, icon_height = 2, icon_row_bytes = 2 };\n"), std::string::npos)
      << header;
  EXPECT_NE(header.find("static const unsigned char icon[] = {\n    0x80, 0x40,\n    0x7f, 0xc0,\n};\n"),
            std::string::npos)
      << header;
  // Plain rows are broken after 70 digits.
  const std::string wide = conv_pbm_write(test_image(71, 1), 1);
  // The header is 8 bytes, then come 70 digits, a newline, the 71st digit and a newline: 81 in
  // all, with the break at index 78.
  EXPECT_EQ(wide.size(), "P1\n71 1\n"s.size() + 70 + 1 + 1 + 1);
  EXPECT_EQ(wide[8 + 70], '\n');
}

TEST(convert_formats, names_and_formats_come_from_the_path) {
  const struct {
    const char* path;
    const char* identifier;
    const char* format;  // the extension of its row in the table, "" for none
  } cases[] = {
      {"glyph.h", "glyph", "h"},       {"out/Font-8x8.H", "Font_8x8", "h"},
      {"dir.d/9lives.xbm", "_9lives", "xbm"}, {"int.h", "int_", "h"},
      {"a.b.PBM", "a_b", "pbm"},        {"A.Vek", "A", "vek"},
      {"x.png", "x", "png"},            {"noext", "noext", ""},
      {"x.gif", "x", ""},               {"dir.vek/x", "x", ""},
      // Names taken by the compiler or the headers a font's header includes get a "_" after
      // them; names only like them are kept.
      {"_Bool.h", "_Bool_", "h"},       {"uint8_t.h", "uint8_t_", "h"},
      {"UINT8_MAX.h", "UINT8_MAX_", "h"}, {"__STDC__.h", "__STDC___", "h"},
      {"main.h", "main_", "h"},         {"INT_FAST16_MIN.h", "INT_FAST16_MIN_", "h"},
      {"uint_least64_t.h", "uint_least64_t_", "h"}, {"INTMAX_C.h", "INTMAX_C_", "h"},
      {"SCNxPTR.h", "SCNxPTR_", "h"},   {"strlen_PF.h", "strlen_PF_", "h"},
      {"linux.h", "linux_", "h"},       {"_bool.h", "_bool", "h"},
      {"uint8.h", "uint8", "h"},        {"UINT8_MIN.h", "UINT8_MIN", "h"},
      {"mainly.h", "mainly", "h"},      {"INT_LEAST8_C.h", "INT_LEAST8_C", "h"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.path);
    // The directory and the last extension are dropped, other characters that an identifier cannot
    // hold become "_", and a leading digit gets "_" before it.
    EXPECT_EQ(conv_identifier(c.path), c.identifier);
    const ConvFormat* format = conv_format_of(c.path);
    // An unknown or absent extension gives a null format, compared here as "". The match ignores
    // case, and a dot in a directory name does not count.
    EXPECT_STREQ(format ? format->extension : "", c.format);
  }
  EXPECT_EQ(conv_vek_header_name("fonts/a.vek"), "FONTS/A.VEK");
  // A short path is kept whole in capitals, but this one, 85 characters long, is reduced to its
  // last component.
  const std::string deep = "/tmp/" + std::string(70, 'd') + "/glyph.vek";
  EXPECT_EQ(conv_vek_header_name(deep.c_str()), "GLYPH.VEK");
  // A long name is cut where the editor's names are: at a drive's colon too.
  EXPECT_EQ(conv_vek_header_name((deep + "\\a:b.vek").c_str()), "B.VEK");
}

}  // namespace
