// The facts file as the converter reads and writes it: the formats' own lines with the general
// ones.
#include "converter/facts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every field is checked against what its font format takes, so that nothing from the facts file
// can overflow a number or write a line of its own into a font file; the line is named.
TEST(facts, fields_out_of_their_range_are_refused_naming_the_line) {
  const std::string head = "format bdf\ncell 5 8\n";
  // Many of the numbers lie just past a limit: 1114112 is one more than U+10FFFF, 256 one more
  // than a byte holds, 4294967296 one more than 32 bits hold, and 1000001 one over the width
  // limit.
  const struct {
    const char* name;
    std::string line;  // line 3, after the head
    // Compared as a whole, so a change in the reader's wording or line count shows up here.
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
      // Keywords of the BDF's structure, which would end its properties, a glyph or the font where
      // they stand, or start another.
      {"property ending the font", "property ENDFONT", "line 3: a keyword the BDF writer writes itself in a property line"},
      {"property starting a glyph", "property STARTCHAR B",
       "line 3: a keyword the BDF writer writes itself in a property line"},
      {"property of a glyph's bitmap", "property BITMAP", "line 3: a keyword the BDF writer writes itself in a property line"},
      {"property counting glyphs", "property CHARS 5", "line 3: a keyword the BDF writer writes itself in a property line"},
      {"property of a glyph's code", "property ENCODING 66",
       "line 3: a keyword the BDF writer writes itself in a property line"},
      {"property of a glyph's width", "property DWIDTH 8 0",
       "line 3: a keyword the BDF writer writes itself in a property line"},
      {"header line ending a glyph", "bdf-header ENDCHAR", "line 3: a keyword the BDF writer writes itself in a bdf-header line"},
      {"header line of a glyph's box", "bdf-header BBX 1 1 0 0",
       "line 3: a keyword the BDF writer writes itself in a bdf-header line"},
      {"a second STARTFONT", "bdf-header STARTFONT 2.1\nbdf-header STARTFONT 2.1",
       "line 4: a keyword the BDF writer writes itself in a bdf-header line"},
      {"a PSF's header values in a BDF's header", "bdf-header COMMENT yarvo-psf psf1 mode 0",
       "line 3: a line the BDF writer writes itself in a bdf-header line"},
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
    // New for each case, so that no cell or header line of an earlier case is still there to cause
    // a refusal.
    FontFacts facts;
    std::string error;
    // A refusal returns 0. EXPECT rather than ASSERT lets the message be compared too and the
    // remaining cases run.
    EXPECT_EQ(font_facts_read(head + c.line + "\n", &facts, &error, &conv_facts_format), 0);
    EXPECT_EQ(error, c.error);
  }
  // The widest of what each field takes is read, and written back as it was.
  const std::string widest = head +
                             "baseline 8\nbdf-xoff -1000000\nbdf-header STARTFONT 2.2\nbdf-header COMMENT\ttabs are blanks\n"
                             "bdf-header COMMENT yarvo-psfx\nbdf-header SWIDTH 500 0\nbdf-header METRICSSET 0\n"
                             "property FONT \"-x-\"\nproperty COMMENT ENDFONT\nproperty FONT_ASCENT 8\nglyph 10FFFF U+10FFFF bdf a|b|1114111|-1000000 1000000|1000000 0\n"
                             "glyph G0001 pad=0707070707070707 bdf ||-1 1000000||\n";
  // The accepted text sits on the limits or beside a refused case: the baseline equals the cell's
  // height, and yarvo-psfx differs from the refused yarvo-psf by one letter. A glyph's name may
  // itself hold bars, since the last three bars divide off ENCODING, SWIDTH and DWIDTH:
  // "a|b|1114111|..." is named "a|b", and "||-1 1000000||" is named "|" with both widths empty.
  // The -1 fits G0001, which has no code point.
  FontFacts facts;
  std::string error;
  // Without a successful read there is nothing to write back, so the test stops here and prints
  // the reader's error.
  ASSERT_EQ(font_facts_read(widest, &facts, &error, &conv_facts_format), 1) << error;
  // The writer puts its own comment line first, and the rest must match byte for byte. A line
  // added to the text above therefore has to stand where the writer would put it, spelled as the
  // writer spells it.
  EXPECT_EQ(font_facts_write(facts), "# The font these patterns come from; yarvo-convert reads it to put them together again.\n" + widest);
}

}  // namespace
