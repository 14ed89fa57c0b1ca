/*
 * Holds the sequencer's registers, with Map Mask also kept decoded in plane_mask.
 */
#include "machine/vga/vga_sequencer.h"

#include "machine/vga/vga_write_modes.h"

// plane_mask must agree with register 2: 03h gives 0000FFFFh.
VgaSequencer vga_seq = {0, {0x03, 0x00, 0x03, 0x00, 0x02}, 0x0000FFFFu};

void vga_seq_set(uint8_t index, uint8_t value) {
  // The index port stores its byte unchecked, so an index above 4 is dropped here.
  if (index >= sizeof vga_seq.reg) return;
  vga_seq.reg[index] = value;
  // Map Mask, index 2: bits 3-0 enable writes to planes 3-0.
  if (index == 2) vga_seq.plane_mask = vga_spread_bits(value & 0x0F);
}

void vga_seq_write_index(uint8_t index) { vga_seq.index = index; }

void vga_seq_write_data(uint8_t value) { vga_seq_set(vga_seq.index, value); }
