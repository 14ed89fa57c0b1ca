#include "editor/grid.h"

#include "display/pointer.h"
#include "editor/pattern.h"

// Colours of the view.
static constexpr int16_t GRID_MINOR_COLOR = 9;
static constexpr int16_t GRID_MAJOR_COLOR = 10;
static constexpr int16_t GRID_RANGE_COLOR = 12;
static constexpr int16_t GRID_DOT_COLOR = 14;
static constexpr int16_t GRID_BACKGROUND = 0;

// A set cell: 3 x 3 dots, header width 3 and height 3 (little-endian), then one byte per row.
const uint8_t grid_dot_bitmap[7] = {3, 0, 3, 0, 0xE0, 0xE0, 0xE0};

void grid_cell_to_screen(int16_t x, int16_t y, int16_t* sx, int16_t* sy) {
  *sx = static_cast<int16_t>(GRID_LEFT + 2 + CELL_PITCH * x);
  *sy = static_cast<int16_t>(GRID_TOP + 2 + CELL_PITCH * y);
}

static void grid_draw_cell(int16_t x, int16_t y, int16_t color) {
  int16_t sx, sy;
  grid_cell_to_screen(x, y, &sx, &sy);
  gr_put_bitmap(static_cast<int16_t>(sx - 1), static_cast<int16_t>(sy - 1), grid_dot_bitmap, color,
                GR_PSET);
  gr_pset(static_cast<int16_t>(PREVIEW_LEFT + x), static_cast<int16_t>(PREVIEW_TOP + y), color,
          GR_PSET);
}

void grid_draw_cell_on(int16_t x, int16_t y) { grid_draw_cell(x, y, GRID_DOT_COLOR); }
void grid_draw_cell_off(int16_t x, int16_t y) { grid_draw_cell(x, y, GRID_BACKGROUND); }

// The view follows the model: whatever changed the dots hands over the cells it changed.
void grid_update(const Rect& cells) {
  for (int16_t y = cells.y1; y <= cells.y2; ++y)
    for (int16_t x = cells.x1; x <= cells.x2; ++x) {
      if (pat_dot(x, y))
        grid_draw_cell_on(x, y);
      else
        grid_draw_cell_off(x, y);
    }
}

void ed_set_dot(int16_t x, int16_t y) { grid_update(pat_put(x, y, 1)); }
void ed_clear_dot(int16_t x, int16_t y) { grid_update(pat_put(x, y, 0)); }

// Lines k = 0 and 1 of every ten are major, the eight between them minor. The minor lines go first
// so that the major ones cross over them.
void grid_draw_lines() {
  const int16_t xsize = pat_size.xsize;
  const int16_t ysize = pat_size.ysize;
  const int16_t right = static_cast<int16_t>(GRID_LEFT + 4 + 40 * xsize);
  const int16_t bottom = static_cast<int16_t>(GRID_TOP + 4 + 40 * ysize);

  for (int i = 0; i < xsize; ++i)
    for (int j = 0; j < 8; ++j)
      gr_vline(static_cast<int16_t>(GRID_LEFT + 8 + 40 * i + 4 * j), GRID_TOP, bottom,
               GRID_MINOR_COLOR, GR_PSET);
  for (int i = 0; i < ysize; ++i)
    for (int j = 0; j < 8; ++j)
      gr_hline(GRID_LEFT, right, static_cast<int16_t>(GRID_TOP + 8 + 40 * i + 4 * j),
               GRID_MINOR_COLOR, GR_PSET);
  for (int i = 0; i <= xsize; ++i) {
    gr_vline(static_cast<int16_t>(GRID_LEFT + 40 * i), GRID_TOP, bottom, GRID_MAJOR_COLOR, GR_PSET);
    gr_vline(static_cast<int16_t>(GRID_LEFT + 4 + 40 * i), GRID_TOP, bottom, GRID_MAJOR_COLOR,
             GR_PSET);
  }
  for (int i = 0; i <= ysize; ++i) {
    gr_hline(GRID_LEFT, right, static_cast<int16_t>(GRID_TOP + 40 * i), GRID_MAJOR_COLOR, GR_PSET);
    gr_hline(GRID_LEFT, right, static_cast<int16_t>(GRID_TOP + 4 + 40 * i), GRID_MAJOR_COLOR,
             GR_PSET);
  }
}

void grid_draw_dots() {
  const int16_t width = pat_width();
  const int16_t height = pat_height();
  for (int16_t y = 0; y < height; ++y)
    for (int16_t x = 0; x < width; ++x)
      if (pat_dot(x, y)) grid_draw_cell_on(x, y);
}

void grid_draw_cursor() {
  int16_t sx, sy;
  grid_cell_to_screen(ed_cursor_x, ed_cursor_y, &sx, &sy);
  ms_pointer_hide();
  ms_pointer_move(sx, sy);
  ms_pointer_show();
}

int16_t grid_redraw_all() {
  ms_pointer_hide();
  gr_fill_box(0, 20, gr_max_x, gr_max_y, GRID_BACKGROUND, GR_PSET);
  grid_draw_lines();
  grid_draw_dots();
  grid_draw_cursor();
  return 1;
}

void grid_draw_range(const Rect* r) {
  int16_t x1, y1, x2, y2;
  grid_cell_to_screen(r->x1, r->y1, &x1, &y1);
  grid_cell_to_screen(r->x2, r->y2, &x2, &y2);
  gr_frame(x1, y1, x2, y2, GRID_RANGE_COLOR, GR_XOR);
}

void ed_cursor_move_to(int16_t x, int16_t y) {
  if (x < ed_limits.xmin || x >= ed_limits.xend || y < ed_limits.ymin || y >= ed_limits.yend) return;
  ed_cursor_x = x;
  ed_cursor_y = y;
  grid_draw_cursor();
}

// A step is taken whole or not at all: no clamping to the edge.
void ed_cursor_step(int16_t dx, int16_t dy) {
  ed_cursor_move_to(static_cast<int16_t>(ed_cursor_x + dx), static_cast<int16_t>(ed_cursor_y + dy));
}

int16_t ed_cursor_home() {
  ed_cursor_x = 0;
  ed_cursor_y = 0;
  ed_limits_reset();
  return 1;
}
