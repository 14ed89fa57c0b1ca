#pragma once
// What a host needs to show the machine's screen; the machine's video model implements it.
#include <cstdint>

int video_width();
int video_height();
uint64_t video_generation();    // changes whenever what is shown may have changed
bool video_graphics_shown();    // false while the text screen (the DOS shell) is shown: black
void video_render_rgb(uint32_t* out);  // width * height dots, 0xRRGGBB, as the screen shows them
void video_render_row(int y, uint32_t* out);  // row y alone: width dots

// The video memory bytes that row y's dots are made of, copied to out (at most
// VIDEO_ROW_SOURCE_BYTES; returns how many). A host that keeps them from the last frame it drew
// can tell the rows that changed since without drawing them again.
constexpr int VIDEO_ROW_SOURCE_BYTES = 320;
int video_row_source(int y, uint8_t* out);
