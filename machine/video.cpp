// The whole screen at once (snapshots, tests), row by row from the machine's video model.
#include "machine/video.h"

void video_render_rgb(uint32_t* out) {
  int width = video_width();
  for (int y = 0; y < video_height(); ++y) video_render_row(y, out + y * width);
}
