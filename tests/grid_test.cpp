/*
 * Checks the editing view dot by dot against a second, independent calculation of what it should
 * show. A test starts a view of a given size, lets the editor draw or update it, hides the pointer
 * and compares the whole screen with expected_color, or with expected_with_cell when a font's cell
 * lies over the grid. Both read the current size and store, so a test changes the pattern first
 * and then compares. The later tests follow the cursor, its limits and the inverted range frame.
 * The cell source is shared state of the grid, and the tests that set it put it back to null.
 */
#include "editor/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/cursor.h"
#include "editor/pattern.h"
#include "machine/machine.h"
#include "support/editor.h"
#include "support/vram.h"

namespace {

// Line k is the left or top side of cell k, so the pair 10 and 11 encloses cell 10. Major lines
// thus come in twos around cells 0, 10, 20 and so on.
bool is_major(int k) { return k % 10 == 0 || k % 10 == 1; }

// What the view should show at (x, y) for the current size and store, the pointer hidden:
// grid lines (major lines over minor ones), set cells inside the size, their preview dots.
int expected_color(int x, int y) {
  const int width = pat_width(), height = pat_height();
  if (x >= PREVIEW_LEFT && x < PREVIEW_LEFT + width && y >= PREVIEW_TOP && y < PREVIEW_TOP + height)
    return pat_dot(x - PREVIEW_LEFT, y - PREVIEW_TOP) ? 14 : 0;
  // The closing line after the last cell belongs to the grid, hence the inclusive limits. With 11
  // columns the lines run from 150 to 150 + 44 = 194.
  const int right = GRID_LEFT + 4 * width, bottom = GRID_TOP + 4 * height;
  if (x < GRID_LEFT || x > right || y < GRID_TOP || y > bottom) return 0;
  const bool on_v = (x - GRID_LEFT) % 4 == 0, on_h = (y - GRID_TOP) % 4 == 0;
  const int kv = (x - GRID_LEFT) / 4, kh = (y - GRID_TOP) / 4;
  // The major test comes first because a major line keeps its colour where a minor one crosses it.
  if ((on_h && is_major(kh)) || (on_v && is_major(kv))) return 10;
  if (on_h || on_v) return 9;
  return pat_dot(kv, kh) ? 14 : 0;
}

// Dots are stored row by row, so (x, y) is at y * (max_x + 1) + x. The range frame test relies on
// this order.
std::vector<int> capture() {
  std::vector<int> dots;
  for (int y = 0; y <= gr_state.max_y; ++y)
    for (int x = 0; x <= gr_state.max_x; ++x) dots.push_back(test_dot_color(x, y));
  return dots;
}

// Sizes count in tens of cells with one more added: size n is 10 * n + 1 cells across, so 0 gives
// one cell, 2 gives 21 and 12 gives 121.
struct Size {
  const char* name;
  int16_t xsize, ysize;
};

std::vector<Size> sizes() {
  return {{"0x0", 0, 0}, {"1x1", 1, 1}, {"2x2", 2, 2}, {"largest", pat_max_size.xsize, pat_max_size.ysize}};
}

TEST(grid, largest_size_is_the_machines) {
  EXPECT_EQ(pat_max_size.xsize, 12);
  EXPECT_EQ(pat_max_size.ysize, machine.max_ysize);
}

TEST(grid, lines_at_each_size_match_the_geometry) {
  for (const Size& s : sizes()) {
    SCOPED_TRACE(s.name);
    test_start_view(s.xsize, s.ysize);
    grid_redraw_all();
    // A full redraw leaves the pointer shown, and its dots would count as differences in a
    // comparison of the whole screen.
    ms_pointer_hide();
    EXPECT_TRUE(test_screen_is(expected_color));
  }
}

TEST(grid, line_positions_at_size_1x1) {
  test_start_view(1, 1);
  grid_redraw_all();
  ms_pointer_hide();
  // Verticals at x = 150, 154, ..., 194 seen between two horizontal lines; majors 150 154 190 194.
  const struct {
    int x, color;
  } cases[] = {{146, 0}, {150, 10}, {154, 10}, {158, 9}, {186, 9}, {190, 10}, {194, 10}, {198, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(test_dot_color(c.x, 36), test_color_shown(c.color));
  }
  // The lines end at the grid's edges: nothing below y = 74 or right of x = 194.
  EXPECT_EQ(test_dot_color(150, 74), test_color_shown(10));
  EXPECT_EQ(test_dot_color(150, 75), 0);
  EXPECT_EQ(test_dot_color(194, 30), test_color_shown(10));
  EXPECT_EQ(test_dot_color(195, 30), 0);
}

TEST(grid, size_0x0_is_one_cell_framed_by_major_lines) {
  test_start_view(0, 0);
  grid_redraw_all();
  ms_pointer_hide();
  for (int i = 0; i <= 4; ++i) {
    EXPECT_EQ(test_dot_color(150, 30 + i), test_color_shown(10));
    EXPECT_EQ(test_dot_color(154, 30 + i), test_color_shown(10));
    EXPECT_EQ(test_dot_color(150 + i, 30), test_color_shown(10));
    EXPECT_EQ(test_dot_color(150 + i, 34), test_color_shown(10));
  }
  EXPECT_EQ(test_dot_color(155, 32), 0);
  EXPECT_EQ(test_dot_color(152, 35), 0);
}

TEST(grid, lines_around_cells) {
  // Colours of the lines on the left, top, right and bottom of a cell, seen at the middle of each side.
  const struct {
    const char* name;
    int16_t x, y;
    int left, top, right, bottom;
  } cases[] = {
      {"cell 10,10", 10, 10, 10, 10, 10, 10},
      {"cell 9,9", 9, 9, 9, 9, 10, 10},
      {"cell 1,1", 1, 1, 10, 10, 9, 9},
  };
  // At size 1 cell 10,10 is the last one and its far lines are the grid's edge; at size 2 the grid
  // goes on beyond it. The colours must be the same in both.
  for (int16_t size : {int16_t(1), int16_t(2)}) {
    test_start_view(size, size);
    grid_redraw_all();
    ms_pointer_hide();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at size " + std::to_string(size));
      // The cell's centre dot.
      const int sx = GRID_LEFT + 2 + CELL_PITCH * c.x, sy = GRID_TOP + 2 + CELL_PITCH * c.y;
      EXPECT_EQ(test_dot_color(sx - 2, sy), test_color_shown(c.left));
      EXPECT_EQ(test_dot_color(sx, sy - 2), test_color_shown(c.top));
      EXPECT_EQ(test_dot_color(sx + 2, sy), test_color_shown(c.right));
      EXPECT_EQ(test_dot_color(sx, sy + 2), test_color_shown(c.bottom));
    }
  }
}

TEST(grid, cells_outside_the_size_are_never_drawn) {
  test_start_view(2, 2);
  // Just outside on the right and below, far outside, and one inside for contrast.
  pat_put(21, 0, 1);
  pat_put(0, 21, 1);
  pat_put(100, 60, 1);
  pat_put(20, 20, 1);
  grid_redraw_all();
  ms_pointer_hide();
  EXPECT_TRUE(test_screen_is(expected_color));
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + 21, PREVIEW_TOP), 0);
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT, PREVIEW_TOP + 21), 0);
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + 20, PREVIEW_TOP + 20), test_color_shown(14));
  EXPECT_EQ(test_dot_color(152 + 4 * 21, 32), 0);
}

TEST(grid, set_and_clear_repaint_only_the_cell_and_its_preview_dot) {
  const struct {
    const char* name;
    int16_t x, y;
  } cases[] = {{"first", 0, 0}, {"by minor lines", 9, 9}, {"by major lines", 10, 10}, {"last", 20, 20}};
  test_start_view(2, 2);
  // The grid is drawn once for all the cases. Each ed_set_dot and ed_clear_dot must repaint by
  // itself, and anything left over from one case would show in the next.
  grid_redraw_all();
  ms_pointer_hide();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ed_set_dot(c.x, c.y);
    EXPECT_EQ(pat_dot(c.x, c.y), 1);
    EXPECT_TRUE(test_screen_is(expected_color));
    // These two dots are opposite corners of the cell's 3 x 3 inside, next to the lines that the
    // repaint must not touch.
    EXPECT_EQ(test_dot_color(151 + 4 * c.x, 31 + 4 * c.y), test_color_shown(14));
    EXPECT_EQ(test_dot_color(153 + 4 * c.x, 33 + 4 * c.y), test_color_shown(14));
    ed_clear_dot(c.x, c.y);
    EXPECT_EQ(pat_dot(c.x, c.y), 0);
    EXPECT_TRUE(test_screen_is(expected_color));
  }
}

TEST(grid, last_cell_of_the_largest_size) {
  test_start_view(pat_max_size.xsize, pat_max_size.ysize);
  grid_redraw_all();
  ms_pointer_hide();
  const int16_t x = static_cast<int16_t>(pat_width() - 1), y = static_cast<int16_t>(pat_height() - 1);
  ed_set_dot(x, y);
  // The store has one byte per cell and a fixed row length, whatever the size: the row 10 *
  // max_ysize is the last one, and 120 is its last column.
  EXPECT_EQ(pat_dots()[PATTERN_STRIDE * 10 * machine.max_ysize + 120], 1);
  EXPECT_EQ(test_dot_color(152 + 4 * x, 32 + 4 * y), test_color_shown(14));
  EXPECT_EQ(test_dot_color(PREVIEW_LEFT + x, PREVIEW_TOP + y), test_color_shown(14));
  EXPECT_TRUE(test_screen_is(expected_color));
}

TEST(grid, redraw_all_clears_the_editing_area_only) {
  test_start_view(0, 0);
  // The whole screen is filled first, so that a dot the redraw clears can be told from one it
  // leaves alone. Rows 0 to 19 must keep colour 15.
  gr_fill_box(0, 0, gr_state.max_x, gr_state.max_y, 15, GR_PSET);
  grid_redraw_all();
  EXPECT_EQ(gr_state.max_y, machine.screen_height - 1);
  EXPECT_EQ(ms_pointer.shown, 1);
  ms_pointer_hide();
  EXPECT_TRUE(test_screen_is([](int x, int y) { return y < 20 ? 15 : expected_color(x, y); }));
}

TEST(grid, redraw_all_puts_the_pointer_on_the_cursor_cell) {
  test_start_view(2, 2);
  pat_state.cursor_x = 5;
  pat_state.cursor_y = 7;
  grid_redraw_all();
  EXPECT_EQ(ms_pointer.shown, 1);
  // The pointer's position is 7 dots left of and above the centre of the cursor's cell: column 5
  // has its centre at 172, giving 165.
  EXPECT_EQ(ms_pointer.x, 152 + 4 * 5 - 7);
  EXPECT_EQ(ms_pointer.y, 32 + 4 * 7 - 7);
}

// The font's cell over the grid: the view of expected_color with the cell's lines (baseline, then
// the right and bottom edges, as far as both the cell and the grid reach) in colour 13, and the
// preview's edge in colour 13 where no set dot stands on it.
GridCell test_cell = GRID_NO_CELL;
// The grid asks this function for the cell, so a test changes the cell by assigning test_cell and
// need not set the source again.
GridCell test_cell_source() { return test_cell; }

int expected_with_cell(int x, int y) {
  const GridCell c = test_cell;
  const int width = pat_width(), height = pat_height();
  const int across = std::min<int>(c.width, width), down = std::min<int>(c.height, height);
  const int px = x - PREVIEW_LEFT, py = y - PREVIEW_TOP;
  const bool set_here = px >= 0 && px < width && py >= 0 && py < height && pat_dot(px, py);
  // The preview's right edge goes down to the bottom edge's row when the cell's height fits, so
  // the two meet in a corner. Otherwise it stops at the pattern's last row. For 8 x 16 in 11 x 21
  // it is column 8, rows 0 to 16.
  const int last_row = c.height <= height ? c.height : height - 1;
  // The preview's edge lies on dots that may belong to the pattern, so a set dot there wins. A
  // cell as wide as the pattern has its edge just outside the preview, where no set dot can hide
  // it.
  if (!set_here && ((c.width <= width && px == c.width && py >= 0 && py <= last_row) ||
                    (c.height <= height && py == c.height && px >= 0 && px < across)))
    return 13;
  const bool in_x = x >= GRID_LEFT && x <= GRID_LEFT + 4 * across;
  const bool in_y = y >= GRID_TOP && y <= GRID_TOP + 4 * down;
  if (c.width <= width && x == GRID_LEFT + 4 * c.width && in_y) return 13;
  if (c.height <= height && y == GRID_TOP + 4 * c.height && in_x) return 13;
  // A baseline of -1 means none. One below the part of the cell that the pattern reaches is not
  // drawn either: baseline 20 in a pattern of 11 rows gives no line.
  if (c.baseline >= 0 && c.baseline <= down && y == GRID_TOP + 4 * c.baseline && in_x) return 13;
  return expected_color(x, y);
}

TEST(grid, a_fonts_cell_shows_over_the_grid_and_beside_the_preview) {
  const struct {
    const char* name;
    GridCell cell;
    int16_t xsize, ysize;
  } cases[] = {
      {"8 x 16 in 11 x 21, no baseline", {8, 16, -1}, 1, 2},
      {"with a baseline", {8, 16, 12}, 1, 2},
      {"the baseline at the bottom", {8, 16, 16}, 1, 2},
      {"as wide and high as the pattern", {11, 21, 0}, 1, 2},
      {"wider and higher than the pattern", {16, 24, 20}, 1, 1},
      {"on major lines", {10, 20, 10}, 2, 2},
  };
  grid_set_cell_source(test_cell_source);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_cell = c.cell;
    test_start_view(c.xsize, c.ysize);
    pat_put(0, 0, 1);
    pat_put(c.cell.width, 0, 1);  // on the preview's edge, or just outside the size
    grid_redraw_all();
    ms_pointer_hide();
    EXPECT_FALSE(grid_cell_stale());
    EXPECT_TRUE(test_screen_is(expected_with_cell));
  }
  // The source outlives the test, so without this the cell would still be drawn in the tests that
  // follow.
  grid_set_cell_source(nullptr);
  test_cell = GRID_NO_CELL;
}

TEST(grid, dots_on_the_cells_edge_keep_the_lines_and_the_edge) {
  grid_set_cell_source(test_cell_source);
  test_cell = {8, 16, 12};
  test_start_view(1, 2);
  grid_redraw_all();
  ms_pointer_hide();
  // Cells on both sides of every line of the cell, and the corner beyond it.
  const int16_t cells[][2] = {{7, 0}, {8, 0}, {3, 15}, {3, 16}, {3, 11}, {3, 12}, {8, 16}, {7, 15}};
  for (const auto& xy : cells) {
    SCOPED_TRACE(std::to_string(xy[0]) + "," + std::to_string(xy[1]));
    grid_update(pat_put(xy[0], xy[1], 1));
    EXPECT_TRUE(test_screen_is(expected_with_cell));
    // This rectangle is the whole 11 x 21 pattern. Clearing a dot at column 8 or row 16 has to
    // bring back the piece of the preview's edge that the dot covered.
    grid_update(pat_fill({0, 0, 10, 20}, 0));
    EXPECT_TRUE(test_screen_is(expected_with_cell));
  }
  // Another cell from the source: the screen is stale until the next full redraw.
  test_cell = GRID_NO_CELL;
  EXPECT_TRUE(grid_cell_stale());
  grid_redraw_all();
  ms_pointer_hide();
  EXPECT_FALSE(grid_cell_stale());
  EXPECT_TRUE(test_screen_is(expected_color)) << "outside a font the grid is the plain one";
  grid_set_cell_source(nullptr);
}

TEST(grid, range_frame_inverts_its_outline_but_the_corners) {
  const struct {
    const char* name;
    Rect cells;
  } cases[] = {
      {"one cell", {4, 4, 4, 4}},
      {"one row", {2, 3, 6, 3}},
      {"one column", {7, 1, 7, 5}},
      {"block", {1, 2, 8, 9}},
  };
  test_start_view(2, 2);
  // The one-row case runs through this set cell, so inverting is checked on a filled cell as well
  // as on the background and the lines.
  pat_put(4, 3, 1);
  grid_redraw_all();
  ms_pointer_hide();
  const std::vector<int> before = capture();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid_draw_range(&c.cells);
    // The frame runs through the centres of the outer cells, not along the grid lines.
    const int x1 = 152 + 4 * c.cells.x1, y1 = 32 + 4 * c.cells.y1;
    const int x2 = 152 + 4 * c.cells.x2, y2 = 32 + 4 * c.cells.y2;
    int inverted = 0;
    for (int y = 0; y <= gr_state.max_y; ++y)
      for (int x = 0; x <= gr_state.max_x; ++x) {
        const bool outline = ((y == y1 || y == y2) && x >= x1 && x <= x2) ||
                             ((x == x1 || x == x2) && y >= y1 && y <= y2);
        const bool corner = (x == x1 || x == x2) && (y == y1 || y == y2);
        const int old = before[y * (gr_state.max_x + 1) + x];
        // Inverting is an XOR with the shown value of colour 12. The corners stay as they were, so
        // a frame around a single cell, where all four corners are the same dot, changes nothing.
        const int want = outline && !corner ? old ^ test_color_shown(12) : old;
        inverted += want != old;
        // ASSERT ends the test at the first wrong dot, where EXPECT could report one failure for
        // each dot of the screen.
        ASSERT_EQ(test_dot_color(x, y), want) << x << "," << y;
      }
    if (c.cells.x1 == c.cells.x2 && c.cells.y1 == c.cells.y2) {
      EXPECT_EQ(inverted, 0);
    }
    grid_draw_range(&c.cells);
    EXPECT_TRUE(capture() == before) << "drawing the frame twice restores the screen";
  }
}

struct Step {
  const char* name;
  int16_t x, y, dx, dy;  // start, step
  int16_t want_x, want_y;
};

TEST(grid, cursor_step_is_taken_whole_or_not_at_all) {
  // Size 2 x 2: columns and rows 0..20.
  const Step cases[] = {
      {"inside", 3, 3, 1, 0, 4, 3},
      {"diagonal inside", 3, 3, -2, 5, 1, 8},
      {"onto the last column", 18, 0, 2, 1, 20, 1},
      {"one beyond the last column", 20, 5, 1, 0, 20, 5},
      {"row part refused with the column part", 20, 5, 1, 1, 20, 5},
      {"three columns from two before the edge", 18, 0, 3, 1, 18, 0},
      {"column part refused with the row part", 5, 20, -1, 1, 5, 20},
      {"left of column 0", 0, 4, -1, 0, 0, 4},
      {"above row 0", 4, 0, 0, -1, 4, 0},
      {"a long mouse step", 10, 10, -128, 0, 10, 10},
  };
  test_start_view(2, 2);
  grid_redraw_all();
  for (const Step& c : cases) {
    SCOPED_TRACE(c.name);
    ed_cursor_move_to(c.x, c.y);
    // If either part of a step leaves the limits, neither is taken. From 18,0 the step 3,1 would
    // reach column 21, so the row stays 0 too.
    ed_cursor_step(c.dx, c.dy);
    EXPECT_EQ(pat_state.cursor_x, c.want_x);
    EXPECT_EQ(pat_state.cursor_y, c.want_y);
    EXPECT_EQ(ms_pointer.x, 152 + 4 * c.want_x - 7);
    EXPECT_EQ(ms_pointer.y, 32 + 4 * c.want_y - 7);
    EXPECT_EQ(ms_pointer.shown, 1);
  }
}

TEST(grid, cursor_stays_inside_narrowed_limits) {
  test_start_view(2, 2);
  grid_redraw_all();
  ed_cursor_move_to(7, 7);
  // The last two arguments are ends, not last cells: 5, 5, 10, 10 allows cells 5 to 9. That is why
  // 9,9 is reached and one more step to the right is refused.
  ed_limits_set(5, 5, 10, 10);
  ed_cursor_move_to(4, 7);
  EXPECT_EQ(pat_state.cursor_x, 7);
  ed_cursor_move_to(9, 9);
  EXPECT_EQ(pat_state.cursor_x, 9);
  EXPECT_EQ(pat_state.cursor_y, 9);
  ed_cursor_step(1, 0);
  EXPECT_EQ(pat_state.cursor_x, 9);
  ed_cursor_step(-4, -4);
  EXPECT_EQ(pat_state.cursor_x, 5);
  EXPECT_EQ(pat_state.cursor_y, 5);
  ed_cursor_step(0, -1);
  EXPECT_EQ(pat_state.cursor_y, 5);
}

TEST(grid, limits_200_give_the_whole_largest_pattern_back) {
  test_start_view(pat_max_size.xsize, pat_max_size.ysize);
  grid_redraw_all();
  ed_limits_set(3, 3, 6, 6);
  // Ends beyond the pattern are cut down to its size, 121 columns here. The narrow limits set just
  // before show that the range can grow again.
  ed_limits_set(0, 0, 200, 200);
  EXPECT_EQ(ed_limits.xmin, 0);
  EXPECT_EQ(ed_limits.ymin, 0);
  EXPECT_EQ(ed_limits.xend, 121);
  EXPECT_EQ(ed_limits.yend, machine_max_height(machine));
  const int16_t last_y = static_cast<int16_t>(ed_limits.yend - 1);
  ed_cursor_step(120, 0);
  ed_cursor_step(0, last_y);
  EXPECT_EQ(pat_state.cursor_x, 120);
  EXPECT_EQ(pat_state.cursor_y, last_y);
  ed_cursor_step(1, 0);
  ed_cursor_step(0, 1);
  EXPECT_EQ(pat_state.cursor_x, 120);
  EXPECT_EQ(pat_state.cursor_y, last_y);
}

TEST(grid, cursor_home_draws_nothing) {
  test_start_view(2, 2);
  grid_redraw_all();
  ed_cursor_move_to(6, 6);
  ed_limits_set(2, 2, 8, 8);
  // The pointer is still shown while the screen is captured, so moving it to the new cell would
  // count as drawing. ed_cursor_home changes the cursor and the limits and leaves the screen to
  // its caller.
  const std::vector<int> before = capture();
  EXPECT_EQ(ed_cursor_home(), 1);
  EXPECT_EQ(pat_state.cursor_x, 0);
  EXPECT_EQ(pat_state.cursor_y, 0);
  EXPECT_EQ(ed_limits.xmin, 0);
  EXPECT_EQ(ed_limits.xend, 21);
  EXPECT_EQ(ed_limits.yend, 21);
  EXPECT_TRUE(capture() == before);
}

}  // namespace
