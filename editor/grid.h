#pragma once
// The grid view: the pattern enlarged, one 4-dot cell per dot, with an actual-size preview, and
// the cell cursor drawn as the pointer sprite on its cell's centre. The view keeps only the font
// cell it shows (grid_cell_stale compares it with its source's); it repaints the cells the
// pattern's operations say they changed (grid_update), and ed_set_dot and ed_clear_dot change one
// dot and repaint its cell. Where the cursor stands and how it moves is the editor's
// (editor/cursor.h).
// - A pattern that is one glyph of a font also shows the font's cell: its right and bottom edges,
//   and the baseline where the font has one, as lines of a colour of their own over the grid's
//   lines, and the cell's edge beside the preview's dots; then the glyph's width, how far it
//   advances the pen, as a line of another colour over those where it is not the cell's right
//   edge. Without a cell the view is the plain grid.
#include <cstdint>

#include "display/gr.h"

constexpr int16_t GRID_LEFT = 150;
constexpr int16_t GRID_TOP = 30;
constexpr int16_t CELL_PITCH = 4;
constexpr int16_t PREVIEW_LEFT = 10;
constexpr int16_t PREVIEW_TOP = 30;

// The cell of the font the pattern belongs to, in dots from the pattern's top-left corner.
struct GridCell {
  int16_t width, height;  // 0 x 0: the pattern is in no font
  int16_t baseline;       // rows above the baseline; -1: the font has none
  int16_t advance = -1;   // the glyph's width, 0 up to the pattern's; -1: none shown
  bool operator==(const GridCell&) const = default;
};
constexpr GridCell GRID_NO_CELL = {0, 0, -1};
// Where the view asks for the cell at each full redraw (the file layer knows the pattern's font);
// without a source there is none.
void grid_set_cell_source(GridCell (*source)());
// True when the source now gives another cell than the one on the screen: the caller redraws all.
bool grid_cell_stale();
// Run after every full redraw and every repaint of cells (the file layer's sample line); none by
// default.
void grid_set_after_draw(void (*hook)());

void grid_update(const Rect& cells);  // repaints these cells from the pattern
void ed_set_dot(int16_t x, int16_t y);
void ed_clear_dot(int16_t x, int16_t y);
void grid_draw_cursor();  // the pointer moved to the cursor's cell
int16_t grid_redraw_all();  // all below the menu lines, the pointer drawn at the cursor last
void grid_draw_range(const Rect* r);  // the range's frame, drawn by exclusive-or
