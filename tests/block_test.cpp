/*
 * Drives the block operations (fill, delete, copy, move and the two mirrors) through the Edit menu
 * with scripted keys and mouse steps. A test starts the editor, puts dots in the pattern and hands
 * a script to the menu, then checks the dots and the final screen. The first corner of a block is
 * the cell the cursor stands on when the operation starts, so the cursor has to be placed before
 * the script runs. expect_clean_end comes last because it repaints the grid.
 */
#include "editor/block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/cursor.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "support/editor.h"
#include "support/vram.h"
#include "support/watch.h"

namespace {

// The pattern's top-left corner as text, one string per row, "1" set and "0" clear.
void put_rows(const std::vector<std::string>& rows) {
  // Only the cells covered by the given strings are written. Shorter or fewer rows leave the rest
  // of the pattern as test_start_editor left it.
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) pat_put(x, y, rows[y][x] == '1');
  // The screen has to show the new cells before an operation starts, since expect_clean_end later
  // compares it with a full redraw.
  grid_redraw_all();
}

std::vector<std::string> get_rows(std::size_t count, std::size_t width) {
  std::vector<std::string> rows(count);
  for (std::size_t y = 0; y < count; ++y)
    for (std::size_t x = 0; x < width; ++x) rows[y] += pat_dot(x, y) ? '1' : '0';
  return rows;
}

std::vector<int> editing_area() {
  std::vector<int> dots;
  for (int y = 20; y <= gr_state.max_y; ++y)
    for (int x = 0; x <= gr_state.max_x; ++x) dots.push_back(test_dot_color(x, y));
  return dots;
}

std::vector<int> menu_bar() {
  std::vector<int> dots;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x <= gr_state.max_x; ++x) dots.push_back(test_dot_color(x, y));
  return dots;
}

// What every operation leaves behind: no range, the whole pattern as limits, and on the screen
// exactly what a full redraw of the pattern shows (no frame left, every cell painted as stored).
void expect_clean_end() {
  EXPECT_EQ(ed_block.active, 0);
  EXPECT_EQ(ed_limits.xmin, 0);
  EXPECT_EQ(ed_limits.ymin, 0);
  // The end limits are one past the last cell: they equal the width and height, while cells count
  // from 0.
  EXPECT_EQ(ed_limits.xend, pat_width());
  EXPECT_EQ(ed_limits.yend, pat_height());
  EXPECT_EQ(ms_pointer.shown, 1);
  // The picture has to be taken before the redraw. Taken after it, the redraw would be compared
  // with itself and a leftover frame would go unnoticed.
  const std::vector<int> after = editing_area();
  grid_redraw_all();
  EXPECT_TRUE(after == editing_area()) << "the screen differs from a full redraw";
}

// Runs the operation through the Edit menu: its hot key, the steps, then Esc to leave the menu.
void run_op(char op, const std::vector<WatchStep>& steps) {
  // 'F' becomes 'f', the hot key. The steps must finish the operation themselves, by Enter, Esc or
  // a click, because the Esc added here is meant for the menu. An operation still open would take
  // that Esc, and the menu would then ask for input beyond the script.
  watch_start(w_join({{w_char(static_cast<char>(op - 'A' + 'a'))}, steps, {w_key(HK_ESC)}}));
  EXPECT_EQ(ed_edit_menu(), 0);
  EXPECT_EQ(watch_overrun(), 0) << "the script did not end the operation";
  EXPECT_EQ(watch_pending(), 0) << "the operation ended before the script did";
  watch_stop();
}

const WatchStep ENTER = w_key(HK_ENTER), ESC = w_key(HK_ESC);
const WatchStep LEFT = w_key(HK_LEFT), RIGHT = w_key(HK_RIGHT);
const WatchStep UP = w_key(HK_UP), DOWN = w_key(HK_DOWN);

// One operation on a freshly started editor. Only the top-left area covered by "after" is
// compared, and its first row gives the width for all rows, so it must hold at least one row.
struct OpCase {
  const char* name;
  char op;
  std::vector<std::string> before;  // the pattern's top-left rows
  int16_t cursor_x, cursor_y;       // the first corner
  // Without the Esc that leaves the menu, which run_op adds.
  std::vector<WatchStep> steps;
  std::vector<std::string> after;
  int16_t want_x, want_y;  // where the cursor is left
};

TEST(block, operations_on_small_ranges) {
  const std::vector<std::string> empty = {"00000000", "00000000", "00000000"};
  const std::vector<std::string> glyph = {"01100000", "10010000", "11110000"};
  // Copy and move take two confirmations: the first fixes the second corner, the next places the
  // block, which the cursor drags by that corner. In the 5 x 1 move the range is columns 1 to 5
  // with the cursor on 5; one step right puts the cursor on 6 and the block on 2 to 6. In "copy
  // clears the target's cells", the block "100" goes from columns 0 to 2 to columns 4 to 6 and
  // replaces "111" there, so clear cells are copied too.
  const OpCase cases[] = {
      {"fill of one cell without moving", 'F', empty, 4, 1, {ENTER},
       {"00000000", "00001000", "00000000"}, 4, 1},
      {"fill selected down and right", 'F', empty, 2, 0, {RIGHT, RIGHT, RIGHT, DOWN, ENTER},
       {"00111100", "00111100", "00000000"}, 5, 1},
      {"fill selected up and left", 'F', empty, 5, 1, {LEFT, LEFT, LEFT, UP, ENTER},
       {"00111100", "00111100", "00000000"}, 2, 0},
      {"fill selected with the mouse, confirmed with e", 'F', empty, 2, 0,
       {w_cells(3, 1), w_char('e')}, {"00111100", "00111100", "00000000"}, 5, 1},
      {"delete", 'D', {"11111111", "11111111"}, 6, 1, {LEFT, LEFT, LEFT, UP, ENTER},
       {"11100001", "11100001"}, 3, 0},
      {"esc at End changes nothing", 'F', glyph, 0, 0, {RIGHT, DOWN, ESC}, glyph, 1, 1},
      {"right click at End changes nothing", 'D', glyph, 0, 0,
       {DOWN, w_buttons(false, true)}, glyph, 0, 1},
      {"copy with offset 0", 'C', glyph, 0, 0, {RIGHT, RIGHT, RIGHT, DOWN, DOWN, ENTER, ENTER}, glyph,
       3, 2},
      {"move with offset 0", 'M', glyph, 0, 0, {RIGHT, RIGHT, RIGHT, DOWN, DOWN, ENTER, ENTER}, glyph,
       3, 2},
      {"move of 5 x 1 one column right", 'M', {"01111100"}, 1, 0,
       {RIGHT, RIGHT, RIGHT, RIGHT, ENTER, RIGHT, ENTER}, {"00111110"}, 6, 0},
      {"copy clears the target's cells that are clear in the block", 'C', {"10001110"}, 0, 0,
       w_join({w_repeat(RIGHT, 2), {ENTER}, w_repeat(RIGHT, 4), {w_char('p')}}), {"10001000"}, 6, 0},
      {"copy placed with a left click", 'C', {"11000000"}, 0, 0,
       {RIGHT, ENTER, w_cells(2, 1), w_buttons(true, false)},
       {"11000000", "00110000"}, 3, 1},
      {"overlapping move right", 'M', {"01010000"}, 1, 0, {RIGHT, RIGHT, ENTER, RIGHT, ENTER},
       {"00101000"}, 4, 0},
      {"overlapping move up and left", 'M', {"00000000", "00110000", "00011000"}, 2, 1,
       {RIGHT, RIGHT, DOWN, ENTER, LEFT, UP, ENTER}, {"01100000", "00110000", "00000000"}, 3, 1},
      {"esc at Place changes nothing", 'C', glyph, 0, 0,
       {RIGHT, DOWN, ENTER, RIGHT, RIGHT, DOWN, ESC}, glyph, 3, 2},
      {"esc at Place of a move changes nothing", 'M', glyph, 0, 0,
       {RIGHT, DOWN, ENTER, RIGHT, RIGHT, DOWN, ESC}, glyph, 3, 2},
      {"h mirror of set, clear, clear", 'H', {"01000000"}, 1, 0, {RIGHT, RIGHT, ENTER},
       {"00010000"}, 3, 0},
      {"h mirror of a block", 'H', glyph, 2, 2, {LEFT, LEFT, UP, UP, ENTER},
       {"11000000", "00110000", "11110000"}, 0, 0},
      {"h mirror of one column", 'H', glyph, 1, 0, {DOWN, DOWN, ENTER}, glyph, 1, 2},
      {"v mirror of set, clear, clear", 'V', {"01000000", "00000000", "00000000"}, 1, 0,
       {DOWN, DOWN, ENTER}, {"00000000", "00000000", "01000000"}, 1, 2},
      {"v mirror of a block", 'V', glyph, 0, 0, {RIGHT, RIGHT, RIGHT, DOWN, DOWN, ENTER},
       {"11110000", "10010000", "01100000"}, 3, 2},
      {"v mirror of one row", 'V', glyph, 0, 0, {RIGHT, RIGHT, RIGHT, ENTER}, glyph, 3, 0},
      {"esc at End of a mirror", 'V', glyph, 0, 0, {DOWN, ESC}, glyph, 0, 1},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new start for each case keeps the dots and cursor of one case out of the next.
    test_start_editor();
    put_rows(c.before);
    ed_cursor_move_to(c.cursor_x, c.cursor_y);
    run_op(c.op, c.steps);
    EXPECT_EQ(get_rows(c.after.size(), c.after[0].size()), c.after);
    // The cursor stays where the last step took it, also after Esc: on the second corner, or on
    // the corner it dragged to the target.
    EXPECT_EQ(pat_state.cursor_x, c.want_x);
    EXPECT_EQ(pat_state.cursor_y, c.want_y);
    expect_clean_end();
  }
}

// Whichever corner comes first, the stored range has x1 <= x2 and y1 <= y2. From (2, 5) the mouse
// step of 3 right and 2 up ends at (5, 3), which still gives (2, 3)..(5, 5). In the last case the
// cursor goes from column 5 to 1 and back to 2, so the selection has to shrink again.
TEST(block, selection_in_either_direction_gives_the_same_range) {
  const struct {
    const char* name;
    int16_t x, y;
    std::vector<WatchStep> steps;
  } cases[] = {
      {"from top left", 2, 3, {RIGHT, RIGHT, RIGHT, DOWN, DOWN, ENTER}},
      {"from bottom right", 5, 5, {LEFT, LEFT, LEFT, UP, UP, ENTER}},
      {"from bottom left", 2, 5, {w_cells(3, -2), ENTER}},
      {"past the end and back", 5, 5, {LEFT, LEFT, LEFT, LEFT, UP, UP, RIGHT, ENTER}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_start_editor();
    grid_redraw_all();
    ed_cursor_move_to(c.x, c.y);
    run_op('F', c.steps);
    // The range keeps its values after the operation has ended; only the active flag is cleared.
    EXPECT_EQ(ed_block.range.x1, 2);
    EXPECT_EQ(ed_block.range.y1, 3);
    EXPECT_EQ(ed_block.range.x2, 5);
    EXPECT_EQ(ed_block.range.y2, 5);
    // Fill set the range and nothing else.
    for (int16_t y = 0; y < 8; ++y)
      for (int16_t x = 0; x < 8; ++x)
        EXPECT_EQ(pat_dot(x, y), x >= 2 && x <= 5 && y >= 3 && y <= 5) << x << "," << y;
    expect_clean_end();
  }
}

// Surplus steps at an edge are dropped. With columns and rows 0 to 20, a block 3 wide can start no
// further right than 18, and one 2 high no lower than 19.
TEST(block, placement_frame_stops_at_each_edge) {
  // A 3 x 2 block at (5, 5)..(7, 6), selected from its top-left corner.
  const struct {
    const char* name;
    // In the mouse case the block's left column goes from 5 to 2. The next step would make it -1
    // and is dropped with its row part, and the last one leads to column 0, row 6. Had the row
    // part been kept, the block would land on row 7.
    std::vector<WatchStep> steps;
    int16_t x1, y1;  // where the block lands
  } cases[] = {
      {"left", w_repeat(LEFT, 10), 0, 5},
      {"right", w_repeat(RIGHT, 20), 18, 5},
      {"top", w_repeat(UP, 10), 5, 0},
      {"bottom", w_repeat(DOWN, 20), 5, 19},
      // The second mouse step would push the block out on the left: refused whole, row included.
      {"mouse step refused whole", {w_cells(-3, 0), w_cells(-3, 1), w_cells(-2, 1)}, 0, 6},
  };
  // The two rows differ and neither is symmetric, so a swapped or mirrored block fails the cell
  // checks below.
  const std::vector<std::string> block = {"101", "011"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_start_editor();
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col) pat_put(5 + col, 5 + r, block[r][col] == '1');
    grid_redraw_all();
    ed_cursor_move_to(5, 5);
    run_op('M', w_join({{RIGHT, RIGHT, DOWN, ENTER}, c.steps, {ENTER}}));
    int count = 0;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x) count += pat_dot(x, y);
    // The block has four set cells, so a total of four over the whole pattern also proves that the
    // old place was cleared.
    EXPECT_EQ(count, 4) << "the block stayed whole";
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col)
        EXPECT_EQ(pat_dot(c.x1 + col, c.y1 + r), block[r][col] == '1')
            << "block cell " << col << "," << r;
    expect_clean_end();
  }
}

// The first Enter ends the selection on the starting cell (3, 3). From there 17 steps reach 20. In
// the last case five steps left stop at column 0 after three, and two steps up reach row 1.
TEST(block, one_cell_block_goes_to_any_cell) {
  const struct {
    const char* name;
    std::vector<WatchStep> steps;
    int16_t x, y;
  } cases[] = {
      {"last cell", w_join({w_repeat(RIGHT, 17), w_repeat(DOWN, 17)}), 20, 20},
      {"first cell", w_join({w_repeat(LEFT, 3), w_repeat(UP, 3)}), 0, 0},
      {"not past the edge", w_join({w_repeat(LEFT, 5), w_repeat(UP, 2)}), 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_start_editor();
    put_rows({"0000", "0000", "0000", "0001"});
    ed_cursor_move_to(3, 3);
    run_op('C', w_join({{ENTER}, c.steps, {ENTER}}));
    // A copy leaves its source set.
    EXPECT_EQ(pat_dot(3, 3), 1);
    EXPECT_EQ(pat_dot(c.x, c.y), 1);
    EXPECT_EQ(pat_state.cursor_x, c.x);
    EXPECT_EQ(pat_state.cursor_y, c.y);
    expect_clean_end();
  }
}

TEST(block, place_limits_follow_the_block_edges) {
  // Block (4, 3)..(7, 6), selected to its bottom-right corner, so that the cursor drags it by
  // that corner: it stops with its left and top edges on column and row 0, its right and bottom
  // edges on 20.
  const struct {
    const char* name;
    std::vector<WatchStep> steps;
    int16_t x1, y1;  // where the block lands
  } cases[] = {
      {"top left", w_join({w_repeat(LEFT, 9), w_repeat(UP, 9)}), 0, 0},
      {"bottom right", w_join({w_repeat(RIGHT, 20), w_repeat(DOWN, 20)}), 17, 17},
  };
  // The mouse step takes the cursor from (4, 3) to (7, 6). Dragged to the top left, the cursor
  // stops at (3, 3), because the block's other corner is then at (0, 0); at the bottom right it
  // reaches (20, 20), with the block starting at 17.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_start_editor();
    // Two opposite corners are enough to show where a block of 4 x 4 has landed.
    pat_put(4, 3, 1);
    pat_put(7, 6, 1);
    grid_redraw_all();
    ed_cursor_move_to(4, 3);
    run_op('C', w_join({{w_cells(3, 3), ENTER}, c.steps, {ENTER}}));
    EXPECT_EQ(pat_dot(c.x1, c.y1), 1);
    EXPECT_EQ(pat_dot(c.x1 + 3, c.y1 + 3), 1);
    EXPECT_EQ(pat_state.cursor_x, c.x1 + 3);
    EXPECT_EQ(pat_state.cursor_y, c.y1 + 3);
    expect_clean_end();
  }
}

TEST(block, edit_menu_runs_operations_and_shows_its_bar_again) {
  test_start_editor();
  grid_redraw_all();
  ed_cursor_move_to(3, 3);
  // Opening the menu and leaving it at once gives the reference picture of its bar.
  watch_start({ESC});
  EXPECT_EQ(ed_edit_menu(), 0);
  watch_stop();
  const std::vector<int> edit_bar = menu_bar();

  // The cursor moves in the menu; f runs Fill; the pop-up chooses H mirror as its third item.
  watch_start({DOWN, w_char('f'), RIGHT, ENTER, ENTER, DOWN, DOWN, ENTER, RIGHT, ENTER,
                     ESC});
  // Down leads to (3, 4), f and Right select up to (4, 4), and Enter fills. The next Enter opens
  // the pop-up, where two Downs and Enter choose the mirror; Right and Enter then mirror columns 4
  // and 5.
  EXPECT_EQ(ed_edit_menu(), 0);
  EXPECT_EQ(watch_overrun(), 0);
  EXPECT_EQ(watch_pending(), 0);
  watch_stop();
  // Fill set (3, 4) and (4, 4); the mirror of (4..5, 4) turned "10" into "01".
  EXPECT_EQ(get_rows(5, 7)[4], "0001010");
  EXPECT_EQ(pat_state.cursor_x, 5);
  EXPECT_EQ(pat_state.cursor_y, 4);
  EXPECT_TRUE(menu_bar() == edit_bar) << "the Edit bar is shown again after an operation";
  expect_clean_end();
}

// The first Enter opens the pop-up and the first Esc closes only that. If it left the menu as
// well, three steps would still be pending at the end.
TEST(block, edit_menu_ignores_a_cancelled_popup_and_other_keys) {
  test_start_editor();
  put_rows({"0110"});
  watch_start({ENTER, ESC, w_char('q'), w_key(HK_SPACE), ESC});
  EXPECT_EQ(ed_edit_menu(), 0);
  EXPECT_EQ(watch_pending(), 0);
  watch_stop();
  EXPECT_EQ(get_rows(1, 4)[0], "0110");
  expect_clean_end();
}

}  // namespace
