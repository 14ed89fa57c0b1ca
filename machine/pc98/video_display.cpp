// What the PC-9801 puts on the screen: the machine's dots (machine/machines/pc98.cpp) in the
// eight digital colours of the blue, green and red planes while the graphics display runs; black
// otherwise (the text screen itself is not drawn by this model).
#include "machine/video.h"

#include <cstring>

#include "machine/machine.h"
#include "machine/pc98/crt_bios.h"
#include "machine/pc98/video_memory.h"
#include "machine/planar_dots.h"

namespace {


// The planes shown, for colour number bits 0-2; the fourth plane is not.
constexpr uint16_t shown_planes[3] = {PC98_SEG_BLUE, PC98_SEG_GREEN, PC98_SEG_RED};

constexpr uint32_t digital_palette[8] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

int row_bytes() { return machine.screen_width / 8; }

const uint8_t* shown_row(int k, int y) { return pc98_plane(shown_planes[k]) + y * row_bytes(); }

}  // namespace

int video_width() { return machine.screen_width; }
int video_height() { return machine.screen_height; }
uint64_t video_generation() { return pc98_video_generation(); }
bool video_graphics_shown() { return pc98_graphics_display_on(); }

void video_render_row(int y, uint32_t* out) {
  if (!video_graphics_shown() || y < 0 || y >= video_height()) {
    std::memset(out, 0, sizeof(uint32_t) * video_width());
    return;
  }
  const uint8_t* blue = shown_row(0, y);
  const uint8_t* green = shown_row(1, y);
  const uint8_t* red = shown_row(2, y);
  for (int i = 0, n = row_bytes(); i < n; ++i) {
    uint32_t planes = blue[i] | green[i] << 8 | red[i] << 16;
    planar_dots(planes, digital_palette, out + 8 * i);
  }
}

// The row's bytes in the three planes shown.
int video_row_source(int y, uint8_t* out) {
  const int n = row_bytes();
  if (y < 0 || y >= video_height() || n * 3 > VIDEO_ROW_SOURCE_BYTES) return 0;
  for (int k = 0; k < 3; ++k) std::memcpy(out + k * n, shown_row(k, y), static_cast<size_t>(n));
  return n * 3;
}
