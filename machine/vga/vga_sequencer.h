#pragma once
// The sequencer (index port 3C4h, data port 3C5h). Only Map Mask takes part in drawing.
#include <cstdint>

struct VgaSequencer {
  uint8_t index;
  uint8_t reg[5];       // 0 reset, 1 clocking mode, 2 map mask, 3 character map, 4 memory mode
  uint32_t plane_mask;  // Map Mask decoded: FFh in each plane byte that a write may change
};

extern VgaSequencer vga_seq;

void vga_seq_write_index(uint8_t index);
void vga_seq_write_data(uint8_t value);
void vga_seq_set(uint8_t index, uint8_t value);
