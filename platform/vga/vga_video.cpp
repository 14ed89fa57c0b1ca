// What the VGA puts on the screen: mode 12h's 640 x 480 dots through the standard palette,
// black in any other mode (the text screen is not shown by this model).
#include "platform/video.h"

#include "platform/vga/vga_memory.h"
#include "platform/vga/video_bios.h"

namespace {

constexpr int VGA_WIDTH = 640;
constexpr int VGA_HEIGHT = 480;

constexpr uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A plane byte spread to one nibble per dot: the leftmost dot (bit 7) in bits 3-0.
struct SpreadTable {
  uint32_t nibbles[256];
  constexpr SpreadTable() : nibbles() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) nibbles[b] |= 1u << (4 * i);
  }
};
constexpr SpreadTable spread;

}  // namespace

int video_width() { return VGA_WIDTH; }
int video_height() { return VGA_HEIGHT; }
uint64_t video_generation() { return vga_memory_generation(); }
bool video_graphics_shown() { return vga_bios_mode() == 0x12; }

void video_render_rgb(uint32_t* out) {
  if (!video_graphics_shown()) {
    for (int i = 0; i < VGA_WIDTH * VGA_HEIGHT; ++i) out[i] = 0;
    return;
  }
  const uint32_t* planes = vga_planes();
  for (int i = 0; i < VGA_WIDTH / 8 * VGA_HEIGHT; ++i) {
    uint32_t p = planes[i];
    uint32_t colours = spread.nibbles[p & 0xFF] | spread.nibbles[(p >> 8) & 0xFF] << 1 |
                       spread.nibbles[(p >> 16) & 0xFF] << 2 | spread.nibbles[p >> 24] << 3;
    for (int d = 0; d < 8; ++d) out[8 * i + d] = vga_palette[(colours >> (4 * d)) & 0xF];
  }
}
