#pragma once
// The pattern store and the editor's state: one pattern of 128-byte rows, its size in units of
// ten dots, the cell cursor and the box it may move in, and the range selected for a block operation.
// Nothing here draws; the grid view (editor/grid.h) shows this state.
#include <cstdint>

#include "display/rect.h"

constexpr int PATTERN_BYTES = 20000;
constexpr int PATTERN_STRIDE = 128;

struct PatternSize {
  int16_t xsize, ysize;  // units of ten dots
};

struct CursorLimits {
  int16_t xmin, ymin;  // inclusive
  int16_t xend, yend;  // exclusive
};

extern uint8_t* pat_store;         // cell (x, y) at pat_store[128 * y + x], 0 off, 1 on
extern uint8_t* pat_block_buffer;  // work buffer of the block operations
extern PatternSize pat_size;
extern const PatternSize pat_max_size;  // the machine's: 12 x 9 or 12 x 10

extern int16_t ed_cursor_x, ed_cursor_y;
extern CursorLimits ed_limits;
extern int16_t ed_anchor_x, ed_anchor_y;
extern Rect ed_range;  // in cells, normalised
extern int16_t ed_range_active;

int16_t pat_alloc();
void pat_clear();
int16_t pat_width();
int16_t pat_height();
void ed_limits_set(int16_t xmin, int16_t ymin, int16_t xend, int16_t yend);
void ed_limits_reset();

// Test hook: when set, pat_alloc's requests go through it (nullptr = out of memory).
extern void* (*pat_alloc_hook)(unsigned long bytes);
