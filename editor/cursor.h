#pragma once
// The cell cursor: it stands on a cell of the pattern (pat_state's cursor_x and cursor_y) inside
// the box of editor/pattern.h's limits, and each move draws it again through the grid view.
#include <cstdint>

// To (x, y) when that is inside the limits; else it stays where it is.
void ed_cursor_move_to(int16_t x, int16_t y);
// A step is taken whole or not at all: no clamping to the edge.
void ed_cursor_step(int16_t dx, int16_t dy);
// To the top-left cell, with the limits the whole pattern again; nothing drawn. Returns 1.
int16_t ed_cursor_home();
