#pragma once
// The PC-9801's graphics memory: four planes of 32000 bytes (400 rows of 80 bytes), each in its
// own segment: A800h blue, B800h green, B000h red, E000h the fourth plane. Dot (x, y) is bit
// 7 - x % 8 of byte y * 80 + x / 8. Accesses are by segment and offset; a byte outside the planes
// (another segment, an offset past the plane) reads as FFh and is never written.
#include <cstdint>

constexpr uint16_t PC98_SEG_BLUE = 0xA800;
constexpr uint16_t PC98_SEG_RED = 0xB000;
constexpr uint16_t PC98_SEG_GREEN = 0xB800;
constexpr uint16_t PC98_SEG_PLANE4 = 0xE000;
constexpr uint32_t PC98_PLANE_BYTES = 32000;

struct Pc98GraphicsMemory {
  uint8_t blue[PC98_PLANE_BYTES];
  uint8_t red[PC98_PLANE_BYTES];
  uint8_t green[PC98_PLANE_BYTES];
  uint8_t plane4[PC98_PLANE_BYTES];
  bool changed;         // a byte changed since the generation was last read
  uint64_t generation;
};

extern Pc98GraphicsMemory pc98_gvram;

// The segments from A800h to E000h in steps of 800h, each the plane there or nullptr.
extern uint8_t* const pc98_plane_slots[8];

// The plane at a segment, nullptr for none.
inline uint8_t* pc98_plane_at(uint16_t segment) {
  unsigned slot = static_cast<uint16_t>(segment - PC98_SEG_BLUE) >> 11;
  if ((segment & 0x7FF) || slot > 7) return nullptr;
  return pc98_plane_slots[slot];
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
  pc98_gvram.changed = true;
}

// A 16-bit store: the low byte at offset, the high byte after it.
inline void pc98_vram_write16(uint16_t segment, uint32_t offset, uint16_t value) {
  pc98_vram_write(segment, offset, static_cast<uint8_t>(value));
  pc98_vram_write(segment, offset + 1, static_cast<uint8_t>(value >> 8));
}

inline const uint8_t* pc98_plane(uint16_t segment) { return pc98_plane_at(segment); }
// Changes on every write that changes a byte, and on every display change.
inline uint64_t pc98_video_generation() {
  if (pc98_gvram.changed) {
    pc98_gvram.changed = false;
    ++pc98_gvram.generation;
  }
  return pc98_gvram.generation;
}
inline void pc98_video_touch() { pc98_gvram.changed = true; }
