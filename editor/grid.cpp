#include "editor/grid.h"

#include "display/pointer.h"
#include "editor/pattern.h"

// Colours of the view.
static constexpr int16_t GRID_MINOR_COLOR = 9;
static constexpr int16_t GRID_MAJOR_COLOR = 10;
static constexpr int16_t GRID_RANGE_COLOR = 12;
static constexpr int16_t GRID_DOT_COLOR = 14;
static constexpr int16_t GRID_BACKGROUND = 0;
// The font's cell: magenta on both machines, a colour nothing else of the editor uses (the
// PC-9801 shows its low three bits).
static constexpr int16_t GRID_CELL_COLOR = 13;
// The glyph's width: light cyan on the VGA, cyan on the PC-9801, also used by nothing else.
static constexpr int16_t GRID_ADVANCE_COLOR = 11;

static GridCell (*grid_cell_source)() = nullptr;
static GridCell grid_cell_shown = GRID_NO_CELL;  // the cell the screen shows now

static void (*grid_after_draw)() = nullptr;

void grid_set_cell_source(GridCell (*source)()) { grid_cell_source = source; }
void grid_set_after_draw(void (*hook)()) { grid_after_draw = hook; }

static GridCell grid_cell_wanted() { return grid_cell_source ? grid_cell_source() : GRID_NO_CELL; }

bool grid_cell_stale() { return grid_cell_wanted() != grid_cell_shown; }

// A dot of the preview on the cell's edge: the column right of the cell and the row below it.
static bool grid_on_cell_edge(int16_t x, int16_t y) {
  const GridCell& c = grid_cell_shown;
  if (c.width <= 0) return false;
  return (x == c.width && y <= c.height) || (y == c.height && x < c.width);
}

// A set cell: 3 x 3 dots, header width 3 and height 3 (little-endian), then one byte per row.
static const uint8_t grid_dot_bitmap[7] = {3, 0, 3, 0, 0xE0, 0xE0, 0xE0};

static void grid_cell_to_screen(int16_t x, int16_t y, int16_t* sx, int16_t* sy) {
  *sx = static_cast<int16_t>(GRID_LEFT + 2 + CELL_PITCH * x);
  *sy = static_cast<int16_t>(GRID_TOP + 2 + CELL_PITCH * y);
}

static void grid_draw_cell(int16_t x, int16_t y, int16_t color) {
  int16_t sx, sy;
  grid_cell_to_screen(x, y, &sx, &sy);
  gr_put_bitmap(static_cast<int16_t>(sx - 1), static_cast<int16_t>(sy - 1), grid_dot_bitmap, color,
                GR_PSET);
  // A clear dot on the cell's edge shows the edge in the preview; a set one shows as set.
  const int16_t preview = color == GRID_BACKGROUND && grid_on_cell_edge(x, y) ? GRID_CELL_COLOR : color;
  gr_pset(static_cast<int16_t>(PREVIEW_LEFT + x), static_cast<int16_t>(PREVIEW_TOP + y), preview,
          GR_PSET);
}

static void grid_draw_cell_on(int16_t x, int16_t y) { grid_draw_cell(x, y, GRID_DOT_COLOR); }
static void grid_draw_cell_off(int16_t x, int16_t y) { grid_draw_cell(x, y, GRID_BACKGROUND); }

// The view follows the model: whatever changed the dots hands over the cells it changed.
void grid_update(const Rect& cells) {
  for (int16_t y = cells.y1; y <= cells.y2; ++y)
    for (int16_t x = cells.x1; x <= cells.x2; ++x) {
      if (pat_dot(x, y))
        grid_draw_cell_on(x, y);
      else
        grid_draw_cell_off(x, y);
    }
  if (grid_after_draw) grid_after_draw();
}

void ed_set_dot(int16_t x, int16_t y) { grid_update(pat_put(x, y, 1)); }
void ed_clear_dot(int16_t x, int16_t y) { grid_update(pat_put(x, y, 0)); }

// Lines k = 0 and 1 of every ten are major, the eight between them minor. The minor lines go first
// so that the major ones cross over them.
static void grid_draw_lines() {
  const int16_t xsize = pat_state.size.xsize;
  const int16_t ysize = pat_state.size.ysize;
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

// The cell's lines over the grid's, each where the grid has that line: the baseline, then the
// right and bottom edges, as far as the cell and the grid both reach. In the preview the edge
// stands beside the dots (grid_draw_cell keeps it where it crosses the pattern).
static void grid_draw_cell_lines() {
  const GridCell& c = grid_cell_shown;
  if (c.width <= 0) return;
  const int16_t width = pat_width(), height = pat_height();
  const int16_t across = c.width < width ? c.width : width;
  const int16_t down = c.height < height ? c.height : height;
  const int16_t right = static_cast<int16_t>(GRID_LEFT + CELL_PITCH * across);
  const int16_t bottom = static_cast<int16_t>(GRID_TOP + CELL_PITCH * down);
  if (c.baseline >= 0 && c.baseline <= down)
    gr_hline(GRID_LEFT, right, static_cast<int16_t>(GRID_TOP + CELL_PITCH * c.baseline), GRID_CELL_COLOR,
             GR_PSET);
  if (c.width <= width) gr_vline(right, GRID_TOP, bottom, GRID_CELL_COLOR, GR_PSET);
  if (c.height <= height) gr_hline(GRID_LEFT, right, bottom, GRID_CELL_COLOR, GR_PSET);
  // The width over the cell's lines, as tall as the cell where the grid reaches; a width that is
  // the cell's is its right edge.
  if (c.advance >= 0 && c.advance <= width && c.advance != c.width)
    gr_vline(static_cast<int16_t>(GRID_LEFT + CELL_PITCH * c.advance), GRID_TOP, bottom, GRID_ADVANCE_COLOR, GR_PSET);
  // The preview's edge; grid_draw_dots then shows the set dots on it as set.
  const int16_t last_row = c.height <= height ? c.height : static_cast<int16_t>(height - 1);
  if (c.width <= width)
    for (int16_t y = 0; y <= last_row; ++y)
      gr_pset(static_cast<int16_t>(PREVIEW_LEFT + c.width), static_cast<int16_t>(PREVIEW_TOP + y),
              GRID_CELL_COLOR, GR_PSET);
  if (c.height <= height)
    for (int16_t x = 0; x < across; ++x)
      gr_pset(static_cast<int16_t>(PREVIEW_LEFT + x), static_cast<int16_t>(PREVIEW_TOP + c.height),
              GRID_CELL_COLOR, GR_PSET);
}

static void grid_draw_dots() {
  const int16_t width = pat_width();
  const int16_t height = pat_height();
  for (int16_t y = 0; y < height; ++y)
    for (int16_t x = 0; x < width; ++x)
      if (pat_dot(x, y)) grid_draw_cell_on(x, y);
}

void grid_draw_cursor() {
  int16_t sx, sy;
  grid_cell_to_screen(pat_state.cursor_x, pat_state.cursor_y, &sx, &sy);
  MsPointerHidden hidden;
  ms_pointer_move(sx, sy);
}

int16_t grid_redraw_all() {
  ms_pointer_hide();
  gr_fill_box(0, 20, gr_state.max_x, gr_state.max_y, GRID_BACKGROUND, GR_PSET);
  grid_cell_shown = grid_cell_wanted();
  grid_draw_lines();
  grid_draw_cell_lines();
  grid_draw_dots();
  if (grid_after_draw) grid_after_draw();
  grid_draw_cursor();
  return 1;
}

void grid_draw_range(const Rect* r) {
  int16_t x1, y1, x2, y2;
  grid_cell_to_screen(r->x1, r->y1, &x1, &y1);
  grid_cell_to_screen(r->x2, r->y2, &x2, &y2);
  gr_frame(x1, y1, x2, y2, GRID_RANGE_COLOR, GR_XOR);
}
