// The drawing interface, read back from the emulated video memory of the machine under test.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/gr.h"
#include "machine/host.h"
#include "support/vram.h"

namespace {

// A cleared screen with the whole screen as clip and text colour 15.
void fresh_screen() {
  // gr_init leaves the drawing colour as it was, so it is set here; otherwise a test would start
  // with the colour the test before it used.
  gr_init();
  gr_set_color(15);
}

// The expected picture of an empty screen, in the form test_screen_is takes: a colour for each
// dot.
int blank(int, int) { return 0; }

// Both ends count, so a range whose lo is above its hi holds no value. The tables below write 1, 0
// to say that no dot is drawn.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A pattern with a different colour and dot position on every row, for moves and round trips.
int stripes(int x, int y) { return (x + 3 * y) % 11 < 4 ? 1 + (y % 7) : 0; }
// Only the non-zero dots are written, so the screen must be blank, or hold the same stripes,
// beforehand. At (0, 1) the sum is 3, which gives colour 2; at (2, 1) it is 5, which gives 0 and
// is skipped. gr_pset obeys the clip, so that must still be the whole screen.
void draw_stripes() {
  for (int y = 0; y <= gr_state.max_y; ++y)
    for (int x = 0; x < 640; ++x)
      if (stripes(x, y)) gr_pset(static_cast<int16_t>(x), static_cast<int16_t>(y), stripes(x, y), GR_PSET);
}

// Has to be set to 0 before a count, since it keeps its value between tests.
int beeps = 0;
// A call with 0 is not counted, so a tone that is started and then silenced by a call with 0 still
// counts as one beep.
void count_tone(int hz) {
  if (hz) ++beeps;
}

// The first corner is clamped to the screen, then the second is kept from falling before it.
// Backwards corners are therefore not swapped: {100, 50, 20, 10} becomes the single dot (100, 50).
TEST(gr, set_clip_clamps_to_the_screen_in_order) {
  fresh_screen();
  const int16_t bottom = gr_state.max_y;
  struct Case {
    const char* name;
    Rect given, expected;
  } cases[] = {
      {"inside", {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"backwards collapses to the first corner", {100, 50, 20, 10}, {100, 50, 100, 50}},
      {"beyond every edge", {-5, -7, 700, 900}, {0, 0, 639, bottom}},
      {"wholly right of and below the screen", {700, 900, 800, 950}, {639, bottom, 639, bottom}},
      {"second corner left of a clamped first", {-30, -30, -10, -10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gr_set_clip(&c.given);
    // No clamped clip holds -1, so a gr_get_clip that left the rectangle untouched would fail the
    // checks below.
    Rect got = {-1, -1, -1, -1};
    gr_get_clip(&got);
    EXPECT_EQ(got.x1, c.expected.x1);
    EXPECT_EQ(got.y1, c.expected.y1);
    EXPECT_EQ(got.x2, c.expected.x2);
    EXPECT_EQ(got.y2, c.expected.y2);
  }
  // The last case left the clip at the single dot (0, 0), so the reset has to widen it on both
  // axes.
  gr_reset_clip();
  EXPECT_EQ(gr_state.clip.x1, 0);
  EXPECT_EQ(gr_state.clip.y1, 0);
  EXPECT_EQ(gr_state.clip.x2, 639);
  EXPECT_EQ(gr_state.clip.y2, bottom);
}

// Colour 9 differs from the 15 that fresh_screen sets, so a gr_init that reset the colour to that
// value would be noticed.
TEST(gr, set_color_keeps_the_low_byte_and_init_keeps_it) {
  gr_set_color(0x1234);
  EXPECT_EQ(gr_state.color, 0x34);
  gr_set_color(9);
  gr_init();
  EXPECT_EQ(gr_state.color, 9);
  EXPECT_EQ(gr_state.max_x, 639);
  EXPECT_EQ(gr_state.max_y, test_screen_height() - 1);
  // One bit per dot in each plane: 640 / 8 = 80 bytes for a row.
  EXPECT_EQ(gr_state.bytes_per_line, 80);
  gr_set_color(15);
}

// The return value is 1 if at least one dot was drawn and 0 if the clip left nothing. Swapped ends
// are put in order, so 10 to 3 draws dots 3 to 10.
TEST(gr, hline_clips_and_masks_byte_columns) {
  struct Case {
    const char* name;
    int16_t x1, x2, y;
    Rect clip;
    int result, from, to;  // dots from..to of row y drawn
  } cases[] = {
      {"one byte, mask 1Ch", 3, 5, 0, {0, 0, 639, 479}, 1, 3, 5},
      {"corners swapped", 10, 3, 7, {0, 0, 639, 479}, 1, 3, 10},
      {"edge bytes and whole bytes between", 5, 634, 100, {0, 0, 639, 479}, 1, 5, 634},
      {"from x = -20", -20, 5, 3, {0, 0, 639, 479}, 1, 0, 5},
      {"wholly left of the screen", -20, -1, 3, {0, 0, 639, 479}, 0, 1, 0},
      {"cut to the clip", 0, 300, 50, {21, 40, 37, 60}, 1, 21, 37},
      {"row above the clip", 0, 300, 39, {21, 40, 37, 60}, 0, 1, 0},
      {"right of the clip", 38, 300, 50, {21, 40, 37, 60}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own gr_init, because the clip and the dots of the case before would
    // otherwise still be there.
    fresh_screen();
    // A clip bottom of 479 also serves a screen of 400 rows, since gr_set_clip cuts it to the last
    // row.
    gr_set_clip(&c.clip);
    EXPECT_EQ(gr_hline(c.x1, c.x2, c.y, 15, GR_PSET), c.result);
    // The whole screen is compared, not only the row, so a dot written outside the expected range
    // fails as well.
    EXPECT_TRUE(test_screen_is([&](int x, int y) { return y == c.y && in(x, c.from, c.to) ? 15 : 0; }));
  }
  fresh_screen();
  gr_hline(3, 5, 0, 15, GR_PSET);
  // The leftmost dot of a byte is its highest bit, so dots 3, 4 and 5 are 10h + 08h + 04h = 1Ch.
  // Colour 15 has the bit of each of the four planes set, so they all hold the same byte.
  for (int k = 0; k < test_planes_drawn(); ++k) EXPECT_EQ(test_plane_byte(k, 0), 0x1C);
}

TEST(gr, bottom_row_and_the_row_below_the_screen) {
  fresh_screen();
  EXPECT_EQ(gr_hline(0, 639, gr_state.max_y, 15, GR_PSET), 1);
  EXPECT_EQ(gr_hline(0, 639, static_cast<int16_t>(gr_state.max_y + 1), 15, GR_PSET), 0);
  const int bottom = gr_state.max_y;
  EXPECT_TRUE(test_screen_is([&](int, int y) { return y == bottom ? 15 : 0; }));
  // The last byte of the visible screen, dots 632 to 639 of the bottom row. With 480 rows its
  // offset is 479 * 80 + 79 = 38399.
  for (int k = 0; k < test_planes_drawn(); ++k) EXPECT_EQ(test_plane_byte(k, bottom * 80 + 79), 0xFF);
}

TEST(gr, vline_and_pset_clip) {
  fresh_screen();
  Rect clip = {10, 10, 20, 30};
  gr_set_clip(&clip);
  EXPECT_EQ(gr_vline(12, 40, 0, 9, GR_PSET), 1);  // corners swapped, cut to rows 10..30
  // Column 9 is one left of the clip, and the next call starts at row 31, one below it. Neither
  // has a dot to draw.
  EXPECT_EQ(gr_vline(9, 0, 40, 9, GR_PSET), 0);
  EXPECT_EQ(gr_vline(15, 31, 40, 9, GR_PSET), 0);
  EXPECT_EQ(gr_pset(20, 30, 10, GR_PSET), 1);
  // Each point lies one step beyond a single edge while its other coordinate is inside, so each of
  // the four comparisons is tested by itself. The dot at (20, 30) above shows that the far corner
  // still belongs to the clip.
  struct Outside {
    int16_t x, y;
  } outside[] = {{9, 20}, {21, 20}, {15, 9}, {15, 31}};
  for (const Outside& o : outside) EXPECT_EQ(gr_pset(o.x, o.y, 10, GR_PSET), 0);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x == 12 && in(y, 10, 30)) return 9;
    return x == 20 && y == 30 ? 10 : 0;
  }));
}

// With GR_PSET the old colour is lost, also in the planes the new colour does not use: 2 over 5
// gives 2, not 7. With GR_XOR the two are combined bit by bit: 5 ^ 3 = 6.
TEST(gr, modes_combine_by_colour_bit) {
  struct Case {
    const char* name;
    int before, color;
    int16_t mode;
    int after;
  } cases[] = {
      {"pset replaces", 5, 2, GR_PSET, 2},
      {"pset 0 clears", 7, 0, GR_PSET, 0},
      {"xor inverts the colour's planes", 5, 3, GR_XOR, 6},
      {"xor 0 changes nothing", 6, 0, GR_XOR, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_screen();
    // The box fills dots 0 to 15 and the line covers only 2 to 12, so both bytes also hold dots
    // that have to keep the old colour.
    gr_fill_box(0, 0, 15, 0, static_cast<int16_t>(c.before), GR_PSET);
    gr_hline(2, 12, 0, static_cast<int16_t>(c.color), c.mode);
    EXPECT_TRUE(test_screen_is([&](int x, int y) {
      if (y != 0 || x > 15) return 0;
      return in(x, 2, 12) ? c.after : c.before;
    }));
  }
}

// A corner belongs to both a horizontal and a vertical side, so exclusive-or inverts it twice and
// 0 ^ 12 ^ 12 gives 0 again. Code that erases a frame by drawing it a second time depends on this
// being the same for both drawings.
TEST(gr, xor_frame_keeps_its_corners_and_twice_restores) {
  fresh_screen();
  EXPECT_EQ(gr_frame(9, 9, 0, 0, 12, GR_XOR), 1);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    bool edge = (x == 0 || x == 9) && in(y, 0, 9) ? true : (y == 0 || y == 9) && in(x, 0, 9);
    bool corner = (x == 0 || x == 9) && (y == 0 || y == 9);
    return edge && !corner ? 12 : 0;
  }));
  // The corners are now given in the other order, which has to reach the same dots for the first
  // frame to disappear.
  gr_frame(0, 0, 9, 9, 12, GR_XOR);
  EXPECT_TRUE(test_screen_is(blank));

  // A frame wholly outside the clip draws nothing; one side inside still reports 1.
  Rect clip = {100, 100, 200, 200};
  gr_set_clip(&clip);
  EXPECT_EQ(gr_frame(0, 0, 50, 50, 12, GR_PSET), 0);
  // Of this frame only the side at x = 100 lies in the clip. The top and bottom sides end at x =
  // 100 too, so they add no further dots.
  EXPECT_EQ(gr_frame(50, 150, 100, 160, 12, GR_PSET), 1);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return x == 100 && in(y, 150, 160) ? 12 : 0; }));
}

// The x range is widened to whole bytes: 300 to 330 covers byte columns 37 to 41, which are dots
// 296 to 335. Rows are exact. A box that is not wholly on the screen is dropped, not cut, which
// differs from the line functions.
TEST(gr, fill_box_covers_whole_byte_columns_and_ignores_the_clip) {
  struct Case {
    const char* name;
    int16_t x1, y1, x2, y2;
    int from, to, top, bottom;  // expected dots; from > to: nothing
  } cases[] = {
      {"byte columns 0 and 1", 3, 0, 9, 0, 0, 15, 0, 0},
      {"corners swapped", 9, 4, 3, 2, 0, 15, 2, 4},
      {"x2 beyond the screen", 0, 0, 640, 10, 1, 0, 0, 0},
      {"x1 left of the screen", -1, 0, 10, 10, 1, 0, 0, 0},
      {"y2 below the screen", 0, 5, 10, 480, 1, 0, 0, 0},
      {"outside the clip", 300, 300, 330, 310, 296, 335, 300, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_screen();
    // This clip would cut away or shorten the boxes that are expected to appear in full, so they
    // show that it is not consulted.
    Rect clip = {0, 0, 5, 5};
    gr_set_clip(&clip);
    gr_fill_box(c.x1, c.y1, c.x2, c.y2, 15, GR_PSET);
    EXPECT_TRUE(test_screen_is([&](int x, int y) { return in(x, c.from, c.to) && in(y, c.top, c.bottom) ? 15 : 0; }));
  }
  fresh_screen();
  gr_fill_box(0, 0, 0, gr_state.max_y, 15, GR_PSET);  // 400 or 480 rows: y2 = gr_state.max_y is on screen
  // Only x = 0 was asked for, yet dot 7 is set because it shares the byte.
  EXPECT_EQ(test_dot_color(7, gr_state.max_y), test_color_shown(15));
}

TEST(gr, fill_box_xor_and_any_non_zero_mode) {
  fresh_screen();
  gr_fill_box(8, 8, 23, 9, 6, GR_PSET);
  // The boxes overlap in dots 8 to 15, which become 6 ^ 3 = 5, while dots 0 to 7 go from 0 to 3.
  gr_fill_box(0, 8, 15, 9, 3, 0x0100);  // any non-zero mode is exclusive-or
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (!in(y, 8, 9)) return 0;
    if (x < 8) return 3;
    if (x < 16) return 6 ^ 3;
    return x < 24 ? 6 : 0;
  }));
  // Exclusive-or does not depend on order, so the boxes can be taken away in a different order
  // from the one they were drawn in.
  gr_fill_box(0, 8, 15, 9, 3, GR_XOR);
  gr_fill_box(8, 8, 23, 9, 6, GR_XOR);
  EXPECT_TRUE(test_screen_is(blank));
}

// 632 and 639 both lie in byte column 79, so the two fills have to clear the same area. The
// stripes are drawn again in between, or the second fill would have nothing to clear.
TEST(gr, clearing_to_the_bottom_equals_the_byte_column_fill) {
  fresh_screen();
  draw_stripes();
  gr_fill_box(0, 20, 639, gr_state.max_y, 0, GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return y < 20 ? stripes(x, y) : 0; }));
  draw_stripes();
  gr_fill_box(0, 20, 632, gr_state.max_y, 0, GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return y < 20 ? stripes(x, y) : 0; }));
}

TEST(gr, save_rect_writes_header_and_planes_only) {
  fresh_screen();
  draw_stripes();
  const int planes = test_planes_drawn();
  GrSavedRect saved;
  // The corners are backwards and mean x 5 to 20, y 10 to 19. That touches byte columns 0 to 2,
  // hence a width of 24 and not 16.
  ASSERT_TRUE(gr_save_rect(20, 19, 5, 10, &saved));
  EXPECT_EQ(saved.width, 24);
  EXPECT_EQ(saved.height, 10);
  EXPECT_EQ(saved.planes, planes);
  EXPECT_EQ(saved.size(), static_cast<size_t>(planes * 10 * 3));
  // The image is stored plane after plane, each with 10 rows of 3 bytes, so plane p starts at p *
  // 30.
  for (int p = 0; p < planes; ++p)
    for (int r = 0; r < 10; ++r)
      for (int i = 0; i < 3; ++i)
        ASSERT_EQ(saved.bytes[p * 30 + r * 3 + i], test_plane_byte(p, (10 + r) * 80 + i)) << p << " " << r << " " << i;

  // Not wholly on the screen: the image is empty, also where it held one before.
  struct Off {
    const char* name;
    int16_t x1, y1, x2, y2;
  } off[] = {{"left", -1, 0, 10, 10},
             {"right", 600, 0, 640, 10},
             {"above", 0, -1, 10, 10},
             {"below", 0, 0, 10, 480},
             {"one row below", 0, 0, 10, static_cast<int16_t>(gr_state.max_y + 1)}};
  for (const Off& o : off) {
    SCOPED_TRACE(o.name);
    GrSavedRect held;
    ASSERT_TRUE(gr_save_rect(0, 0, 7, 7, &held));
    // The call still returns true off the screen, so success alone does not mean there is an
    // image; a width and height of 0 tell that.
    ASSERT_TRUE(gr_save_rect(o.x1, o.y1, o.x2, o.y2, &held));
    EXPECT_EQ(held.width, 0);
    EXPECT_EQ(held.height, 0);
    EXPECT_EQ(held.size(), 0u);
  }
}

TEST(gr, save_and_restore_round_trip_and_placement) {
  fresh_screen();
  draw_stripes();
  GrSavedRect buf;
  ASSERT_TRUE(gr_save_rect(40, 30, 279, 139, &buf));  // the size of a pop-up: 30 x 110
  EXPECT_EQ(buf.width, 240);
  gr_fill_box(40, 30, 279, 139, 0, GR_PSET);
  // Both edges of the saved area lie on byte borders (40 = 5 * 8, 279 = 34 * 8 + 7), so the fill,
  // the save and the restore cover the same dots.
  gr_restore_rect(40, 30, buf);
  EXPECT_TRUE(test_screen_is(stripes));

  // Restored at x = 13: the image goes to x = 8.
  fresh_screen();
  draw_stripes();
  ASSERT_TRUE(gr_save_rect(0, 0, 15, 15, &buf));
  fresh_screen();
  gr_restore_rect(13, 100, buf);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    return in(x, 8, 23) && in(y, 100, 115) ? stripes(x - 8, y - 100) : 0;
  }));

  // Not wholly on the screen: nothing is written.
  struct Off {
    const char* name;
    int16_t x, y;
  } off[] = {{"left", -1, 0}, {"right", 632, 0}, {"above", 0, -1}, {"below", 0, static_cast<int16_t>(gr_state.max_y - 14)}};
  for (const Off& o : off) {
    SCOPED_TRACE(o.name);
    fresh_screen();
    gr_restore_rect(o.x, o.y, buf);
    EXPECT_TRUE(test_screen_is(blank));
  }
  // An image never saved into, or saved off the screen, puts nothing back.
  fresh_screen();
  GrSavedRect never;
  gr_restore_rect(0, 0, never);
  ASSERT_TRUE(gr_save_rect(0, 0, 15, static_cast<int16_t>(gr_state.max_y + 1), &buf));
  gr_restore_rect(0, 0, buf);
  EXPECT_TRUE(test_screen_is(blank));
}

// Rows 40 to 89 move to 50 to 99, so source and target share rows 50 to 89. The copy has to start
// from the end that lies in the direction of the move, or it would read rows it has already
// overwritten.
TEST(gr, scroll_moves_rows_both_ways_and_clears_behind) {
  fresh_screen();
  draw_stripes();
  gr_scroll_rect(16, 40, 103, 89, 50);
  auto moved_down = [](int x, int y) {
    if (!in(x, 16, 103)) return stripes(x, y);
    if (in(y, 40, 49)) return 0;
    if (in(y, 50, 99)) return stripes(x, y - 10);
    return stripes(x, y);
  };
  EXPECT_TRUE(test_screen_is(moved_down));
  // Rows 50 to 99 return to 40 to 89, which brings the original stripes back there, and the 10
  // rows left behind are cleared.
  gr_scroll_rect(16, 99, 103, 50, 40);  // corners given backwards, y1 = 99 is not new_y1
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (!in(x, 16, 103)) return stripes(x, y);
    return in(y, 90, 99) ? 0 : stripes(x, y);
  }));

  fresh_screen();
  draw_stripes();
  // The target is the row the area already starts at, so nothing moves and nothing may be cleared.
  gr_scroll_rect(16, 40, 103, 89, 40);
  EXPECT_TRUE(test_screen_is(stripes));
}

TEST(gr, scroll_off_the_screen_writes_only_the_screen) {
  fresh_screen();
  draw_stripes();
  const int bottom = gr_state.max_y;
  std::vector<int> beyond;
  // 800 bytes are the ten rows below the screen, read before the scroll. Ten rows moved down by
  // five would reach five rows into them if the copy were not cut off.
  for (int i = 0; i < 800; ++i) beyond.push_back(test_plane_byte(0, (bottom + 1) * 80 + i));
  gr_scroll_rect(0, static_cast<int16_t>(bottom - 9), 639, static_cast<int16_t>(bottom), static_cast<int16_t>(bottom - 4));
  EXPECT_TRUE(test_screen_is([&](int x, int y) {
    if (y < bottom - 9) return stripes(x, y);
    return y < bottom - 4 ? 0 : stripes(x, y - 5);
  }));
  for (int i = 0; i < 800; ++i) ASSERT_EQ(test_plane_byte(0, (bottom + 1) * 80 + i), beyond[i]) << i;

  // Byte columns past the right edge are not copied into the next row.
  fresh_screen();
  draw_stripes();
  // Rows 10 to 20 move to 12 to 22 in the columns that exist. Rows 10 and 11 keep their stripes,
  // because a fill whose x2 is off the screen is dropped as a whole.
  gr_scroll_rect(600, 10, 700, 20, 12);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x < 600 || !in(y, 10, 22)) return stripes(x, y);
    return y >= 12 ? stripes(x, y - 2) : stripes(x, y);  // the clear of x2 = 700 is not on screen
  }));
}

TEST(gr, bitmaps_clip_to_byte_columns_and_rows) {
  // 16 x 3: row 0 all dots, row 1 the two end dots, row 2 every other dot.
  const uint8_t bm[] = {16, 0, 3, 0, 0xFF, 0xFF, 0x80, 0x01, 0xAA, 0xAA};
  // Skips the four header bytes, width and height with the low byte first, then takes the highest
  // bit as the leftmost dot. Column 15 of row 1 is the lowest bit of bm[7], 01h, so it is set.
  auto dot = [&](int col, int row) { return (bm[4 + row * 2 + col / 8] >> (7 - col % 8)) & 1; };
  struct Case {
    const char* name;
    int16_t x, y;
    Rect clip;
    int left, right, top, bottom;  // screen dots that may show
  } cases[] = {
      {"at x = -3, columns 3 to 15 at 0 to 12", -3, 10, {0, 0, 639, 479}, 0, 12, 10, 12},
      {"clip edge inside the byte column", 5, 10, {7, 0, 639, 479}, 5, 20, 10, 12},
      {"clip ends inside the last byte column", 5, 10, {0, 0, 17, 479}, 5, 20, 10, 12},
      {"rows cut exactly", 5, 10, {0, 11, 639, 11}, 5, 20, 11, 11},
      {"past the right edge", 630, 0, {0, 0, 639, 479}, 630, 639, 0, 2},
      {"wholly outside", 100, 0, {0, 10, 639, 479}, 1, 0, 1, 0},
  };
  // Sideways the clip works on whole byte columns: a clip starting at 7 still shows dots 5 and 6,
  // which share its byte, and one ending at 17 shows dots up to 20. Rows are cut exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_screen();
    gr_set_clip(&c.clip);
    gr_put_bitmap(c.x, c.y, bm, 10, GR_PSET);
    EXPECT_TRUE(test_screen_is([&](int x, int y) {
      if (!in(x, c.left, c.right) || !in(y, c.top, c.bottom)) return 0;
      return dot(x - c.x, y - c.y) ? 10 : 0;
    }));
  }
}

TEST(gr, bitmaps_are_transparent_and_xor_twice_restores) {
  fresh_screen();
  gr_fill_box(0, 0, 31, 3, 4, GR_PSET);
  const uint8_t rows[] = {0xF0, 0x0F};  // 8 x 2
  // F0h sets dots 3 to 6 of row 1 and 0Fh dots 7 to 10 of row 2. The zero bits leave the
  // background colour 4.
  gr_put_bits(3, 1, rows, 8, 2, 2, GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x > 31 || y > 3) return 0;
    if ((y == 1 && in(x, 3, 6)) || (y == 2 && in(x, 7, 10))) return 2;
    return 4;
  }));
  // Two exclusive-ors with 3 cancel out (2 ^ 3 ^ 3 = 2), and the last call paints the same dots in
  // the background colour.
  gr_put_bits(3, 1, rows, 8, 2, 3, GR_XOR);
  gr_put_bits(3, 1, rows, 8, 2, 3, GR_XOR);
  gr_put_bits(3, 1, rows, 8, 2, 4, GR_PSET);
  EXPECT_TRUE(test_screen_is([](int x, int y) { return x <= 31 && y <= 3 ? 4 : 0; }));
}

// 2040 dots, 255 bytes a row, is the widest bitmap drawn. One dot more needs 256 bytes and draws
// nothing, through either function.
TEST(gr, bitmap_width_limit_and_null_pointers) {
  // Static, so the table outlives this function whatever still points to it.
  static HostOps ops = {};
  ops.tone = count_tone;
  host_install(&ops);
  fresh_screen();
  std::vector<uint8_t> wide(4 + 256 * 2, 0xFF);
  wide[0] = 2041 & 0xFF;
  wide[1] = 2041 >> 8;
  wide[2] = 2;
  wide[3] = 0;
  gr_put_bitmap(0, 0, wide.data(), 15, GR_PSET);
  gr_put_bits(0, 0, wide.data() + 4, 2041, 2, 15, GR_PSET);
  EXPECT_TRUE(test_screen_is(blank));
  wide[0] = 2040 & 0xFF;
  wide[1] = 2040 >> 8;
  // The last dot is at -2000 + 2040 - 1 = 39. The buffer was sized for rows of 256 bytes, so it is
  // large enough for this width too.
  gr_put_bitmap(-2000, 0, wide.data(), 15, GR_PSET);  // dots -2000 to 39
  EXPECT_TRUE(test_screen_is([](int x, int y) { return y < 2 && x <= 39 ? 15 : 0; }));

  fresh_screen();
  beeps = 0;
  gr_put_bitmap(0, 0, nullptr, 15, GR_PSET);
  EXPECT_EQ(beeps, 1);
  gr_put_bits(0, 0, nullptr, 16, 16, 15, GR_PSET);
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(test_screen_is(blank));
  // The checks above are EXPECTs, which carry on after a failure, so this line is reached in any
  // case; a failing ASSERT would return before it.
  host_install(nullptr);
}

TEST(gr, exit_then_init_gives_a_cleared_screen) {
  fresh_screen();
  draw_stripes();
  Rect clip = {10, 10, 20, 20};
  gr_set_clip(&clip);
  gr_exit();
  gr_init();
  EXPECT_TRUE(test_screen_is(blank));
  EXPECT_EQ(gr_state.clip.x1, 0);
  EXPECT_EQ(gr_state.clip.y1, 0);
  EXPECT_EQ(gr_state.clip.x2, 639);
  EXPECT_EQ(gr_state.clip.y2, test_screen_height() - 1);
}

}  // namespace
