#include "platform/pc98/video_memory.h"

namespace {

struct {
  uint8_t blue[PC98_PLANE_BYTES];
  uint8_t red[PC98_PLANE_BYTES];
  uint8_t green[PC98_PLANE_BYTES];
  uint8_t plane4[PC98_PLANE_BYTES];
  uint64_t generation;
} gvram;

uint8_t* plane_at(uint16_t segment) {
  switch (segment) {
    case PC98_SEG_BLUE: return gvram.blue;
    case PC98_SEG_RED: return gvram.red;
    case PC98_SEG_GREEN: return gvram.green;
    case PC98_SEG_PLANE4: return gvram.plane4;
    default: return nullptr;
  }
}

}  // namespace

uint8_t pc98_vram_read(uint16_t segment, uint32_t offset) {
  uint8_t* plane = plane_at(segment);
  if (!plane || offset >= PC98_PLANE_BYTES) return 0xFF;
  return plane[offset];
}

void pc98_vram_write(uint16_t segment, uint32_t offset, uint8_t value) {
  uint8_t* plane = plane_at(segment);
  if (!plane || offset >= PC98_PLANE_BYTES || plane[offset] == value) return;
  plane[offset] = value;
  ++gvram.generation;
}

void pc98_vram_write16(uint16_t segment, uint32_t offset, uint16_t value) {
  pc98_vram_write(segment, offset, static_cast<uint8_t>(value));
  pc98_vram_write(segment, offset + 1, static_cast<uint8_t>(value >> 8));
}

const uint8_t* pc98_plane(uint16_t segment) { return plane_at(segment); }

uint64_t pc98_video_generation() { return gvram.generation; }

void pc98_video_touch() { ++gvram.generation; }
