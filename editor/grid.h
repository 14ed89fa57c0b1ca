#pragma once
// The grid view: the pattern enlarged, one 4-dot cell per dot, with an actual-size preview;
// the cell cursor (the pointer sprite on the cursor cell's centre). The view holds no state: it
// repaints the cells the pattern's operations say they changed (grid_update), and ed_set_dot and
// ed_clear_dot change one dot and repaint its cell.
#include <cstdint>

#include "display/gr.h"

constexpr int16_t GRID_LEFT = 150;
constexpr int16_t GRID_TOP = 30;
constexpr int16_t CELL_PITCH = 4;
constexpr int16_t PREVIEW_LEFT = 10;
constexpr int16_t PREVIEW_TOP = 30;

extern const uint8_t grid_dot_bitmap[7];

void grid_cell_to_screen(int16_t x, int16_t y, int16_t* sx, int16_t* sy);
void grid_draw_cell_on(int16_t x, int16_t y);
void grid_draw_cell_off(int16_t x, int16_t y);
void grid_update(const Rect& cells);  // repaints these cells from the pattern
void ed_set_dot(int16_t x, int16_t y);
void ed_clear_dot(int16_t x, int16_t y);
void grid_draw_lines();
void grid_draw_dots();
void grid_draw_cursor();
int16_t grid_redraw_all();
void grid_draw_range(const Rect* r);
void ed_cursor_move_to(int16_t x, int16_t y);
void ed_cursor_step(int16_t dx, int16_t dy);
int16_t ed_cursor_home();
