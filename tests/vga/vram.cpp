/*
 * Reads plane bytes and dot colours back from display memory for tests, giving -1 for a plane,
 * offset or dot out of range.
 */
#include "machine/vga/vga_memory.h"
#include "support/vram.h"

int test_plane_byte(int plane, int offset) {
  if (plane < 0 || plane > 3 || offset < 0 || offset >= static_cast<int>(VGA_PLANE_BYTES)) return -1;
  return vga_plane_byte(plane, static_cast<uint32_t>(offset));
}

int test_dot_color(int x, int y) {
  if (x < 0 || x > 639 || y < 0 || y > 479) return -1;
  uint32_t planes = vga_planes_at(static_cast<uint32_t>(y * 80 + x / 8));
  // Bit 7 is the leftmost dot, so x = 203 reads byte 25 of its row, bit 4.
  int bit = 7 - x % 8, color = 0;
  for (int k = 0; k < 4; ++k)
    if (planes >> (8 * k + bit) & 1) color |= 1 << k;
  return color;
}
