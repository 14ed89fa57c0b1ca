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

uint8_t pc98_vram_read(uint16_t segment, uint32_t offset);
void pc98_vram_write(uint16_t segment, uint32_t offset, uint8_t value);
void pc98_vram_write16(uint16_t segment, uint32_t offset, uint16_t value);  // low byte first

// The plane at a segment (nullptr for none), for the display: PC98_PLANE_BYTES bytes.
const uint8_t* pc98_plane(uint16_t segment);
uint64_t pc98_video_generation();  // changes on every write that changes a byte, and every display change
void pc98_video_touch();           // for a change of what is shown
