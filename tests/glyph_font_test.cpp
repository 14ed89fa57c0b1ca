// The font a pattern belongs to, as the title and the grid see it: the glyph's code points with
// their characters, and the font's cell, for patterns in and outside glyph directories.
#include "editor/document.h"
#include "file/glyph_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file/file_menu.h"
#include "support/files.h"

namespace {

// Names the pattern as Load leaves it, the font read again.
void name_pattern(const std::string& name) {
  doc.name = name;
  file_font_forget();
}

TEST(glyph_font, the_title_gives_each_code_point_and_its_printable_character) {
  const std::string dir = make_test_dir("glyph_font_title") + "/FONT";
  std::filesystem::create_directory(dir);
  write_file(dir + "/FONT.TXT",
             "format psf2\ncell 8 16\npsf-table yes\n"
             "glyph 0041 U+0041 U+0391 U+0041+U+0300\nglyph 0001 U+0001\nglyph 0020 U+0020 U+00A0\n"
             "glyph 1F600 U+1F600\nglyph E000 U+E000\nglyph FFFD U+FFFD U+FFFF\nglyph 0300 U+0041+U+0300\n");
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"0041.VEK", "U+0041 A U+0391 \xCE\x91"},    // a sequence stands for no one character
      {"0001.VEK", "U+0001"},                      // a control character
      {"0020.VEK", "U+0020 U+00A0"},               // blanks
      {"1F600.VEK", "U+1F600 \xF0\x9F\x98\x80"},   // four bytes of UTF-8
      {"E000.VEK", "U+E000"},                      // private use
      {"FFFD.VEK", "U+FFFD \xEF\xBF\xBD U+FFFF"},  // a noncharacter
      {"0300.VEK", ""},                            // sequences only
      {"0042.VEK", "U+0042 B"},                    // not in the facts: named by its code point
      {"G0007.VEK", ""},                           // a glyph without a code point
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write_file(dir + "/" + c.file, "{ X.VEK  1 X 2 }\n");
    name_pattern(dir + "/" + c.file);
    EXPECT_STREQ(file_font_glyph_text(), c.text);
  }
  const GridCell cell = file_font_cell();
  EXPECT_TRUE(cell == (GridCell{8, 16, -1})) << "a PSF font has no baseline";
  // The codes of a charset without a Unicode table are no characters.
  const std::string own = dir + "/../OWN";
  std::filesystem::create_directory(own);
  write_file(own + "/FONT.TXT", "format bdf\ncell 8 8\ncharset SunOLcursor-1 own-codes\nglyph 0041 C+0041\n");
  write_file(own + "/0041.VEK", "{ X.VEK  1 X 2 }\n");
  name_pattern(own + "/0041.VEK");
  EXPECT_STREQ(file_font_glyph_text(), "C+0041");
  name_pattern("");
}

TEST(glyph_font, a_pattern_outside_a_font_has_no_cell_and_no_glyph) {
  const std::string dir = make_test_dir("glyph_font_none");
  write_file(dir + "/0041.VEK", "{ X.VEK  1 X 2 }\n");
  std::filesystem::create_directory(dir + "/BYINDEX");
  write_file(dir + "/BYINDEX/FONT.TXT", "format psf1\ncell 8 8\npsf-table no\nglyph 0041\n");
  write_file(dir + "/BYINDEX/0041.VEK", "{ X.VEK  1 X 1 }\n");
  std::filesystem::create_directory(dir + "/BDF");
  write_file(dir + "/BDF/FONT.TXT", "format bdf\ncell 6 13\nbaseline 11\n");
  write_file(dir + "/BDF/0041.VEK", "{ X.VEK  1 X 2 }\n");
  const struct {
    const char* name;
    std::string file;
    GridCell cell;
    const char* text;
  } cases[] = {
      {"no facts file", dir + "/0041.VEK", GRID_NO_CELL, ""},
      {"no name at all", "", GRID_NO_CELL, ""},
      {"files by glyph index", dir + "/BYINDEX/0041.VEK", {8, 8, -1}, ""},
      {"a baseline", dir + "/BDF/0041.VEK", {6, 13, 11}, "U+0041 A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    name_pattern(c.file);
    EXPECT_TRUE(file_font_cell() == c.cell);
    EXPECT_STREQ(file_font_glyph_text(), c.text);
  }
  name_pattern("");
}

// Load's list in a glyph directory: each name's character where the program's own font has it,
// read for the directory typed, without losing the font of the pattern's own name.
TEST(glyph_font, the_load_list_gets_each_glyphs_character_the_screen_can_show) {
  const std::string dir = make_test_dir("glyph_font_list");
  std::filesystem::create_directory(dir + "/FONT");
  write_file(dir + "/FONT/FONT.TXT",
             "format bdf\ncell 6 12\nglyph 0041 U+0041 U+0391\nglyph 0001 U+0001\nglyph 0020 U+0020\n"
             "glyph 00E9 U+00E9\nglyph 007E U+007E\nglyph 0300 U+0041+U+0300\nglyph G0007\nglyph 007F U+007F\n");
  const struct {
    const char* file;
    char ch;
  } cases[] = {
      {"0041.VEK", 'A'},   // the first code point
      {"0001.VEK", 0},     // a control character
      {"0020.VEK", 0},     // a blank
      {"00E9.VEK", 0},     // beyond the program's font
      {"007E.VEK", '~'},   // its last printable character
      {"007F.VEK", 0},
      {"0300.VEK", 0},     // sequences only
      {"G0007.VEK", 0},    // no code point
      {"0042.VEK", 'B'},   // not in the facts: named by its code point
      {"NOTES.VEK", 0},    // no glyph's name
      {"ABSENT.VEK", 0},   // no file of the font
  };
  std::vector<const char*> names;
  std::string want;
  for (const auto& c : cases) {
    if (std::strcmp(c.file, "ABSENT.VEK") != 0) write_file(dir + "/FONT/" + c.file, "{ X.VEK  1 X 2 }\n");
    names.push_back(c.file);
    want += c.ch;
  }
  const int16_t count = static_cast<int16_t>(names.size());
  std::filesystem::create_directory(dir + "/OWN");
  write_file(dir + "/OWN/FONT.TXT", "format bdf\ncell 8 8\ncharset SunOLcursor-1 own-codes\nglyph 0041 C+0041\n");
  write_file(dir + "/OWN/0041.VEK", "{ X.VEK  1 X 2 }\n");
  std::filesystem::create_directory(dir + "/BLANKS");
  write_file(dir + "/BLANKS/FONT.TXT", "format bdf\ncell 8 8\nglyph 0020 U+0020\n");
  write_file(dir + "/BLANKS/0020.VEK", "{ X.VEK  1 X 2 }\n");
  write_file(dir + "/0041.VEK", "{ X.VEK  1 X 2 }\n");

  name_pattern(dir + "/FONT/0041.VEK");
  const struct {
    const char* dir;
    std::string chars;
  } dirs[] = {
      {"FONT/", want},
      {"font/", want},  // typed in any letter case
      {"OWN/", ""},     // a charset's own codes are no characters
      {"BLANKS/", ""},  // no glyph with a character: the names alone
      {"", ""},         // no font here
      {"NONE/", ""},    // no such directory
  };
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (const auto& d : dirs) {
    SCOPED_TRACE(d.dir);
    EXPECT_EQ(file_font_list_chars(d.dir, names.data(), count), d.chars);
    // The pattern's own font is the one the grid and the title show still.
    EXPECT_TRUE(file_font_cell() == (GridCell{6, 12, -1}));
    EXPECT_STREQ(file_font_glyph_text(), "U+0041 A U+0391 \xCE\x91");
  }
  std::filesystem::current_path(was);
  name_pattern("");
}

}  // namespace
