#pragma once
// What a display backend (display/pc98, display/vga) supplies to the drawing code in display/:
// the byte-level work on the machine's planes. The drawing code does all clipping and bounds
// checks; an offset given here is a byte of one plane row, row * gr_state.bytes_per_line + byte column,
// and always on the screen. Every call here works on all the planes the backend draws.
// gr_init and gr_exit are the backend's own.
#include <cstdint>

constexpr int GR_MAX_PLANES = 4;  // planes a PlaneImage may be restored into

// Set up the combines and fills that follow: the colour (only bits the planes have count) and
// the mode (GR_PSET, or GR_XOR and anything else the backend takes as its exclusive-or).
void gr_be_begin(uint8_t color, int16_t mode);
// Combine mask into the byte at offset (the combining table of the drawing interface).
void gr_be_combine(int offset, uint8_t mask);
// The same mask into count bytes, step bytes apart (1 along a row, gr_state.bytes_per_line down a column).
void gr_be_combine_run(int offset, int count, int step, uint8_t mask);
// Fill n whole bytes of a row from offset: PSET stores FFh or 00h by colour bit, XOR inverts.
void gr_be_fill_run(int offset, int n);
// Clear the rows from y1 to the bottom of the screen to colour 0 by the fastest way the machine
// has; 0 when it has none (the caller then fills as usual).
int gr_be_clear_to_bottom(int16_t y1);

// Row copies of a scroll: n bytes from one row offset to another, all planes.
void gr_be_copy_begin();
void gr_be_copy_row(int from, int to, int n);

// A rectangle of rows, plane by plane: rows of n bytes from offset, gr_state.bytes_per_line apart.
void gr_be_save_begin();
void gr_be_save_plane(int plane, int offset, int n, int rows, uint8_t* out);
void gr_be_restore_begin();
void gr_be_restore_plane(int plane, int offset, int n, int rows, const uint8_t* in);
void gr_be_restore_end();
