#pragma once
// The Edit menu: two-corner range selection, Fill and Delete, and Copy, Move and the two mirrors
// through the block buffer.
#include <cstdint>

#include "display/rect.h"

// The module's state: the range selected for a block operation, in cells, normalised and
// inclusive, and the fixed corner it was begun at. The range is active from the start of a
// selection until the selection is cancelled or its operation has ended; it keeps the last
// range after that.
struct BlockState {
  Rect range = {0, 0, 0, 0};
  int16_t active = 0;
  int16_t anchor_x = 0, anchor_y = 0;
};
extern BlockState ed_block;
void ed_block_reset();  // no range, as the program starts

int16_t ed_edit_menu();
