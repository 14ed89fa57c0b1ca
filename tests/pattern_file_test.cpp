/*
 * Checks that patterns are written as text and read back without loss, and that refused text
 * changes nothing in memory. The helpers work on the editor's global pattern: reset_pattern gives
 * a known start, write_pattern turns the current pattern into bytes, and read_pattern parses bytes
 * into a separate Pattern and installs it only when it was taken. The tests then look at the store
 * itself, often all of it, so that dots outside the pattern's size are noticed too. Tests of
 * single functions further down call the reader, the line cleaner and the name splitter directly,
 * without the global pattern.
 */
#include "pattern/pattern_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editor/cursor.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "dos/dos.h"
#include "support/files.h"

namespace {

using namespace std::literals;

// reset_pattern puts the defaults back, so a test that wants other characters sets them after that
// call.
PatternChars chars;  // what the tests read and write with

// Call this first in a test that uses the global pattern, which otherwise still holds what the
// test before it left. The store is allocated once and then reused. A size n stands for 10 * n + 1
// dots, so {2, 2} is 21 by 21.
void reset_pattern() {
  chars = PATTERN_CHARS_DEFAULT;
  if (!pat_dots()) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_state.size = {2, 2};
  pat_state.cursor_x = pat_state.cursor_y = 0;
  ed_limits_reset();
}



// Takes cells outside the pattern's size as well. Several tests set such dots to see whether
// writing skips them or reading replaces them.
void set_dot(int x, int y) { pat_put(x, y, 1); }

// The file's bytes for the current pattern with header_name in the header.
std::string write_pattern(const char* header_name) {
  // Static because a Pattern holds the whole store, which is large for the stack. pat_get fills it
  // anew on each call.
  static Pattern current;
  pat_get(&current);
  return file_pattern_text(header_name, current, chars);
}

// Reads the bytes as Load does: a pattern taken is installed with the cursor on (0, 0) and the
// whole pattern as its limits. 0 when taken, else the refused character.
int16_t read_pattern(std::string_view bytes) {
  static Pattern read;
  const FileReadResult r = file_read_pattern(bytes, pat_max_size, chars, &read);
  // Returning before pat_install is what keeps the pattern in memory untouched on a refusal. A
  // refused NUL would return 0 here and look like a taken input, so the test of NUL bytes calls
  // file_read_pattern itself.
  if (r.status != FILE_READ_OK) return r.ch;
  pat_install(read);
  ed_cursor_home();
  return 0;
}

// The store as rows of '*' and '.', the rows joined by '/', for the rows and columns given.
std::string store_rows(int rows, int width) {
  std::string s;
  for (int y = 0; y < rows; ++y) {
    if (y) s += '/';
    for (int x = 0; x < width; ++x) s += pat_dot(x, y) ? '*' : '.';
  }
  return s;
}

// Goes over the whole store, so a stray dot outside the rows a test compares still changes the
// count.
int set_dots_in_store() {
  int n = 0;
  for (int i = 0; i < PATTERN_BYTES; ++i) n += pat_dots()[i] != 0;
  return n;
}

TEST(pattern_file, writes_the_a_vek_example_byte_for_byte) {
  reset_pattern();
  pat_state.size = {1, 1};
  set_dot(0, 0);
  set_dot(10, 10);
  // Size 1 has the columns 0 to 10, so column 11 is the first one outside.
  set_dot(11, 0);  // outside the size: not written
  EXPECT_EQ(write_pattern("A.VEK"),
            "{ A.VEK  1 X 1 }\r\n"
            "      {01234567890}\r\n"
            "{000}  *..........\r\n"
            "{001}  ...........\r\n"
            "{002}  ...........\r\n"
            "{003}  ...........\r\n"
            "{004}  ...........\r\n"
            "{005}  ...........\r\n"
            "{006}  ...........\r\n"
            "{007}  ...........\r\n"
            "{008}  ...........\r\n"
            "{009}  ...........\r\n"
            "{010}  ..........*\r\n");
}

TEST(pattern_file, writes_the_configured_characters_and_a_one_dot_pattern) {
  reset_pattern();
  // Size 0 is the smallest pattern, 10 * 0 + 1 = 1 dot each way, so the ruler has a single digit.
  pat_state.size = {0, 0};
  chars = {'O', '-'};
  set_dot(0, 0);
  EXPECT_EQ(write_pattern("B:\\DIR\\X.VEK"),
            "{ B:\\DIR\\X.VEK  0 X 0 }\r\n      {0}\r\n{000}  O\r\n");
}

// A "}" in the name would close the header's comment, and the rest of the name would then be read
// as dots: the table of inputs below has such a header refused at its "B". The writer therefore
// puts "?" for "}", "{" and control characters, in the header only.
TEST(pattern_file, the_header_copy_of_a_name_never_ends_its_comment_or_its_line) {
  reset_pattern();
  pat_state.size = {1, 1};
  set_dot(3, 2);
  struct Case {
    std::string name;
    std::string header;
  } cases[] = {
      {"A}B.VEK", "A?B.VEK"},
      {"X}Y/{A}.VEK", "X?Y/?A?.VEK"},
      {"LINE\nBREAK\r.VEK", "LINE?BREAK?.VEK"},
      {"END\x1AHERE\x01\t\x7F.VEK", "END?HERE???.VEK"},
      // untouched: everything else, bytes above 7Fh and "?" included
      {"SUB\\DIR/~NAME!(1)?\xE9.VEK", "SUB\\DIR/~NAME!(1)?\xE9.VEK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = write_pattern(c.name.c_str());
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "{ " + c.header + "  1 X 1 }");
    // With the store empty, the dot found below can only have come from the bytes.
    pat_clear();
    EXPECT_EQ(read_pattern(bytes), 0) << "the file reads back";
    EXPECT_EQ(store_rows(3, 4), "..../..../...*");
    // Puts the dot back in case the read failed and left the store empty, so that the next name is
    // tried with the same pattern.
    set_dot(3, 2);
  }
}

// One input and what must come of it. The input is a string_view, so its length does not depend on
// a terminator.
struct ReadCase {
  const char* name;
  std::string_view input;
  uint8_t on, off;
  // Letters are reported in upper case and a tab as a blank, because the line is cleaned before
  // its characters are judged. Bytes of 80h and more are reported as positive values, E9h as 233.
  int16_t result;        // 0 taken, else the illegal character
  PatternSize size;      // after a taken input
  // Has to show every set dot of the result, in rows of equal length: its number of '*' is
  // compared with that of the whole store. Left empty for refused inputs, where it is not looked
  // at.
  const char* rows;      // the store's first rows ('*' set), '/' between rows
};

// The sizes follow from the widest row and the number of rows, taken up to the next 10 * n + 1.
// One dot or row gives 0, and 2 to 11 give 1: three rows of at most three dots are {1, 1}, one row
// of four dots is {1, 0}.
constexpr ReadCase read_cases[] = {
    {"empty file", ""sv, '*', '.', 0, {0, 0}, "."},
    {"header, ruler, blank and comment lines only",
     "{ A.VEK  1 X 1 }\r\n      {01234567890}\r\n\r\n   \t \r\n{ a remark }\r\n", '*', '.', 0, {0, 0}, "."},
    {"short rows padded with clear dots", "*.\n.**\n*\n", '*', '.', 0, {1, 1}, "*../.**/*.."},
    {"CR LF and bare LF alike", "{000}  *.*\r\n{001}  .*.\n", '*', '.', 0, {1, 1}, "*.*/.*."},
    {"a CR anywhere is dropped", "*\r*\r\n\r.*\n", '*', '.', 0, {1, 1}, "**/.*"},
    {"Ctrl+Z ends the input", "*.\n\x1A*X\n", '*', '.', 0, {1, 0}, "*./.."},
    {"Ctrl+Z inside a line", "**\x1AX\n", '*', '.', 0, {1, 0}, "**"},
    {"last line without a line end", "{000}  .\r\n{003}  ****", '*', '.', 0, {1, 1}, "..../****"},
    {"rows taken in line order, numbers ignored", "{009}  *.\n{001}  .*\n", '*', '.', 0, {1, 1},
     "*./.*"},
    {"letter case: small o is O", "oO.o\n", 'O', '.', 0, {1, 0}, "**.*"},
    {"leading blanks and tabs skipped", "  \t*.*\n", '*', '.', 0, {1, 0}, "*.*"},
    {"an open comment drops the rest of the line", "*.{ comment\n{only a comment\n", '*', '.', 0,
     {1, 0}, "*."},
    {"comments between dots", "*{x}.{y}*\n", '*', '.', 0, {1, 0}, "*.*"},
    {"equal characters read as set", "##\n", '#', '#', 0, {1, 0}, "**"},
    {"} as a setting", "}.}\n", '}', '.', 0, {1, 0}, "*.*"},
    {"a trailing blank is illegal", "*. \n", '*', '.', ' ', {0, 0}, ""},
    {"a tab after a dot is illegal as a blank", "*\t.\n", '*', '.', ' ', {0, 0}, ""},
    {"} outside a comment", "*}\n", '*', '.', '}', {0, 0}, ""},
    {"a digit outside braces", "000  *\n", '*', '.', '0', {0, 0}, ""},
    {"a name holding } ends the header early", "{ A}B.VEK  1 X 1 }\n*\n", '*', '.', 'B', {0, 0}, ""},
    {"illegal letters are upper-cased", "*x\n", '*', '.', 'X', {0, 0}, ""},
    {"a byte of 80h or more", "*\xE9\n", '*', '.', 0xE9, {0, 0}, ""},
    {"illegal in a later row", "**\n**\n*?*\n", '*', '.', '?', {0, 0}, ""},
};

TEST(pattern_file, reads_the_table_of_inputs) {
  for (const ReadCase& c : read_cases) {
    SCOPED_TRACE(c.name);
    reset_pattern();
    chars = {c.on, c.off};
    // Away from (0, 0), so that a cursor found there afterwards was really moved.
    pat_state.cursor_x = 3;
    pat_state.cursor_y = 4;
    EXPECT_EQ(read_pattern(c.input), c.result);
    // Only the refused character matters here. That a refusal leaves everything alone is tested
    // further down.
    if (c.result != 0) continue;
    EXPECT_EQ(pat_state.size.xsize, c.size.xsize);
    EXPECT_EQ(pat_state.size.ysize, c.size.ysize);
    EXPECT_EQ(pat_state.cursor_x, 0);
    EXPECT_EQ(pat_state.cursor_y, 0);
    EXPECT_EQ(ed_limits.xend, pat_width());
    EXPECT_EQ(ed_limits.yend, pat_height());
    std::string want = c.rows;
    int rows = 1 + static_cast<int>(std::count(want.begin(), want.end(), '/'));
    int width = static_cast<int>(want.find('/') == std::string::npos ? want.size() : want.find('/'));
    EXPECT_EQ(store_rows(rows, width), want);
    EXPECT_EQ(set_dots_in_store(), static_cast<int>(std::count(want.begin(), want.end(), '*')));
  }
}

TEST(pattern_file, cuts_long_rows_long_lines_and_long_files_at_the_largest_size) {
  // The most dots a row can keep, 121 for an xsize of 12. The inputs are built from it, so that
  // they reach just up to or past the cut.
  const int max_width = 10 * pat_max_size.xsize + 1;
  const int max_rows = 10 * pat_max_size.ysize + 1;
  struct Case {
    const char* name;
    std::string input;
    int16_t result;
    // Found below as the last row with a set dot, so the last row an input is expected to keep
    // must hold a '*'.
    int rows;       // rows stored
    int widest;     // dots in the widest row
  } cases[] = {
      {"130 dots: nine illegal ones after the 121st are not looked at",
       std::string(max_width, '*') + "XXXXXXXXX\n", 0, 1, max_width},
      {"a line of 300 dots is one row; what follows the 121st dot is not looked at",
       std::string(300, '*') + "\n" + std::string(max_width, '.') + std::string(200, 'X') + "\n*\n", 0, 3,
       max_width},
      {"a line of 1 MB is one row", std::string(1 << 20, '*') + "\n*\n", 0, 2, max_width},
      {"a comment of any length is a comment",
       "{ " + std::string(1000, 'x') + " }\n  {" + std::string(500, '*') + "}  *{" + std::string(300, '?') +
           "}*{\n*\n",
       0, 2, 2},
      {"a comment left open at a part's end ends with its line",
       std::string(250, ' ') + "*{" + std::string(600, 'x') + "\n*\n", 0, 2, 1},
      {"200 rows: the rest of the file is not read",
       [] { std::string s; for (int i = 0; i < 200; ++i) s += "**\n"; return s + "X\n"; }(), 0,
       max_rows, 2},
      {"a line of 100000 blanks", std::string(100000, ' ') + "\n*\n", 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_pattern();
    EXPECT_EQ(read_pattern(c.input), c.result);
    // Rounds up to the size that holds the dots: 121 gives 129 / 10 = 12, 2 gives 1, and 1 gives
    // 0.
    EXPECT_EQ(pat_state.size.xsize, (c.widest + 8) / 10);
    EXPECT_EQ(pat_state.size.ysize, (c.rows + 8) / 10);
    int stored_rows = 0;
    int widest = 0;
    // Covers every row of the store, not just those inside the size, so that a row or dot kept
    // beyond the cut would be counted.
    for (int y = 0; y < PATTERN_BYTES / PATTERN_STRIDE; ++y) {
      for (int x = 0; x < PATTERN_STRIDE; ++x) {
        if (pat_dot(x, y)) {
          stored_rows = y + 1;
          widest = std::max(widest, x + 1);
        }
      }
    }
    EXPECT_EQ(stored_rows, c.rows);
    EXPECT_EQ(widest, c.widest);
  }
}

TEST(pattern_file, an_illegal_character_leaves_the_pattern_in_memory_as_it_was) {
  // Three of the inputs have good dots before the bad character, the last one eight whole rows, so
  // a reader that stored rows as it went would be caught.
  const std::string_view inputs[] = {"*X\n"sv, "**\n**\n\x01\n"sv, "\x80"sv, "*\n*\n*\n*\n*\n*\n*\n*\n.x"sv};
  for (std::string_view input : inputs) {
    SCOPED_TRACE(std::string(input));
    reset_pattern();
    // Size, cursor and limits all differ from what reset_pattern sets and from what an installed
    // file would give, so even a partial change shows.
    pat_state.size = {3, 1};
    set_dot(5, 5);
    set_dot(127, 150);  // outside the size
    pat_state.cursor_x = 7;
    pat_state.cursor_y = 2;
    ed_limits_set(1, 1, 9, 5);
    std::vector<uint8_t> before(pat_dots(), pat_dots() + PATTERN_BYTES);
    // 0 would mean taken. None of these inputs is refused for a NUL, so the test for nonzero is
    // enough.
    EXPECT_NE(read_pattern(input), 0);
    EXPECT_EQ(std::memcmp(before.data(), pat_dots(), PATTERN_BYTES), 0);
    EXPECT_EQ(pat_state.size.xsize, 3);
    EXPECT_EQ(pat_state.size.ysize, 1);
    EXPECT_EQ(pat_state.cursor_x, 7);
    EXPECT_EQ(pat_state.cursor_y, 2);
    EXPECT_EQ(ed_limits.xmin, 1);
    EXPECT_EQ(ed_limits.ymin, 1);
    EXPECT_EQ(ed_limits.xend, 9);
    EXPECT_EQ(ed_limits.yend, 5);
  }
}

TEST(pattern_file, a_taken_input_replaces_the_whole_store) {
  reset_pattern();
  // Would survive if installing copied only the rows inside the new size.
  set_dot(100, 100);  // far outside the file's rows
  EXPECT_EQ(read_pattern("*\n"sv), 0);
  EXPECT_EQ(set_dots_in_store(), 1);
}

TEST(pattern_file, every_size_reads_back_as_written) {
  // Starts at 1, as the one-dot pattern of size 0 has its own test above.
  for (int16_t xs = 1; xs <= pat_max_size.xsize; ++xs) {
    for (int16_t ys = 1; ys <= pat_max_size.ysize; ++ys) {
      SCOPED_TRACE(std::to_string(xs) + " x " + std::to_string(ys));
      reset_pattern();
      pat_state.size = {xs, ys};
      const int w = pat_width(), h = pat_height();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Sets every fifth dot of a row and moves one column right with each row: 0, 5, 10 in
          // row 0, then 1, 6 in row 1. A row or column that slips by one therefore fails the
          // comparison.
          if ((x * 7 + y * 3) % 5 == 0) set_dot(x, y);
        }
      }
      set_dot(w - 1, h - 1);
      // A copy of the whole store, taken before it is cleared, to compare with what the file
      // brings back.
      std::vector<uint8_t> written(pat_dots(), pat_dots() + PATTERN_BYTES);
      const std::string bytes = write_pattern("R.VEK");

      pat_clear();
      pat_state.size = {2, 2};
      pat_state.cursor_x = 1;
      EXPECT_EQ(read_pattern(bytes), 0);
      EXPECT_EQ(pat_state.size.xsize, xs);
      EXPECT_EQ(pat_state.size.ysize, ys);
      EXPECT_EQ(pat_state.cursor_x, 0);
      EXPECT_EQ(std::memcmp(written.data(), pat_dots(), PATTERN_BYTES), 0);
    }
  }
}

// A NUL is a character like any other: refused in a row, where it stands, and taken in a comment.
TEST(pattern_file, a_nul_byte_is_an_illegal_character) {
  struct Case {
    const char* name;
    // The sv suffix or an explicit length keeps the bytes after a NUL. A plain C string would end
    // there.
    std::string_view input;
    // Row and column count from 0 and the line from 1. The column counts dots, not bytes: in the
    // last case the NUL is byte 8 of its line but stands at column 1, after one dot.
    int16_t row, column;
    int32_t line;
  } cases[] = {
      {"between dots", "**\0##\n"sv, 0, 2, 1},
      {"crash debris: only NULs", std::string_view("\0\0\0\0\0\0\0\0", 8), 0, 0, 1},
      {"in a later row", "{000}  *.\r\n{001}  .\0\r\n"sv, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static Pattern out;
    // Called directly because the status has to tell the refusal: the character reported is 0
    // itself.
    const FileReadResult r = file_read_pattern(c.input, pat_max_size, PATTERN_CHARS_DEFAULT, &out);
    EXPECT_EQ(r.status, FILE_READ_ILLEGAL);
    EXPECT_EQ(r.ch, 0);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.column, c.column);
    EXPECT_EQ(r.line, c.line);
  }
  static Pattern out;
  // The NUL goes with the comment around it, and the row after it is read as usual.
  EXPECT_EQ(file_read_pattern("{ N\0L }\n*.\n"sv, pat_max_size, PATTERN_CHARS_DEFAULT, &out).status, FILE_READ_OK);
  EXPECT_EQ(pat_dot_in(out, 0, 0), 1);
}

TEST(pattern_file, cleans_lines) {
  // Cleaning takes out comments, closed or not, drops CRs, stops at the first LF, turns tabs into
  // blanks and letters into upper case. Blanks stay: "{000}  *.*" keeps the two after its number.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"{000}  *.*\n", "  *.*"},
      {"ab\tc", "AB C"},
      {"x{open", "X"},
      {"{a}{b}c{d}\nlater", "C"},
      {"", ""},
      {"a\rb\r\n", "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(file_clean_line(c.in), c.out);
  }
}

// The last element of a name, as the editor's names and the converter's header names split them.
TEST(pattern_file, a_names_last_element_follows_its_last_directory_or_drive) {
  // The start is an index into the name, just past the last slash, backslash or colon. When the
  // name ends in one, as "DIR/" does, it equals the length, 4, and the last element is empty.
  struct {
    const char* name;
    size_t start;
  } cases[] = {
      {"A.VEK", 0},     {"SUB/A.VEK", 4}, {"SUB\\A.VEK", 4}, {"A:B.VEK", 2},
      {"A:\\X/Y.VEK", 5}, {"DIR/", 4},      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file_last_element(c.name), c.start);
  }
}

}  // namespace
