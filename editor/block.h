#pragma once
// The Edit menu: two-corner range selection, Fill and Delete, and Copy, Move and the two mirrors
// through the block buffer.
#include <cstdint>

#include "editor/pattern.h"

// The range selected for a block operation, in cells, normalised and inclusive. It is active from
// the start of a selection until the selection is cancelled or its operation has ended.
extern const Rect& ed_range;  // set by the selection itself
extern int16_t ed_range_active;

int16_t ed_edit_menu();
int16_t ed_select_range();
int16_t ed_fill_range(int16_t fill);
int16_t ed_place_block(int16_t mode);
void ed_range_begin();
void ed_range_follow();
void ed_range_cancel();
void ed_draw_range_at(int16_t ox, int16_t oy);
void ed_place_limits();
