#pragma once
// What a host needs to show the machine's screen; the machine's video model implements it.
#include <cstdint>

int video_width();
int video_height();
uint64_t video_generation();    // changes whenever what is shown may have changed
bool video_graphics_shown();    // false while the text screen (the DOS shell) is shown: black
void video_render_rgb(uint32_t* out);  // width * height dots, 0xRRGGBB, as the screen shows them
