#pragma once
// The PC-9801's graphics memory: four planes of 32000 bytes (400 rows of 80 bytes), each in its
// own segment: A800h blue, B800h green, B000h red, E000h the fourth plane. Dot (x, y) is bit
// 7 - x % 8 of byte y * 80 + x / 8. Accesses are by segment and offset; a byte outside the planes
// (another segment, an offset past the plane) reads as FFh and is never written.
#include <cstdint>

#include "machine/video_generation.h"

constexpr uint16_t PC98_SEG_BLUE = 0xA800;
constexpr uint16_t PC98_SEG_RED = 0xB000;
constexpr uint16_t PC98_SEG_GREEN = 0xB800;
constexpr uint16_t PC98_SEG_PLANE4 = 0xE000;
constexpr uint32_t PC98_PLANE_BYTES = 32000;

// Memory from segment A800h to E7FFh in slots of 800h paragraphs (32 KiB), one plane of 32000
// bytes per slot: A800h, B000h, B800h and E000h hold planes, the slots between hold nothing.
constexpr unsigned PC98_SLOTS = 8;
constexpr unsigned PC98_PLANE_SLOTS = 0x87;  // bit n: slot n holds a plane

struct Pc98GraphicsMemory {
  uint8_t slots[PC98_SLOTS][PC98_PLANE_BYTES];
  VideoGeneration generation;
};

extern Pc98GraphicsMemory pc98_gvram;

// The plane at a segment, nullptr for none.
inline uint8_t* pc98_plane_at(uint16_t segment) {
  unsigned slot = static_cast<uint16_t>(segment - PC98_SEG_BLUE) >> 11;
  if ((segment & 0x7FF) || slot >= PC98_SLOTS || !(PC98_PLANE_SLOTS >> slot & 1)) return nullptr;
  return pc98_gvram.slots[slot];
}

inline uint8_t pc98_vram_read(uint16_t segment, uint32_t offset) {
  uint8_t* plane = pc98_plane_at(segment);
  if (!plane || offset >= PC98_PLANE_BYTES) return 0xFF;
  return plane[offset];
}

inline void pc98_vram_write(uint16_t segment, uint32_t offset, uint8_t value) {
  uint8_t* plane = pc98_plane_at(segment);
  if (!plane || offset >= PC98_PLANE_BYTES || plane[offset] == value) return;
  plane[offset] = value;
  video_mark(&pc98_gvram.generation);
}

// A 16-bit store: the low byte at offset, the high byte after it.
inline void pc98_vram_write16(uint16_t segment, uint32_t offset, uint16_t value) {
  pc98_vram_write(segment, offset, static_cast<uint8_t>(value));
  pc98_vram_write(segment, offset + 1, static_cast<uint8_t>(value >> 8));
}

inline const uint8_t* pc98_plane(uint16_t segment) { return pc98_plane_at(segment); }
// Changes on every write that changes a byte, and on every display change.
inline uint64_t pc98_video_generation() { return video_generation_read(&pc98_gvram.generation); }
inline void pc98_video_touch() { video_mark(&pc98_gvram.generation); }
