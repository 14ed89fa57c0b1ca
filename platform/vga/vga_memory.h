#pragma once
// The four planes of video memory (64 KiB each; mode 12h shows the first 38400 bytes) and the CPU's
// window onto them at segment A000h. A read loads the latches and returns a byte by the read mode;
// a write goes through the graphics controller's write mode and the sequencer's Map Mask.
// Offsets are from the start of the window; an access outside the window (or while the window is
// mapped elsewhere, as in text mode) reads FFh and writes nothing.
#include <cstdint>

constexpr uint32_t VGA_PLANE_BYTES = 0x10000;

uint8_t vga_window_read(uint32_t offset);
void vga_window_write(uint32_t offset, uint8_t value);

// Outside the CPU's view (the BIOS, the display, tests): the four plane bytes at an offset
// (plane k in bits 8k+7..8k), without touching the latches; 0 outside the planes.
uint32_t vga_planes_at(uint32_t offset);
uint8_t vga_plane_byte(int plane, uint32_t offset);
const uint32_t* vga_planes();  // VGA_PLANE_BYTES values
void vga_planes_clear();       // the BIOS clearing memory on a mode set
uint64_t vga_memory_generation();  // changes on every write that changes a plane byte
void vga_memory_touch();           // for a change of what is shown
