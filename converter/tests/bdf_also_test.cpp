// The yarvo-also lines of a BDF after another editor moved every COMMENT to the font's header:
// each finds its glyph again by the name it carries, and those that cannot are counted and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/output.h"
#include "converter/tests/convert_fixture.h"

namespace {

constexpr ImageLimits kVga = {121, 101};

// The BDF as such an editor saves it: every COMMENT line right after STARTFONT.
std::string comments_to_header(const std::string& bdf) {
  std::string head, rest;
  for (size_t at = 0; at < bdf.size();) {
    size_t end = bdf.find('\n', at);
    end = end == std::string::npos ? bdf.size() : end + 1;
    const std::string line = bdf.substr(at, end - at);
    (line.rfind("COMMENT", 0) == 0 ? head : rest) += line;
    at = end;
  }
  const size_t first = rest.find('\n') + 1;
  return rest.substr(0, first) + head + rest.substr(first);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(convert_bdf_also, every_console_font_comes_back_whole_after_its_comments_moved_to_the_header) {
  int fonts = 0, with_aliases = 0;
  for (const auto& e : fs::directory_iterator("/usr/share/consolefonts")) {
    if (e.path().string().find(".psf") == std::string::npos) continue;
    SCOPED_TRACE(e.path().filename().string());
    std::string psf, bdf, back;
    ConvError error;
    Font font, moved;
    ASSERT_TRUE(conv_read_file(e.path().c_str(), &psf, &error) && font_gunzip(&psf, CONV_INPUT_MAX, &error));
    ASSERT_EQ(font_psf_read(psf, kVga, &font, &error), 1) << error.what;
    ASSERT_EQ(font_bdf_write(font, &bdf, &error), 1) << error.what;
    const std::string edited = comments_to_header(bdf);
    with_aliases += edited != bdf;
    ASSERT_EQ(font_bdf_read(edited, kVga, &moved, &error), 1) << error.what;
    ASSERT_EQ(font_psf_write(moved, 0, &back, &error), 1) << error.what;
    EXPECT_EQ(back, psf);
    fonts++;
  }
  EXPECT_GE(fonts, 400) << "console-setup-linux (scripts/deps.sh test installs it)";
  EXPECT_GE(with_aliases, 300);
}

// Three glyphs with aliases: one named alone, two of one name told apart by their ENCODING, and
// one whose name is two words and whose ENCODING another glyph has too, so that its line can name
// nothing and stays in the glyph as it was.
const char kAliases[] =
    "STARTFONT 2.1\nFONT aliases\nSIZE 2 72 72\nFONTBOUNDINGBOX 2 2 0 0\nSTARTPROPERTIES 0\nENDPROPERTIES\nCHARS 5\n"
    "STARTCHAR A\nENCODING 65\nDWIDTH 2 0\nCOMMENT yarvo-also U+0391\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
    "STARTCHAR twin\nENCODING 66\nDWIDTH 2 0\nCOMMENT yarvo-also U+0392\nBBX 1 1 1 0\nBITMAP\n80\nENDCHAR\n"
    "STARTCHAR twin\nENCODING 67\nDWIDTH 2 0\nCOMMENT yarvo-also U+0421 U+0043+U+0327\nBBX 1 1 0 1\nBITMAP\n80\nENDCHAR\n"
    "STARTCHAR two words\nENCODING -1\nDWIDTH 2 0\nCOMMENT yarvo-also U+2400\nBBX 2 1 0 0\nBITMAP\nC0\nENDCHAR\n"
    "STARTCHAR other\nENCODING -1\nDWIDTH 2 0\nBBX 2 1 0 1\nBITMAP\nC0\nENDCHAR\nENDFONT\n";

TEST(convert_bdf_also, each_line_names_its_glyph_by_its_name_else_its_code) {
  Font font, back;
  std::string bdf;
  ConvError error;
  ASSERT_EQ(font_bdf_read(kAliases, kVga, &font, &error), 1) << error.what;
  ASSERT_EQ(font_bdf_write(font, &bdf, &error), 1) << error.what;
  for (const char* line : {"COMMENT yarvo-also glyph=A U+0391\n", "COMMENT yarvo-also code=66 U+0392\n",
                           "COMMENT yarvo-also code=67 U+0421 U+0043+U+0327\n", "COMMENT yarvo-also U+2400\n"})
    EXPECT_NE(bdf.find(line), std::string::npos) << line;
  // Named lines moved out of their glyphs find them; a line left in a glyph that was renamed
  // stays the glyph's.
  ASSERT_EQ(font_bdf_read(replaced(bdf, "STARTCHAR A\n", "STARTCHAR Alpha\n"), kVga, &back, &error), 1) << error.what;
  EXPECT_EQ(back.glyphs[0].codes, (std::vector<uint32_t>{0x41, 0x391}));
  ASSERT_EQ(font_bdf_read(comments_to_header(replaced(bdf, "COMMENT yarvo-also U+2400\n", "")), kVga, &back, &error), 1)
      << error.what;
  const std::vector<std::vector<uint32_t>> codes = {{0x41, 0x391}, {0x42, 0x392}, {0x43, 0x421}};
  for (size_t i = 0; i < codes.size(); i++) EXPECT_EQ(back.glyphs[i].codes, codes[i]) << i;
  EXPECT_EQ(back.glyphs[2].seqs, (std::vector<std::vector<uint32_t>>{{0x43, 0x327}}));
  EXPECT_EQ(back.bdf_header, font.bdf_header) << "no yarvo-also line stays in the header";
}

TEST_F(convert_program, aliases_that_find_no_glyph_are_counted_and_nothing_is_written) {
  Font font;
  std::string bdf;
  ConvError error;
  ASSERT_EQ(font_bdf_read(kAliases, kVga, &font, &error), 1) << error.what;
  ASSERT_EQ(font_bdf_write(font, &bdf, &error), 1) << error.what;
  // Renamed after its line was moved away; and lines without a name, as an older BDF has them.
  put("renamed.bdf", replaced(comments_to_header(replaced(bdf, "COMMENT yarvo-also U+2400\n", "")), "STARTCHAR A\n",
                              "STARTCHAR Alpha\n"));
  put("unnamed.bdf", comments_to_header(kAliases));
  const Refusal cases[] = {
      {"renamed", {"renamed.bdf", "out.psf"}, 1,
       "yarvo-convert: renamed.bdf: 1 alias of its COMMENT yarvo-also lines names no glyph of the font and would be "
       "lost\n"},
      {"unnamed", {"unnamed.bdf", "dir/"}, 1,
       "yarvo-convert: unnamed.bdf: 5 aliases of its COMMENT yarvo-also lines name no glyph of the font and would be "
       "lost\n"},
  };
  expect_refusals(cases, {"renamed.bdf", "unnamed.bdf"});
}

}  // namespace
