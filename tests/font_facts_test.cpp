// A glyph directory's facts file as the editor finds it: the facts read from FONT.TXT, a directory
// without one, and a FONT.TXT that is no facts file or cannot be read (a FIFO holds nothing up).
#include "pattern/font_facts.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace {

// The glyph lines are deliberately out of code order, 0042 before 0041, so a reader that sorted
// them would fail here.
TEST(font_facts, a_glyph_directory_gives_its_cell_baseline_and_glyphs_in_order) {
  const std::string dir = make_test_dir("facts_found");
  write_file(dir + "/FONT.TXT",
             "# a comment\nformat psf2\ncell 8 16\nbaseline 12\nname Lat15\n"
             "glyph 0042 U+0042\nglyph 0041 U+0041 U+0391 U+0041+U+0301\nglyph G0002\n");
  FontFacts facts;
  std::string error;
  // The directory is passed with a slash at its end here and without one in the next test; both
  // forms must lead to FONT.TXT.
  ASSERT_EQ(font_facts_find(dir + "/", &facts, &error), FACTS_READ) << error;
  EXPECT_EQ(facts.kind, FONT_PSF2);
  EXPECT_EQ(facts.width, 8);
  EXPECT_EQ(facts.height, 16);
  EXPECT_EQ(facts.ascent, 12);
  EXPECT_EQ(font_ascent(facts), 12);
  ASSERT_EQ(facts.glyphs.size(), 3u);
  EXPECT_EQ(facts.glyphs[0].file, "0042");
  EXPECT_EQ(facts.glyphs[1].file, "0041");
  // Single code points go to codes, and code points joined by a plus go to seqs as one entry. The
  // line for 0041 therefore gives two codes and one sequence of two.
  EXPECT_EQ(facts.glyphs[1].codes, (std::vector<uint32_t>{0x41, 0x391}));
  EXPECT_EQ(facts.glyphs[1].seqs, (std::vector<std::vector<uint32_t>>{{0x41, 0x301}}));
  // G0002 is named by its index and lists no code point.
  EXPECT_FALSE(facts.glyphs[2].has_code);
}

// The formats' own lines of the whole font are the converter's: the editor reads the general facts
// and the glyphs' lines beside them and passes them over unread, values only the converter would
// refuse among them.
TEST(font_facts, the_formats_own_lines_are_passed_over) {
  const std::string dir = make_test_dir("facts_formats");
  write_file(dir + "/FONT.TXT",
             "format bdf\ncell 5 8\nbdf-xoff 4294967295\nbdf-header CHARS 1\nproperty FONT_ASCENT 7\n"
             "glyph 0041 U+0041 width=6 bdf A|65|480 0|6 0\n");
  FontFacts facts;
  std::string error;
  ASSERT_EQ(font_facts_find(dir, &facts, &error), FACTS_READ) << error;
  EXPECT_EQ(facts.kind, FONT_BDF);
  EXPECT_EQ(facts.width, 5);
  EXPECT_EQ(facts.bdf_xoff, 0);
  EXPECT_TRUE(facts.bdf_properties.empty());
  ASSERT_EQ(facts.glyphs.size(), 1u);
  EXPECT_EQ(facts.glyphs[0].codes, std::vector<uint32_t>{0x41});
  EXPECT_EQ(facts.glyphs[0].width, 6);
  EXPECT_EQ(facts.glyphs[0].bdf_dwidth, "6 0");

  // A bad general fact is still refused.
  write_file(dir + "/FONT.TXT", "format bdf\ncell 5 8\nbdf-xoff 1\nglyph 0041 U+110000\n");
  EXPECT_EQ(font_facts_find(dir, &facts, &error), FACTS_BAD);
  EXPECT_EQ(error, "line 4: a bad code point \"U+110000\"");
}

TEST(font_facts, a_directory_without_facts_is_none_and_a_bad_one_says_why) {
  const std::string dir = make_test_dir("facts_none");
  FontFacts facts;
  std::string error;
  EXPECT_EQ(font_facts_find(dir, &facts, &error), FACTS_NONE);
  // A directory that does not exist counts as one without facts, not as an error.
  EXPECT_EQ(font_facts_find(dir + "/missing", &facts, &error), FACTS_NONE);

  write_file(dir + "/FONT.TXT", "These are my notes on fonts.\n");
  // A FONT.TXT that is there but does not parse gives FACTS_BAD and not FACTS_NONE, so a caller
  // can tell a broken font from a plain directory.
  EXPECT_EQ(font_facts_find(dir, &facts, &error), FACTS_BAD);
  EXPECT_EQ(error, "line 1: unknown fact \"These\"");

  const std::string fifo = make_test_dir("facts_fifo");
  // A plain open of a FIFO for reading waits until somebody writes to it, so a reader that did not
  // look at the file type first would hang this test instead of failing it. It gets a directory of
  // its own because the other one already holds a FONT.TXT.
  ASSERT_EQ(mkfifo((fifo + "/FONT.TXT").c_str(), 0600), 0);
  EXPECT_EQ(font_facts_find(fifo, &facts, &error), FACTS_BAD);
  EXPECT_EQ(error, "cannot open (not a regular file)");
}

}  // namespace

namespace {

TEST(font_facts, a_glyphs_width_is_its_own_else_its_dwidth_else_the_cells_and_is_set_in_its_line_alone) {
  const std::string text =
      "# kept\r\nformat bdf\r\ncell 8 16\r\nglyph 0041 U+0041 bdf A|65|500 0|8 0\r\n"
      "glyph 0042 U+0042 width=0\r\nglyph 0043 U+0043 bdf C|67||\r\nglyph 10000 U+10000\r\nglyph 1000 U+1000\r\n";
  FontFacts facts;
  std::string error;
  ASSERT_EQ(font_facts_read(text, &facts, &error), 1) << error;
  const int widths[] = {8, 0, 8, 8, 8};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(font_glyph_advance(facts, facts.glyphs[i]), widths[i]) << i;
  // A DWIDTH set loses the SWIDTH made for the old one; a width that is the cell's is not written.
  font_set_advance(facts, &facts.glyphs[0], 5);
  font_set_advance(facts, &facts.glyphs[1], 8);
  font_set_advance(facts, &facts.glyphs[2], 12);
  font_set_advance(facts, &facts.glyphs[4], 3);
  std::string edited = text;
  for (size_t i : {0, 1, 2, 4}) ASSERT_EQ(font_facts_replace_glyph(&edited, facts.glyphs[i], facts), 1);
  EXPECT_EQ(edited,
            "# kept\r\nformat bdf\r\ncell 8 16\r\nglyph 0041 U+0041 bdf A|65||5 0\r\n"
            "glyph 0042 U+0042 bdf |||\r\nglyph 0043 U+0043 width=12 bdf C|67||\r\nglyph 10000 U+10000\r\n"
            "glyph 1000 U+1000 width=3 bdf |||\r\n");
  FontFactsGlyph missing;
  missing.file = "0044";
  EXPECT_EQ(font_facts_replace_glyph(&edited, missing, facts), 0);
}

}  // namespace
