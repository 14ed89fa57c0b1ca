#pragma once
// The PC-9801 display backend: the graphics planes written by the processor, the switch between
// the text screen and the 640 x 400 graphics screen. Frame-buffer plane k (colour bit k) lives at
// gr_plane_segments[k]; planes 0-2 are drawn, the fourth plane (E000h) never.
#include <cstdint>

extern const uint16_t gr_plane_segments[4];  // A800h blue, B800h green, B000h red, E000h
// The backend's state: whether it shows the graphics screen, and that as gr_init found it.
struct GrPc98State {
  int16_t graphics_shown = 0;  // 1 while this backend shows the graphics screen
  int16_t saved_shown = 0;     // graphics_shown as gr_init found it, given back by gr_exit
};
extern GrPc98State gr_pc98_state;

void gr_clear_planes();
void gr_text_off();
void gr_text_on();
void gr_set_graphics(int16_t on);
