/*
 * Packs the four planes into one 32-bit word per byte offset, so that a CPU access reads or
 * changes them together. A read leaves its word in the shared latches, and a later write hands
 * them to its write mode, so what a write stores can depend on the read before it. A generation
 * counter advances as the planes change, and the video side returns it as its own sign of a
 * changed picture.
 */
#include "platform/vga/vga_memory.h"

#include <cstring>

#include "platform/vga/vga_graphics_controller.h"
#include "platform/vga/vga_latches.h"
#include "platform/vga/vga_sequencer.h"

VgaLatches vga_latches = {0};

static struct {
  uint32_t planes[VGA_PLANE_BYTES];  // plane k of byte offset i in bits 8k+7..8k of planes[i]
  uint64_t generation;
} vga_mem;

uint8_t vga_window_read(uint32_t offset) {
  if (offset >= vga_gc.window_size) return 0xFF;
  uint32_t planes = vga_mem.planes[offset];
  vga_latches.planes = planes;
  if (vga_gc.read_mode == 0) return static_cast<uint8_t>(planes >> vga_gc.read_shift);
  // Read mode 1: a 1 bit for each dot whose colour matches Color Compare in the planes of
  // Color Don't Care.
  uint32_t differ = (planes ^ vga_gc.color_compare) & vga_gc.color_dont_care;
  // Folding the bytes marks each dot that differs in some compared plane, and the inversion leaves
  // 1 for the matches; with no plane compared the result is FFh.
  return static_cast<uint8_t>(~(differ | differ >> 8 | differ >> 16 | differ >> 24));
}

void vga_window_write(uint32_t offset, uint8_t value) {
  if (offset >= vga_gc.window_size) return;
  uint32_t latch = vga_latches.planes;
  uint32_t data;
  switch (vga_gc.write_mode) {
    case 0: data = vga_write_mode0(value, latch, vga_gc.masks); break;
    case 1: data = vga_write_mode1(value, latch, vga_gc.masks); break;
    case 2: data = vga_write_mode2(value, latch, vga_gc.masks); break;
    default: data = vga_write_mode3(value, latch, vga_gc.masks); break;
  }
  uint32_t old = vga_mem.planes[offset];
  // With plane_mask 0000FF00h, plane 1 takes its new byte and the other three keep theirs.
  uint32_t stored = (data & vga_seq.plane_mask) | (old & ~vga_seq.plane_mask);
  // Rewriting what is already there does not advance the generation.
  if (stored == old) return;
  vga_mem.planes[offset] = stored;
  ++vga_mem.generation;
}

uint32_t vga_planes_at(uint32_t offset) {
  return offset < VGA_PLANE_BYTES ? vga_mem.planes[offset] : 0;
}

uint8_t vga_plane_byte(int plane, uint32_t offset) {
  if (plane < 0 || plane > 3) return 0;
  return static_cast<uint8_t>(vga_planes_at(offset) >> (8 * plane));
}

const uint32_t* vga_planes() { return vga_mem.planes; }

void vga_planes_clear() {
  std::memset(vga_mem.planes, 0, sizeof vga_mem.planes);
  ++vga_mem.generation;
}

uint64_t vga_memory_generation() { return vga_mem.generation; }

void vga_memory_touch() { ++vga_mem.generation; }
