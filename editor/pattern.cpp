#include "editor/pattern.h"

#include <cstdlib>
#include <cstring>

#include "base/alloc.h"
#include "machine/machine.h"

// Both blocks are taken from the heap once and kept until the program ends.
static uint8_t* pat_store = nullptr;         // cell (x, y) at pat_store[128 * y + x]
static uint8_t* pat_block_buffer = nullptr;  // a block, packed row after row, while it is carried

PatState pat_state;
const PatternSize pat_max_size = {machine.max_xsize, machine.max_ysize};

static CursorLimits pat_limits = {0, 0, 21, 21};  // written only by ed_limits_set and ed_limits_reset
const CursorLimits& ed_limits = pat_limits;

static uint8_t* pat_get_block() {
  void* p = mem_alloc(PATTERN_BYTES);
  return static_cast<uint8_t*>(p);
}

int16_t pat_alloc() {
  // Blocks are asked for once: a second start in the same process (a test's) finds them.
  if (pat_store && pat_block_buffer) {
    pat_clear();
    return 1;
  }
  // A block already obtained is not given back on failure: the program ends.
  pat_store = pat_get_block();
  if (!pat_store) return 0;
  pat_block_buffer = pat_get_block();
  if (!pat_block_buffer) return 0;
  pat_clear();
  return 1;
}

PatBlocks pat_blocks() { return {pat_store, pat_block_buffer}; }

void pat_set_blocks(PatBlocks blocks) {
  pat_store = blocks.store;
  pat_block_buffer = blocks.block_buffer;
}

void pat_clear() { std::memset(pat_store, 0, PATTERN_BYTES); }

int16_t pat_width() { return static_cast<int16_t>(pat_width_of(pat_state.size)); }
int16_t pat_height() { return static_cast<int16_t>(pat_height_of(pat_state.size)); }

void ed_limits_set(int16_t xmin, int16_t ymin, int16_t xend, int16_t yend) {
  pat_limits.xmin = xmin < 0 ? 0 : xmin;
  pat_limits.ymin = ymin < 0 ? 0 : ymin;
  pat_limits.xend = xend > pat_width() ? pat_width() : xend;
  pat_limits.yend = yend > pat_height() ? pat_height() : yend;
}

void pat_state_reset() {
  if (pat_store) pat_clear();
  pat_state = PatState();
}

void ed_limits_reset() { pat_limits = {0, 0, pat_width(), pat_height()}; }

static uint8_t* pat_cell(int16_t x, int16_t y) { return pat_store + PATTERN_STRIDE * y + x; }

uint8_t pat_dot(int16_t x, int16_t y) { return *pat_cell(x, y); }

const uint8_t* pat_dots() { return pat_store; }

Rect pat_put(int16_t x, int16_t y, uint8_t on) {
  *pat_cell(x, y) = on ? 1 : 0;
  return {x, y, x, y};
}

Rect pat_fill(const Rect& range, uint8_t on) {
  for (int16_t y = range.y1; y <= range.y2; ++y)
    std::memset(pat_cell(range.x1, y), on ? 1 : 0, static_cast<size_t>(range.x2 - range.x1 + 1));
  return range;
}

static Rect pat_union(const Rect& a, const Rect& b) {
  return {a.x1 < b.x1 ? a.x1 : b.x1, a.y1 < b.y1 ? a.y1 : b.y1, a.x2 > b.x2 ? a.x2 : b.x2,
          a.y2 > b.y2 ? a.y2 : b.y2};
}

Rect pat_transfer(const Rect& range, PlaceMode mode, int16_t ox, int16_t oy) {
  const int16_t w = static_cast<int16_t>(range.x2 - range.x1 + 1);
  const int16_t h = static_cast<int16_t>(range.y2 - range.y1 + 1);
  // Gather: the source goes into the block buffer, and every mode but Copy clears it as it reads.
  uint8_t* p = pat_block_buffer;
  for (int16_t y = range.y1; y <= range.y2; ++y) {
    std::memcpy(p, pat_cell(range.x1, y), static_cast<size_t>(w));
    if (mode != PLACE_COPY) std::memset(pat_cell(range.x1, y), 0, static_cast<size_t>(w));
    p += w;
  }
  // Put: the whole target is written, its clear cells included.
  p = pat_block_buffer;
  for (int16_t row = 0; row < h; ++row)
    for (int16_t col = 0; col < w; ++col) {
      int16_t tx = static_cast<int16_t>(range.x1 + ox + col);
      int16_t ty = static_cast<int16_t>(range.y1 + oy + row);
      if (mode == PLACE_H_MIRROR) tx = static_cast<int16_t>(range.x1 + ox + w - 1 - col);
      if (mode == PLACE_V_MIRROR) ty = static_cast<int16_t>(range.y1 + oy + h - 1 - row);
      *pat_cell(tx, ty) = *p++ ? 1 : 0;
    }
  const Rect target = {static_cast<int16_t>(range.x1 + ox), static_cast<int16_t>(range.y1 + oy),
                       static_cast<int16_t>(range.x2 + ox), static_cast<int16_t>(range.y2 + oy)};
  return mode == PLACE_COPY ? target : pat_union(range, target);
}

void pat_get(Pattern* out) {
  out->size = pat_state.size;
  std::memcpy(out->dots, pat_store, PATTERN_BYTES);
}

void pat_install(const Pattern& p) {
  pat_state.size = p.size;
  std::memcpy(pat_store, p.dots, PATTERN_BYTES);
}
