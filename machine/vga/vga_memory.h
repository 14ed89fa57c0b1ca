#pragma once
// The four planes of video memory (64 KiB each; mode 12h shows the first 38400 bytes) and the CPU's
// window onto them at segment A000h. A read loads the latches and returns a byte by the read mode;
// a write goes through the graphics controller's write mode and the sequencer's Map Mask.
// Offsets are from the start of the window; an access outside the window (or while the window is
// mapped elsewhere, as in text mode) reads FFh and writes nothing.
#include <cstdint>

#include "machine/vga/vga_graphics_controller.h"
#include "machine/vga/vga_latches.h"
#include "machine/vga/vga_sequencer.h"
#include "machine/vga/vga_write_modes.h"
#include "machine/video_generation.h"

constexpr uint32_t VGA_PLANE_BYTES = 0x10000;

struct VgaMemory {
  uint32_t planes[VGA_PLANE_BYTES];  // plane k of byte offset i in bits 8k+7..8k of planes[i]
  VideoGeneration generation;        // marked with the plane bits a write flipped
};

extern VgaMemory vga_mem;

[[gnu::always_inline]] inline uint8_t vga_window_read(uint32_t offset) {
  if ((offset | vga_gc.unmapped) >= VGA_PLANE_BYTES) return 0xFF;
  uint32_t planes = vga_mem.planes[offset];
  vga_latches.planes = planes;
  if (vga_gc.read_mode == 0) return static_cast<uint8_t>(planes >> vga_gc.read_shift);
  // Read mode 1: a 1 bit for each dot whose colour matches Color Compare in the planes of
  // Color Don't Care.
  uint32_t differ = (planes ^ vga_gc.color_compare) & vga_gc.color_dont_care;
  return static_cast<uint8_t>(~(differ | differ >> 8 | differ >> 16 | differ >> 24));
}

// The four bytes the graphics controller makes of a CPU byte and the latches. Plain write mode 0
// is told apart first: saving and restoring the screen under a pop-up is all that.
[[gnu::always_inline]] inline uint32_t vga_write_data(uint8_t value, uint32_t latch) {
  if (vga_gc.write_path == VGA_WRITE_CPU_BYTE) return vga_spread_byte(value);
  switch (vga_gc.write_path) {
    case VGA_WRITE_MODE0: return vga_write_mode0(value, latch, vga_gc.masks);
    case VGA_WRITE_LATCHES: return vga_write_mode1(value, latch, vga_gc.masks);
    case VGA_WRITE_MODE2: return vga_write_mode2(value, latch, vga_gc.masks);
    default: return vga_write_mode3(value, latch, vga_gc.masks);
  }
}

// Map Mask picks the planes that take the new bytes.
[[gnu::always_inline]] inline void vga_window_write(uint32_t offset, uint8_t value) {
  if ((offset | vga_gc.unmapped) >= VGA_PLANE_BYTES) return;
  uint32_t old = vga_mem.planes[offset];
  uint32_t flipped = (vga_write_data(value, vga_latches.planes) ^ old) & vga_seq.plane_mask;
  vga_mem.planes[offset] = old ^ flipped;
  video_mark(&vga_mem.generation, flipped);
}

// Outside the CPU's view (the BIOS, the display, tests): the four plane bytes at an offset
// (plane k in bits 8k+7..8k), without touching the latches; 0 outside the planes.
inline uint32_t vga_planes_at(uint32_t offset) {
  return offset < VGA_PLANE_BYTES ? vga_mem.planes[offset] : 0;
}
inline uint8_t vga_plane_byte(int plane, uint32_t offset) {
  if (plane < 0 || plane > 3) return 0;
  return static_cast<uint8_t>(vga_planes_at(offset) >> (8 * plane));
}
inline const uint32_t* vga_planes() { return vga_mem.planes; }
void vga_planes_clear();  // the BIOS clearing memory on a mode set

// Changes on every write that changes a plane byte, and on every change of what is shown.
inline uint64_t vga_memory_generation() { return video_generation_read(&vga_mem.generation); }
inline void vga_memory_touch() { video_mark(&vga_mem.generation); }
