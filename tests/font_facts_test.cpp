// A glyph directory's facts file as the editor finds it: the facts read from FONT.TXT, a directory
// without one, and a FONT.TXT that is no facts file or cannot be read (a FIFO holds nothing up).
#include "pattern/font_facts.h"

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

// Every field is checked against what its font format takes, so that nothing from the facts file
// can overflow a number or write a line of its own into a font file; the line is named.
TEST(font_facts, fields_out_of_their_range_are_refused_naming_the_line) {
  const std::string head = "format bdf\ncell 5 8\n";
  const struct {
    const char* name;
    std::string line;  // line 3, after the head
    const char* error;
  } cases[] = {
      {"dwidth too large", "glyph 0041 U+0041 bdf A|65|500 0|9223372036854775807 0",
       "line 3: a bad bdf DWIDTH (two whole numbers within 1000000)"},
      {"dwidth of one number", "glyph 0041 bdf A|65||5", "line 3: a bad bdf DWIDTH (two whole numbers within 1000000)"},
      {"swidth not a number", "glyph 0041 bdf A|65|wide 0|", "line 3: a bad bdf SWIDTH (two whole numbers within 1000000)"},
      {"encoding beyond unicode", "glyph 0041 bdf A|1114112||",
       "line 3: a bad bdf ENCODING (one or two whole numbers, the first at most 1114111)"},
      {"carriage return in a header line", "bdf-header COMMENT x\rENDFONT",
       "line 3: a control character in a bdf-header line"},
      {"header line the writer writes", "bdf-header CHARS 1", "line 3: a keyword the BDF writer writes itself in a bdf-header line"},
      {"header line with a blank at its end", "bdf-header COMMENT x ",
       "line 3: an empty line or a blank at its start or end in a bdf-header line"},
      {"property ending the properties", "property ENDPROPERTIES",
       "line 3: a keyword the BDF writer writes itself in a property line"},
      {"form feed in a property", "property FOUNDRY \"a\fb\"", "line 3: a control character in a property line"},
      {"escape in the name", "name bold\x1b[1m", "line 3: a control character in a name line"},
      {"escape in a glyph's name", "glyph 0041 bdf A\x1b|65||", "line 3: a control character in a glyph line"},
      {"encoding of a code point not given", "glyph G0001 bdf A|65||",
       "line 3: a bdf ENCODING that does not agree with the glyph's code points"},
      {"encoding of another code point", "glyph 0041 U+0041 bdf A|66||",
       "line 3: a bdf ENCODING that does not agree with the glyph's code points"},
      {"encoding of no code point for one that has", "glyph 0041 U+0041 bdf A|-1 65||",
       "line 3: a bdf ENCODING that does not agree with the glyph's code points"},
      {"xoff beyond bdf", "bdf-xoff 4294967295", "line 3: a bad bdf-xoff (a whole number within 1000000)"},
      {"baseline below the cell", "baseline 9", "line 3: a bad baseline (0 to the cell's height)"},
      {"a second cell", "cell 5 2", "line 3: a second cell"},
      {"psf mode beyond a byte", "psf-mode 256", "line 3: a bad psf-mode (0 to 255)"},
      {"a NUL ending a number early", std::string("cell 8\0 16", 10), "line 3: a control character in a cell line"},
      {"psf flags beyond 32 bits", "psf-flags 4294967296", "line 3: a bad psf-flags (0 to 4294967295)"},
      {"a file not named as the directory names it", "glyph 41 U+0041",
       "line 3: a glyph's file \"41\" named by no code point (as 0041 is) or index (G0041)"},
      {"a file outside the directory", "glyph ../../etc/passwd U+0041",
       "line 3: a glyph's file \"../../etc/passwd\" named by no code point (as 0041 is) or index (G0041)"},
      {"pad of a wrong length", "glyph 0041 pad=0707", "line 3: a bad pad= (one byte a row, for a cell whose width is no multiple of 8)"},
      {"width beyond a BDF's numbers", "glyph 0041 width=1000001", "line 3: a bad width= (0 to 1000000)"},
      {"width below 0", "glyph 0041 width=-1", "line 3: a bad width= (0 to 1000000)"},
      {"pad inside the cell", "glyph 0041 pad=0000000000000008", "line 3: a bad pad= (a bit inside the cell)"},
      {"code point beyond unicode", "glyph 0041 U+110000", "line 3: a bad code point \"U+110000\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontFacts facts;
    std::string error;
    EXPECT_EQ(font_facts_read(head + c.line + "\n", &facts, &error), 0);
    EXPECT_EQ(error, c.error);
  }
  // The widest of what each field takes is read, and written back as it was.
  const std::string widest = head +
                             "baseline 8\nbdf-xoff -1000000\nbdf-header COMMENT\ttabs are blanks\n"
                             "property FONT_ASCENT 8\nglyph 10FFFF U+10FFFF bdf a|b|1114111|-1000000 1000000|1000000 0\n"
                             "glyph G0001 pad=0707070707070707 bdf ||-1 1000000||\n";
  FontFacts facts;
  std::string error;
  ASSERT_EQ(font_facts_read(widest, &facts, &error), 1) << error;
  EXPECT_EQ(font_facts_write(facts), "# The font these patterns come from; yarvo-convert reads it to put them together again.\n" + widest);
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
