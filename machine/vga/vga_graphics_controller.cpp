#include "machine/vga/vga_graphics_controller.h"

// The machine starts in text mode 03h: memory mapped at B8000h, so nothing at A000h.
VgaGraphicsController vga_gc = {
    0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0, 0, 0xFFFFFFFFu, 0xFF, 0, 0}, 0, VGA_WRITE_CPU_BYTE, 0, 0, 0, 0, 0xFFFFFFFFu};

namespace {

uint8_t write_path() {
  const VgaWriteMasks& m = vga_gc.masks;
  switch (vga_gc.write_mode) {
    case 0:
      return m.enable_set_reset == 0 && m.rotate == 0 && m.function == 0 && m.bit_mask_byte == 0xFF
                 ? VGA_WRITE_CPU_BYTE
                 : VGA_WRITE_MODE0;
    case 1: return VGA_WRITE_LATCHES;
    case 2: return VGA_WRITE_MODE2;
    default: return VGA_WRITE_MODE3;
  }
}

}  // namespace

void vga_gc_set(uint8_t index, uint8_t value) {
  if (index >= sizeof vga_gc.reg) return;
  vga_gc.reg[index] = value;
  switch (index) {
    case 0:  // Set/Reset: bits 3-0, the value for planes 3-0
      vga_gc.masks.set_reset = vga_spread_bits(value & 0x0F);
      break;
    case 1:  // Enable Set/Reset: bits 3-0, write mode 0 takes Set/Reset for those planes
      vga_gc.masks.enable_set_reset = vga_spread_bits(value & 0x0F);
      break;
    case 2:  // Color Compare: bits 3-0, the colour read mode 1 looks for
      vga_gc.color_compare = vga_spread_bits(value & 0x0F);
      break;
    case 3:  // Data Rotate: bits 4-3 function (0 replace, 1 and, 2 or, 3 xor), bits 2-0 rotate
      vga_gc.masks.function = (value >> 3) & 3;
      vga_gc.masks.rotate = value & 7;
      break;
    case 4:  // Read Map Select: bits 1-0, the plane read mode 0 returns
      vga_gc.read_shift = static_cast<uint8_t>((value & 3) * 8);
      break;
    case 5:  // Graphics Mode: bit 3 read mode (0 plane, 1 colour compare);
             // bits 1-0 write mode (0 normal, 1 latches, 2 colour from CPU bits, 3 set/reset through mask)
      vga_gc.write_mode = value & 3;
      vga_gc.read_mode = (value >> 3) & 1;
      break;
    case 6:  // Miscellaneous: bits 3-2 memory map: 00 A0000h 128K, 01 A0000h 64K, 10 B0000h, 11 B8000h
      vga_gc.unmapped = ((value >> 2) & 3) <= 1 ? 0 : 0xFFFFFFFFu;
      break;
    case 7:  // Color Don't Care: bits 3-0, the planes read mode 1 compares
      vga_gc.color_dont_care = vga_spread_bits(value & 0x0F);
      break;
    case 8:  // Bit Mask: 1 bits take the new data, 0 bits keep the latched dot
      vga_gc.masks.bit_mask_byte = value;
      vga_gc.masks.bit_mask = vga_spread_byte(value);
      break;
  }
  vga_gc.write_path = write_path();
}

void vga_gc_write_index(uint8_t index) { vga_gc.index = index; }

void vga_gc_write_data(uint8_t value) { vga_gc_set(vga_gc.index, value); }
