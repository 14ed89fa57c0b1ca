#include "editor/pattern.h"

#include <cstdlib>
#include <cstring>

uint8_t* pat_store = nullptr;
uint8_t* pat_block_buffer = nullptr;
PatternSize pat_size = {2, 2};

int16_t ed_cursor_x = 0, ed_cursor_y = 0;
CursorLimits ed_limits = {0, 0, 21, 21};
int16_t ed_anchor_x = 0, ed_anchor_y = 0;
Rect ed_range = {0, 0, 0, 0};
int16_t ed_range_active = 0;

void* (*pat_alloc_hook)(unsigned long bytes) = nullptr;

static uint8_t* pat_get_block() {
  void* p = pat_alloc_hook ? pat_alloc_hook(PATTERN_BYTES) : std::malloc(PATTERN_BYTES);
  return static_cast<uint8_t*>(p);
}

int16_t pat_alloc() {
  // The blocks live until the program ends; a block already obtained is not given back on failure.
  pat_store = pat_get_block();
  if (!pat_store) return 0;
  pat_block_buffer = pat_get_block();
  if (!pat_block_buffer) return 0;
  pat_clear();
  return 1;
}

void pat_clear() { std::memset(pat_store, 0, PATTERN_BYTES); }

int16_t pat_width() { return static_cast<int16_t>(10 * pat_size.xsize + 1); }
int16_t pat_height() { return static_cast<int16_t>(10 * pat_size.ysize + 1); }

void ed_limits_set(int16_t xmin, int16_t ymin, int16_t xend, int16_t yend) {
  ed_limits.xmin = xmin < 0 ? 0 : xmin;
  ed_limits.ymin = ymin < 0 ? 0 : ymin;
  ed_limits.xend = xend > pat_width() ? pat_width() : xend;
  ed_limits.yend = yend > pat_height() ? pat_height() : yend;
}

void ed_limits_reset() { ed_limits = {0, 0, pat_width(), pat_height()}; }
