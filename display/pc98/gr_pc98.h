#pragma once
// The PC-9801 display backend: the graphics planes written by the processor, the switch between
// the text screen and the 640 x 400 graphics screen. Frame-buffer plane k (colour bit k) lives at
// gr_plane_segments[k]; planes 0-2 are drawn, the fourth plane (E000h) never.
#include <cstdint>

extern const uint16_t gr_plane_segments[4];  // A800h blue, B800h green, B000h red, E000h
extern int16_t gr_graphics_state;  // 1 while this backend shows the graphics screen
extern int16_t gr_saved_state;     // gr_graphics_state as gr_init found it

void gr_clear_planes();
void gr_text_off();
void gr_text_on();
void gr_set_graphics(int16_t on);
