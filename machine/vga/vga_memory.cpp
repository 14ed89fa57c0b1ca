/*
 * Defines the VGA planes and latches; clearing bypasses the window write, so it marks the change
 * itself.
 */
#include "machine/vga/vga_memory.h"

#include <cstring>

VgaMemory vga_mem;
VgaLatches vga_latches = {0};

void vga_planes_clear() {
  std::memset(vga_mem.planes, 0, sizeof vga_mem.planes);
  vga_memory_touch();
}
