// The built-in font and text drawing, read back from the emulated video memory.
#include <gtest/gtest.h>

#include <string>

#include "display/gr.h"
#include "pattern/builtin_font.h"
#include "support/vram.h"

namespace {

void fresh_screen() {
  gr_init();
  gr_set_color(15);
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Dot (x, y) of a character cell drawn at (cx, cy): bar row, then glyph rows.
bool cell_dot(uint8_t code, int cx, int cy, int x, int y) {
  // The cell is 8 dots wide and 9 rows high, and both ends of each range count, so cy + 8 is its
  // last glyph row.
  if (!in(x, cx, cx + 7) || !in(y, cy, cy + 8)) return false;
  if (y == cy) return (code & 0x80) != 0;
  // The low seven bits pick the glyph, eight bytes each, and the - 1 steps over the bar row. Bit 7
  // is the leftmost dot. For code 0xC1 the row y = cy + 1 is byte 0x41 * 8, the top row of "A".
  return builtin_font[(code & 0x7F) * 8 + (y - cy - 1)] & (0x80 >> (x - cx));
}

TEST(font, glyphs_keep_their_separating_column_and_top_row) {
  for (int c = 33; c <= 126; ++c) {
    SCOPED_TRACE(c);
    // Bit 0 is the rightmost dot. Cells stand 8 dots apart, so this empty column is what keeps
    // neighbouring characters from touching.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(builtin_font[c * 8 + r] & 1, 0);
    if (c != ';') {
      EXPECT_EQ(builtin_font[c * 8], 0);
    }
  }
  for (int c : {0, 13, 20, 31, 32})
    for (int r = 0; r < 8; ++r) EXPECT_EQ(builtin_font[c * 8 + r], 0) << c;
  for (int r = 0; r < 8; ++r) EXPECT_EQ(builtin_font[127 * 8 + r], 0xFF);
  const uint8_t letter_a[8] = {0x00, 0x38, 0x44, 0x82, 0x82, 0xFE, 0x82, 0x82};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(builtin_font['A' * 8 + r], letter_a[r]);
  // "/" and code 11, backslash and code 12 share their dots.
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(builtin_font['/' * 8 + r], builtin_font[11 * 8 + r]);
    EXPECT_EQ(builtin_font['\\' * 8 + r], builtin_font[12 * 8 + r]);
  }
}

TEST(font, putc_is_whole_or_not_at_all_at_the_clip_limits) {
  fresh_screen();
  // A cell has to end one dot short of the clip's right and bottom limits: x + 8 <= x2 and y + 9
  // <= y2. At x = 632 the dots would reach 639, the limit itself, and the character is refused
  // whole. The clip {100, 50, 108, 59} therefore has room for one position, its corner.
  const int16_t bottom = gr_state.max_y;
  struct Case {
    const char* name;
    Rect clip;
    int16_t x, y;
    bool drawn;
  } cases[] = {
      {"x = 631", {0, 0, 639, bottom}, 631, 0, true},
      {"x = 632", {0, 0, 639, bottom}, 632, 0, false},
      {"y = bottom - 9", {0, 0, 639, bottom}, 0, static_cast<int16_t>(bottom - 9), true},
      {"y = bottom - 8", {0, 0, 639, bottom}, 0, static_cast<int16_t>(bottom - 8), false},
      {"at the clip's corner", {100, 50, 108, 59}, 100, 50, true},
      {"one dot left of the clip", {100, 50, 108, 59}, 99, 50, false},
      {"one dot past its right edge", {100, 50, 108, 59}, 101, 50, false},
      {"one row below its top", {100, 50, 108, 59}, 100, 51, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_screen();
    gr_set_clip(&c.clip);
    gr_putc(c.x, c.y, 0xFF, GR_PSET);  // bar row and solid block: all 72 dots
    EXPECT_TRUE(test_screen_is([&](int x, int y) {
      return c.drawn && in(x, c.x, c.x + 7) && in(y, c.y, c.y + 8) ? 15 : 0;
    }));
  }
}

TEST(font, putc_writes_two_byte_columns) {
  struct Case {
    // Eight dots from x = 3 put five into byte 0 (0x1F) and three into byte 1 (0xE0). From x = 13
    // the split is three and five, and from x = 8 the second byte must stay empty.
    int16_t x;
    int column, left, right;  // masks of bar row bytes
  } cases[] = {{3, 0, 0x1F, 0xE0}, {8, 1, 0xFF, 0x00}, {13, 1, 0x07, 0xF8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    fresh_screen();
    gr_putc(c.x, 20, 0x80, GR_PSET);
    for (int k = 0; k < test_planes_drawn(); ++k) {
      // A screen row is 80 bytes, 640 dots. Colour 15 has its bit set in each plane, so the planes
      // must all hold the same mask.
      EXPECT_EQ(test_plane_byte(k, 20 * 80 + c.column), c.left);
      EXPECT_EQ(test_plane_byte(k, 20 * 80 + c.column + 1), c.right);
    }
    EXPECT_TRUE(test_screen_is([&](int x, int y) { return y == 20 && in(x, c.x, c.x + 7) ? 15 : 0; }));
  }
}

TEST(font, codes_from_80h_add_the_bar_row) {
  struct Case {
    const char* name;
    uint8_t code;
  } cases[] = {{"A", 'A'}, {"A with bar", 0xC1}, {"bar only", 0x80}, {"block with bar", 0xFF}, {"arrow up", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_screen();
    gr_set_color(14);
    gr_putc(101, 30, c.code, GR_PSET);
    EXPECT_TRUE(test_screen_is([&](int x, int y) { return cell_dot(c.code, 101, 30, x, y) ? 14 : 0; }));
  }
}

TEST(font, blank_codes_draw_nothing) {
  fresh_screen();
  // The coloured ground shows up a blank that erases: GR_PSET must leave the dots a glyph does not
  // set at colour 5.
  gr_fill_box(0, 0, 639, 9, 5, GR_PSET);
  for (int code : {0, 13, 14, 20, 31, 32}) gr_putc(8, 0, static_cast<uint8_t>(code), GR_PSET);
  const char text[] = {'A', 13, 'B', 0};
  gr_puts(200, 0, text, GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (y > 9) return 0;
    // "B" is expected at 216, not 208, because code 13 draws nothing but still takes its 8 dots.
    if (cell_dot('A', 200, 0, x, y) || cell_dot('B', 216, 0, x, y)) return 15;
    return 5;
  }));
}

TEST(font, puts_skips_what_does_not_fit_and_keeps_going) {
  fresh_screen();
  // The 80th character would start at 632, which the clip limit refuses, and the 81st at 640, so
  // 79 are drawn.
  gr_puts(0, 100, std::string(81, 'H').c_str(), GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return x < 632 && cell_dot('H', x / 8 * 8, 100, x, y) ? 15 : 0; }));

  // Starting left of the clip: the first characters are skipped, the rest keep their places.
  fresh_screen();
  Rect clip = {20, 0, 639, gr_state.max_y};
  gr_set_clip(&clip);
  gr_puts(-8, 40, "ABCDE", GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    for (int i = 0; i < 5; ++i) {
      // The characters start at -8, 0, 8, 16 and 24. "D" at 16 straddles the clip edge at 20 and
      // is left out whole, so "E" alone appears.
      int cx = -8 + 8 * i;
      if (cx >= 20 && cell_dot(static_cast<uint8_t>('A' + i), cx, 40, x, y)) return 15;
    }
    return 0;
  }));

  // A string far longer than the screen: x runs past 32767 without coming round again.
  fresh_screen();
  gr_puts(600, 60, std::string(5000, 'W').c_str(), GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return x >= 600 && x < 632 && cell_dot('W', x / 8 * 8, 60, x, y) ? 15 : 0; }));
}

TEST(font, erase_cell_clears_the_glyph_rows_only) {
  fresh_screen();
  gr_set_color(10);
  gr_fill_box(0, 50, 31, 60, 12, GR_PSET);
  gr_erase_cell(5, 51);
  EXPECT_EQ(gr_state.color, 10);
  // Code 127 is the solid block without the bar bit. It covers rows 52 to 59 and leaves row 51,
  // the bar row, in colour 12.
  gr_putc(5, 51, 127, GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x > 31 || !in(y, 50, 60)) return 0;
    return in(x, 5, 12) && in(y, 52, 59) ? 10 : 12;
  }));
  gr_erase_cell(5, 51);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x > 31 || !in(y, 50, 60)) return 0;
    return in(x, 5, 12) && in(y, 52, 59) ? 0 : 12;
  }));
}

TEST(font, xor_text_twice_restores) {
  fresh_screen();
  gr_fill_box(0, 0, 63, 20, 6, GR_PSET);
  gr_set_color(15);
  gr_puts(3, 5, "Xy", GR_XOR);
  EXPECT_EQ(test_dot_color(3, 7), test_color_shown(6 ^ 15));  // the top dot of "X"
  EXPECT_EQ(test_dot_color(4, 7), test_color_shown(6));
  gr_puts(3, 5, "Xy", GR_XOR);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return x <= 63 && y <= 20 ? 6 : 0; }));
}

}  // namespace
