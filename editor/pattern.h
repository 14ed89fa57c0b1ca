#pragma once
// The pattern and the editor's state: the current pattern (pattern/pattern_value.h), the cell
// cursor and the box it may move in. The dots are reached only through the operations
// below; each operation that changes dots returns the rectangle of cells it changed, which the
// grid view (editor/grid.h) then repaints. Nothing here draws.
#include <cstdint>

#include "display/rect.h"
#include "pattern/pattern_value.h"

struct CursorLimits {
  int16_t xmin, ymin;  // inclusive
  int16_t xend, yend;  // exclusive
};

// How a block is carried from its range to the target: the four operations through the block buffer.
enum PlaceMode : int16_t {
  PLACE_COPY = 0,      // the block at the new place; the source stays
  PLACE_MOVE = 1,      // the block at the new place; the source is cleared first
  PLACE_H_MIRROR = 2,  // the columns in reverse order
  PLACE_V_MIRROR = 3,  // the rows in reverse order
};

// The pattern's size and the cell cursor: the module's state, as the program starts after
// pat_state_reset (which also clears the store's dots once it is allocated).
struct PatState {
  PatternSize size = {2, 2};
  int16_t cursor_x = 0, cursor_y = 0;
};
extern PatState pat_state;
void pat_state_reset();
extern const PatternSize pat_max_size;  // the machine's largest: 12 x 9 or 12 x 10

extern const CursorLimits& ed_limits;  // set through ed_limits_set and ed_limits_reset

int16_t pat_alloc();
void pat_clear();  // the whole store, also outside the size
int16_t pat_width();
int16_t pat_height();
void ed_limits_set(int16_t xmin, int16_t ymin, int16_t xend, int16_t yend);
void ed_limits_reset();

// The current pattern's dots. Cells are passed inside the store (x < 128, 128 * y + x < 20000);
// the operations do not test them.
uint8_t pat_dot(int16_t x, int16_t y);
const uint8_t* pat_dots();  // all PATTERN_BYTES of the store, read only
Rect pat_put(int16_t x, int16_t y, uint8_t on);
Rect pat_fill(const Rect& range, uint8_t on);
// Carries the range's cells to the range moved by (ox, oy), in the order of the mode; the whole
// source is read before anything is written, so source and target may overlap. Returns the cells
// that may have changed (the target, with the source for every mode but Copy).
Rect pat_transfer(const Rect& range, PlaceMode mode, int16_t ox, int16_t oy);

// The current pattern as a value, and a value installed as the current pattern (dots and size;
// the cursor and its limits are the caller's).
void pat_get(Pattern* out);
void pat_install(const Pattern& p);

// For a test of failing requests (base/alloc_seam.h): the blocks held, taken and handed back.
struct PatBlocks {
  uint8_t* store;
  uint8_t* block_buffer;
};
PatBlocks pat_blocks();
void pat_set_blocks(PatBlocks blocks);
