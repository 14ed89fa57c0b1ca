#pragma once
// The graphics controller's data path for one CPU write, as pure functions.
// A 32-bit value holds one byte of each of the four planes: plane k in bits 8k+7..8k.
// Each function turns the CPU byte, the latches and the decoded register masks into the four
// bytes to store; the sequencer's Map Mask then picks the planes that take them.
#include <cstdint>

struct VgaWriteMasks {
  uint32_t set_reset;         // Set/Reset, each bit k spread to all of plane k's byte
  uint32_t enable_set_reset;  // Enable Set/Reset, spread the same way
  uint32_t bit_mask;          // Bit Mask, repeated in all four planes
  uint8_t bit_mask_byte;      // Bit Mask as written
  uint8_t rotate;             // Data Rotate bits 2-0: rotate count
  uint8_t function;           // Data Rotate bits 4-3: 0 replace, 1 and, 2 or, 3 xor
};

constexpr uint32_t vga_spread_byte(uint8_t b) { return b * 0x01010101u; }

// Bit k of a 4-bit value becomes FFh in plane k.
constexpr uint32_t vga_spread_bits(uint8_t bits) {
  return ((bits & 1) ? 0x000000FFu : 0) | ((bits & 2) ? 0x0000FF00u : 0) |
         ((bits & 4) ? 0x00FF0000u : 0) | ((bits & 8) ? 0xFF000000u : 0);
}

constexpr uint8_t vga_rotate(uint8_t b, uint8_t count) {
  return count == 0 ? b : static_cast<uint8_t>((b >> count) | (b << (8 - count)));
}

// The ALU: function select applied to the data and the latches.
constexpr uint32_t vga_alu(uint32_t data, uint32_t latch, uint8_t function) {
  switch (function) {
    case 1: return data & latch;
    case 2: return data | latch;
    case 3: return data ^ latch;
    default: return data;
  }
}

// Write mode 0: the rotated CPU byte in every plane, Set/Reset in the planes it is enabled for,
// through the ALU; Bit Mask bits at 0 keep the latched dot.
constexpr uint32_t vga_write_mode0(uint8_t cpu, uint32_t latch, const VgaWriteMasks& m) {
  uint32_t data = vga_spread_byte(vga_rotate(cpu, m.rotate));
  data = (data & ~m.enable_set_reset) | (m.set_reset & m.enable_set_reset);
  data = vga_alu(data, latch, m.function);
  return (data & m.bit_mask) | (latch & ~m.bit_mask);
}

// Write mode 1: the latches as they are, whatever the CPU wrote.
constexpr uint32_t vga_write_mode1(uint8_t, uint32_t latch, const VgaWriteMasks&) { return latch; }

// Write mode 2: CPU bit k fills plane k, through the ALU and the Bit Mask.
constexpr uint32_t vga_write_mode2(uint8_t cpu, uint32_t latch, const VgaWriteMasks& m) {
  uint32_t data = vga_alu(vga_spread_bits(cpu & 0x0F), latch, m.function);
  return (data & m.bit_mask) | (latch & ~m.bit_mask);
}

// Write mode 3: Set/Reset in every plane through the ALU; the rotated CPU byte AND the Bit Mask
// selects the dots that take it, the others keep the latched dot.
constexpr uint32_t vga_write_mode3(uint8_t cpu, uint32_t latch, const VgaWriteMasks& m) {
  uint32_t select = vga_spread_byte(vga_rotate(cpu, m.rotate) & m.bit_mask_byte);
  uint32_t data = vga_alu(m.set_reset, latch, m.function);
  return (data & select) | (latch & ~select);
}
