// What the VGA puts on the screen: mode 12h's dots (machine/machines/vga.cpp) through the
// standard palette, black in any other mode (the text screen is not shown by this model).
#include "machine/video.h"

#include <cstring>

#include "machine/machine.h"
#include "machine/planar_dots.h"
#include "machine/vga/vga_memory.h"
#include "machine/vga/video_bios.h"

namespace {

constexpr uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

int row_bytes() { return machine.screen_width / 8; }

}  // namespace

int video_width() { return machine.screen_width; }
int video_height() { return machine.screen_height; }
uint64_t video_generation() { return vga_memory_generation(); }
bool video_graphics_shown() { return vga_bios_mode() == 0x12; }

void video_render_row(int y, uint32_t* out) {
  if (!video_graphics_shown() || y < 0 || y >= video_height()) {
    std::memset(out, 0, sizeof(uint32_t) * video_width());
    return;
  }
  const int n = row_bytes();
  const uint32_t* planes = vga_planes() + y * n;
  for (int i = 0; i < n; ++i) planar_dots(planes[i], vga_palette, out + 8 * i);
}

// The row's 80 byte columns, all four planes of each.
int video_row_source(int y, uint8_t* out) {
  const int n = row_bytes();
  if (y < 0 || y >= video_height() || n * 4 > VIDEO_ROW_SOURCE_BYTES) return 0;
  std::memcpy(out, vga_planes() + y * n, static_cast<size_t>(n) * 4);
  return n * 4;
}
