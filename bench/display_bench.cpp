// What the editor draws most: clearing the editing area, the grid lines of the largest pattern,
// the screen under a pop-up saved and put back, a line of text; and a full redraw (clear + lines).
#include <benchmark/benchmark.h>

#include "display/gr.h"
#include "machine/machine.h"

namespace {

// The machine's largest pattern: 12 x 9 units on the PC-9801, 12 x 10 on VGA.
int16_t largest_ysize() { return machine.max_ysize; }

void clear_editing_area() { gr_fill_box(0, 20, gr_state.max_x, gr_state.max_y, 0, GR_PSET); }

// The grid view's lines: minor ones in colour 9, then the major pairs in colour 10.
void draw_grid_lines(int16_t xsize, int16_t ysize) {
  const int16_t right = static_cast<int16_t>(154 + 40 * xsize);
  const int16_t bottom = static_cast<int16_t>(34 + 40 * ysize);
  for (int i = 0; i < xsize; ++i)
    for (int j = 0; j < 8; ++j) gr_vline(static_cast<int16_t>(158 + 40 * i + 4 * j), 30, bottom, 9, GR_PSET);
  for (int i = 0; i < ysize; ++i)
    for (int j = 0; j < 8; ++j) gr_hline(150, right, static_cast<int16_t>(38 + 40 * i + 4 * j), 9, GR_PSET);
  for (int i = 0; i <= xsize; ++i) {
    gr_vline(static_cast<int16_t>(150 + 40 * i), 30, bottom, 10, GR_PSET);
    gr_vline(static_cast<int16_t>(154 + 40 * i), 30, bottom, 10, GR_PSET);
  }
  for (int i = 0; i <= ysize; ++i) {
    gr_hline(150, right, static_cast<int16_t>(30 + 40 * i), 10, GR_PSET);
    gr_hline(150, right, static_cast<int16_t>(34 + 40 * i), 10, GR_PSET);
  }
}

void BM_clear_editing_area(benchmark::State& state) {
  gr_init();
  for (auto _ : state) clear_editing_area();
}
BENCHMARK(BM_clear_editing_area);

void BM_grid_lines_largest_pattern(benchmark::State& state) {
  gr_init();
  for (auto _ : state) draw_grid_lines(machine.max_xsize, largest_ysize());
}
BENCHMARK(BM_grid_lines_largest_pattern);

void BM_full_redraw_of_the_editing_area(benchmark::State& state) {
  gr_init();
  for (auto _ : state) {
    clear_editing_area();
    draw_grid_lines(machine.max_xsize, largest_ysize());
  }
}
BENCHMARK(BM_full_redraw_of_the_editing_area);

// A pop-up's box: 31 byte columns by 110 rows.
void BM_popup_save_and_restore(benchmark::State& state) {
  gr_init();
  draw_grid_lines(machine.max_xsize, largest_ysize());
  GrSavedRect buf;
  for (auto _ : state) {
    gr_save_rect(160, 40, 160 + 31 * 8 - 1, 40 + 109, &buf);
    gr_restore_rect(160, 40, buf);
  }
}
BENCHMARK(BM_popup_save_and_restore);

void BM_text_line_of_64_characters(benchmark::State& state) {
  gr_init();
  char line[65];
  for (int i = 0; i < 64; ++i) line[i] = static_cast<char>('!' + i);
  line[64] = 0;
  for (auto _ : state) gr_puts(3, 10, line, GR_PSET);
}
BENCHMARK(BM_text_line_of_64_characters);

}  // namespace

BENCHMARK_MAIN();
