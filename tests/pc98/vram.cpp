/*
 * Reads the emulated planes back for the tests, gathering a dot's colour from its four plane
 * bytes; positions outside give -1.
 */
#include "machine/pc98/video_memory.h"
#include "support/vram.h"

namespace {
constexpr uint16_t plane_segments[4] = {PC98_SEG_BLUE, PC98_SEG_GREEN, PC98_SEG_RED, PC98_SEG_PLANE4};
}

int test_plane_byte(int plane, int offset) {
  if (plane < 0 || plane > 3 || offset < 0 || offset >= static_cast<int>(PC98_PLANE_BYTES)) return -1;
  return pc98_vram_read(plane_segments[plane], static_cast<uint32_t>(offset));
}

int test_dot_color(int x, int y) {
  if (x < 0 || x > 639 || y < 0 || y > 399) return -1;
  int color = 0;
  // For x = 9, y = 1: byte 81, mask 40h.
  for (int k = 0; k < 4; ++k)
    if (test_plane_byte(k, y * 80 + x / 8) & (0x80 >> (x % 8))) color |= 1 << k;
  return color;
}
