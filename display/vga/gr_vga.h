#pragma once
// The VGA display backend: mode 12h (640 x 480, 16 colours, four planes at A000h), every byte
// drawn through the graphics controller. Lines, boxes, bitmaps and text use write mode 3 with
// Set/Reset (one read loads the latches, one write changes all four planes); scrolls and clears
// copy the latches in write mode 1; save and restore go plane by plane.
#include <cstdint>

// The backend's state: the video mode gr_init found, given back by gr_exit.
struct GrVgaState {
  int16_t saved_mode = 0x03;
};
extern GrVgaState gr_vga_state;

int16_t gr_get_video_mode();
void gr_set_video_mode(int16_t mode);
void gr_clear_screen();
