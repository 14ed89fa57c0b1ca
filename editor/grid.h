#pragma once
// The grid view: the pattern enlarged, one 4-dot cell per dot, with an actual-size preview;
// the cell cursor (the pointer sprite on the cursor cell's centre). The view keeps only the font
// cell it shows (grid_cell_stale compares it with its source's); it repaints the cells the
// pattern's operations say they changed (grid_update), and ed_set_dot and ed_clear_dot change one
// dot and repaint its cell. The cursor's moves (ed_cursor_*) are declared here too: each moves the
// cursor of editor/pattern.h and draws it.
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

extern const uint8_t grid_dot_bitmap[7];

// The cell of the font the pattern belongs to, in dots from the pattern's top-left corner.
struct GridCell {
  int16_t width, height;  // 0 x 0: the pattern is in no font
  int16_t baseline;       // rows above the baseline; -1: the font has none
  int16_t advance = -1;   // the glyph's width, 0 up to the pattern's; -1: none shown
};
constexpr GridCell GRID_NO_CELL = {0, 0, -1};
inline bool grid_same_cell(const GridCell& a, const GridCell& b) {
  return a.width == b.width && a.height == b.height && a.baseline == b.baseline && a.advance == b.advance;
}
// Where the view asks for the cell at each full redraw (the file layer knows the pattern's font);
// without a source there is none.
void grid_set_cell_source(GridCell (*source)());
// True when the source now gives another cell than the one on the screen: the caller redraws all.
bool grid_cell_stale();
// Run after every full redraw and every repaint of cells (the file layer's sample line); none by
// default.
void grid_set_after_draw(void (*hook)());

void grid_cell_to_screen(int16_t x, int16_t y, int16_t* sx, int16_t* sy);
void grid_draw_cell_on(int16_t x, int16_t y);
void grid_draw_cell_off(int16_t x, int16_t y);
void grid_update(const Rect& cells);  // repaints these cells from the pattern
void ed_set_dot(int16_t x, int16_t y);
void ed_clear_dot(int16_t x, int16_t y);
void grid_draw_lines();
void grid_draw_dots();
void grid_draw_cursor();
int16_t grid_redraw_all();  // all below the menu lines, the pointer drawn at the cursor last
void grid_draw_range(const Rect* r);
void ed_cursor_move_to(int16_t x, int16_t y);
void ed_cursor_step(int16_t dx, int16_t dy);
int16_t ed_cursor_home();
