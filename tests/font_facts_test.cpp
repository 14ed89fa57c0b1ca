// A glyph directory's facts file as the editor finds it: the facts read from FONT.TXT, a directory
// without one, and a FONT.TXT that is no facts file or cannot be read (a FIFO holds nothing up).
#include "file/font_facts.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace {

TEST(font_facts, a_glyph_directory_gives_its_cell_baseline_and_glyphs_in_order) {
  const std::string dir = make_test_dir("facts_found");
  write_file(dir + "/FONT.TXT",
             "# a comment\nformat psf2\ncell 8 16\nbaseline 12\nname Lat15\n"
             "glyph 0042 U+0042\nglyph 0041 U+0041 U+0391 U+0041+U+0301\nglyph G0002\n");
  FontFacts facts;
  std::string error;
  ASSERT_EQ(font_facts_find(dir + "/", &facts, &error), FACTS_READ) << error;
  EXPECT_EQ(facts.kind, FONT_PSF2);
  EXPECT_EQ(facts.width, 8);
  EXPECT_EQ(facts.height, 16);
  EXPECT_EQ(facts.ascent, 12);
  EXPECT_EQ(font_ascent(facts), 12);
  ASSERT_EQ(facts.glyphs.size(), 3u);
  EXPECT_EQ(facts.glyphs[0].file, "0042");
  EXPECT_EQ(facts.glyphs[1].file, "0041");
  EXPECT_EQ(facts.glyphs[1].codes, (std::vector<uint32_t>{0x41, 0x391}));
  EXPECT_EQ(facts.glyphs[1].seqs, (std::vector<std::vector<uint32_t>>{{0x41, 0x301}}));
  EXPECT_FALSE(facts.glyphs[2].has_code);
}

TEST(font_facts, a_directory_without_facts_is_none_and_a_bad_one_says_why) {
  const std::string dir = make_test_dir("facts_none");
  FontFacts facts;
  std::string error;
  EXPECT_EQ(font_facts_find(dir, &facts, &error), FACTS_NONE);
  EXPECT_EQ(font_facts_find(dir + "/missing", &facts, &error), FACTS_NONE);

  write_file(dir + "/FONT.TXT", "These are my notes on fonts.\n");
  EXPECT_EQ(font_facts_find(dir, &facts, &error), FACTS_BAD);
  EXPECT_EQ(error, "line 1: unknown fact \"These\"");

  const std::string fifo = make_test_dir("facts_fifo");
  ASSERT_EQ(mkfifo((fifo + "/FONT.TXT").c_str(), 0600), 0);
  EXPECT_EQ(font_facts_find(fifo, &facts, &error), FACTS_BAD);
  EXPECT_EQ(error, "cannot open (not a regular file)");
}

}  // namespace
