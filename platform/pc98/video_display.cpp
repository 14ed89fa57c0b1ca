// What the PC-9801 puts on the screen: 640 x 400 dots in the eight digital colours of the blue,
// green and red planes while the graphics display runs; black otherwise (the text screen itself
// is not drawn by this model).
#include "platform/video.h"

#include "platform/pc98/crt_bios.h"
#include "platform/pc98/video_memory.h"

namespace {

constexpr int PC98_WIDTH = 640;
constexpr int PC98_HEIGHT = 400;

constexpr uint32_t digital_palette[8] = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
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

int video_width() { return PC98_WIDTH; }
int video_height() { return PC98_HEIGHT; }
uint64_t video_generation() { return pc98_video_generation(); }
bool video_graphics_shown() { return pc98_graphics_display_on(); }

void video_render_rgb(uint32_t* out) {
  if (!video_graphics_shown()) {
    for (int i = 0; i < PC98_WIDTH * PC98_HEIGHT; ++i) out[i] = 0;
    return;
  }
  const uint8_t* blue = pc98_plane(PC98_SEG_BLUE);
  const uint8_t* red = pc98_plane(PC98_SEG_RED);
  const uint8_t* green = pc98_plane(PC98_SEG_GREEN);
  for (int i = 0; i < PC98_WIDTH / 8 * PC98_HEIGHT; ++i) {
    uint32_t colours = spread.nibbles[blue[i]] | spread.nibbles[green[i]] << 1 |
                       spread.nibbles[red[i]] << 2;
    for (int d = 0; d < 8; ++d) out[8 * i + d] = digital_palette[(colours >> (4 * d)) & 7];
  }
}
