// What the VGA puts on the screen: mode 12h's 640 x 480 dots through the standard palette,
// black in any other mode (the text screen is not shown by this model).
#include "platform/video.h"

#include <cstring>

#include "platform/planar_dots.h"
#include "platform/vga/vga_memory.h"
#include "platform/vga/video_bios.h"

namespace {

constexpr int VGA_WIDTH = 640;
constexpr int VGA_HEIGHT = 480;
constexpr int VGA_ROW_BYTES = VGA_WIDTH / 8;

constexpr uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

int video_width() { return VGA_WIDTH; }
int video_height() { return VGA_HEIGHT; }
uint64_t video_generation() { return vga_memory_generation(); }
bool video_graphics_shown() { return vga_bios_mode() == 0x12; }

void video_render_row(int y, uint32_t* out) {
  if (!video_graphics_shown() || y < 0 || y >= VGA_HEIGHT) {
    std::memset(out, 0, sizeof(uint32_t) * VGA_WIDTH);
    return;
  }
  const uint32_t* planes = vga_planes() + y * VGA_ROW_BYTES;
  for (int i = 0; i < VGA_ROW_BYTES; ++i) planar_dots(planes[i], vga_palette, out + 8 * i);
}

// The row's 80 byte columns, all four planes of each.
int video_row_source(int y, uint8_t* out) {
  if (y < 0 || y >= VGA_HEIGHT) return 0;
  static_assert(VGA_ROW_BYTES * 4 <= VIDEO_ROW_SOURCE_BYTES);
  std::memcpy(out, vga_planes() + y * VGA_ROW_BYTES, VGA_ROW_BYTES * 4);
  return VGA_ROW_BYTES * 4;
}
