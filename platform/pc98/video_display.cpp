// What the PC-9801 puts on the screen: 640 x 400 dots in the eight digital colours of the blue,
// green and red planes while the graphics display runs; black otherwise (the text screen itself
// is not drawn by this model).
#include "platform/video.h"

#include <cstring>

#include "platform/pc98/crt_bios.h"
#include "platform/pc98/video_memory.h"
#include "platform/planar_dots.h"

namespace {

constexpr int PC98_WIDTH = 640;
constexpr int PC98_HEIGHT = 400;
constexpr int PC98_ROW_BYTES = PC98_WIDTH / 8;

// The planes shown, for colour number bits 0-2; the fourth plane is not.
constexpr uint16_t shown_planes[3] = {PC98_SEG_BLUE, PC98_SEG_GREEN, PC98_SEG_RED};

constexpr uint32_t digital_palette[8] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

const uint8_t* shown_row(int k, int y) { return pc98_plane(shown_planes[k]) + y * PC98_ROW_BYTES; }

}  // namespace

int video_width() { return PC98_WIDTH; }
int video_height() { return PC98_HEIGHT; }
uint64_t video_generation() { return pc98_video_generation(); }
bool video_graphics_shown() { return pc98_graphics_display_on(); }

void video_render_row(int y, uint32_t* out) {
  if (!video_graphics_shown() || y < 0 || y >= PC98_HEIGHT) {
    std::memset(out, 0, sizeof(uint32_t) * PC98_WIDTH);
    return;
  }
  const uint8_t* blue = shown_row(0, y);
  const uint8_t* green = shown_row(1, y);
  const uint8_t* red = shown_row(2, y);
  for (int i = 0; i < PC98_ROW_BYTES; ++i) {
    uint32_t planes = blue[i] | green[i] << 8 | red[i] << 16;
    planar_dots(planes, digital_palette, out + 8 * i);
  }
}

// The row's bytes in the three planes shown.
int video_row_source(int y, uint8_t* out) {
  if (y < 0 || y >= PC98_HEIGHT) return 0;
  static_assert(PC98_ROW_BYTES * 3 <= VIDEO_ROW_SOURCE_BYTES);
  for (int k = 0; k < 3; ++k) std::memcpy(out + k * PC98_ROW_BYTES, shown_row(k, y), PC98_ROW_BYTES);
  return PC98_ROW_BYTES * 3;
}
