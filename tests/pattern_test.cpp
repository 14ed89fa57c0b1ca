// The pattern as a model: its operations change only dots and say which cells they changed; the
// reader fills only the pattern it is given and says where an illegal character stands.
#include "editor/pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pattern/pattern_file.h"
#include "dos/dos.h"

namespace {

// Allocates the store only when there is none yet, then clears it, so dots left by an earlier test
// never leak into the next. A failed ASSERT_EQ here returns from this helper only; the calling
// test still goes on.
void start(PatternSize size) {
  if (!pat_dots()) {
    ASSERT_EQ(pat_alloc(), 1);
  }
  pat_clear();
  pat_state.size = size;
}

// Rows of the store as '1' and '0', from (x, y), joined by '/'.
std::string rows_at(int x, int y, int w, int h) {
  std::string s;
  for (int r = 0; r < h; ++r) {
    if (r) s += '/';
    for (int c = 0; c < w; ++c) s += pat_dot(static_cast<int16_t>(x + c), static_cast<int16_t>(y + r)) ? '1' : '0';
  }
  return s;
}

// Writes the '0' characters as well as the '1' characters, so a row put over old dots replaces
// them.
void put_row(int x, int y, const char* bits) {
  for (int i = 0; bits[i]; ++i) pat_put(static_cast<int16_t>(x + i), static_cast<int16_t>(y), bits[i] == '1');
}

bool same(const Rect& a, const Rect& b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }

TEST(pattern, put_and_fill_change_only_their_cells_and_say_so) {
  start({2, 2});
  EXPECT_TRUE(same(pat_put(3, 4, 1), {3, 4, 3, 4}));
  EXPECT_EQ(pat_dot(3, 4), 1);
  EXPECT_TRUE(same(pat_fill({1, 1, 3, 2}, 1), {1, 1, 3, 2}));
  EXPECT_EQ(rows_at(0, 0, 5, 5), "00000/01110/01110/00000/00010");
  // Column 2 is cleared from row 1 down to row 4. The dot at (3, 4) lies one column beside it and
  // has to stay.
  EXPECT_TRUE(same(pat_fill({2, 1, 2, 4}, 0), {2, 1, 2, 4}));
  EXPECT_EQ(rows_at(0, 0, 5, 5), "00000/01010/01010/00000/00010");
}

// The reported rectangle covers every cell written, not only those that differ. The copy puts 110
// over 111 in row 0, so cell (5, 0) goes out, yet all of (3, 0) to (5, 1) is reported. The move
// reports source and target together: (0, 0)-(2, 1) and (1, 1)-(3, 2) give (0, 0)-(3, 2). Cells
// (1, 1) and (2, 1) belong to both and must end with the moved dots, not cleared.
TEST(pattern, transfer_by_mode_with_the_cells_it_changed) {
  struct Case {
    const char* name;
    PlaceMode mode;
    int16_t ox, oy;
    const char* after;  // the 6 x 3 cells from (0, 0)
    Rect changed;
  } cases[] = {
      {"copy: the target only, overwritten whole", PLACE_COPY, 3, 0, "110110/100100/000000", {3, 0, 5, 1}},
      {"move onto itself shifted by one: the uncovered source cleared", PLACE_MOVE, 1, 1,
       "000111/011000/010000", {0, 0, 3, 2}},
      {"H mirror in place", PLACE_H_MIRROR, 0, 0, "011111/001100/000000", {0, 0, 2, 1}},
      {"V mirror in place", PLACE_V_MIRROR, 0, 0, "100111/110100/000000", {0, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start({2, 2});
    put_row(0, 0, "110111");  // the range is the 3 x 2 block at (0, 0); (3..5, 0) set beside it
    put_row(0, 1, "100100");
    EXPECT_TRUE(same(pat_transfer({0, 0, 2, 1}, c.mode, c.ox, c.oy), c.changed));
    EXPECT_EQ(rows_at(0, 0, 6, 3), c.after);
  }
}

TEST(pattern, get_and_install_carry_dots_and_size_with_the_whole_store) {
  start({3, 1});
  pat_put(127, 150, 1);  // outside the size, kept all the same
  static Pattern p;
  pat_get(&p);
  EXPECT_EQ(p.size.xsize, 3);
  EXPECT_EQ(pat_dot_in(p, 127, 150), 1);
  // Wipes the dot and changes the size, so the checks below can pass only if pat_install brings
  // both back.
  start({2, 2});
  pat_install(p);
  EXPECT_EQ(pat_state.size.xsize, 3);
  EXPECT_EQ(pat_state.size.ysize, 1);
  EXPECT_EQ(pat_dot(127, 150), 1);
}

// Rows and columns count from 0 and lines from 1. Only pattern characters advance the column:
// blanks and comments do not, so in "{001}  *x" the x is at column 1. The character comes back in
// upper case, x as X.
TEST(pattern_file, an_illegal_character_is_placed_by_row_column_and_line) {
  using namespace std::literals;
  struct Case {
    const char* name;
    std::string input;
    uint8_t ch;
    int16_t row, column;
    int32_t line;
  } cases[] = {
      {"header and ruler are no rows", "{ A.VEK  1 X 1 }\n      {012}\n{000}  *.*\n{001}  *x\n", 'X', 1, 1, 4},
      {"blank lines count as lines", "\n\n  **-\n", '-', 0, 2, 3},
      {"an over-long line is one row", std::string(260, '*') + "\n.#\n", '#', 1, 1, 2},
      {"a comment over several parts of a line", "{" + std::string(600, 'c') + "} *.#\n", '#', 0, 2, 1},
      {"CR LF line ends", "*\r\n*\r\n*?\r\n", '?', 2, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static Pattern out;
    const FileReadResult r = file_read_pattern(c.input, pat_max_size, PATTERN_CHARS_DEFAULT, &out);
    EXPECT_EQ(r.status, FILE_READ_ILLEGAL);
    EXPECT_EQ(r.ch, c.ch);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.column, c.column);
    EXPECT_EQ(r.line, c.line);
  }
}

// The input is 40 x 30, larger than the limit in both directions. Size {2, 1} leaves columns 0 to
// 20 and rows 0 to 10, so (20, 10) is the last cell kept.
TEST(pattern_file, the_reader_cuts_at_the_largest_size_it_is_given) {
  std::string input;
  for (int i = 0; i < 30; ++i) input += std::string(40, '*') + "\n";
  static Pattern out;
  const FileReadResult r = file_read_pattern(input, {2, 1}, PATTERN_CHARS_DEFAULT, &out);
  // Cutting is no error: the surplus is dropped and the status stays OK.
  EXPECT_EQ(r.status, FILE_READ_OK);
  EXPECT_EQ(out.size.xsize, 2);
  EXPECT_EQ(out.size.ysize, 1);
  EXPECT_EQ(pat_dot_in(out, 20, 10), 1);
  EXPECT_EQ(pat_dot_in(out, 21, 10), 0);
  EXPECT_EQ(pat_dot_in(out, 0, 11), 0);
}

}  // namespace
