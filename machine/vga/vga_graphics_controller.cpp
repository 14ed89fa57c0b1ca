#include "machine/vga/vga_graphics_controller.h"

// The machine starts in text mode 03h: memory mapped at B8000h, so nothing at A000h.
VgaGraphicsController vga_gc = {
    0, {.set_reset = 0x00, .enable_set_reset = 0x00, .color_compare = 0x00, .data_rotate = 0x00,
        .read_map_select = 0x00, .graphics_mode = 0x10, .miscellaneous = 0x0E, .color_dont_care = 0x00,
        .bit_mask = 0xFF},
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
  switch (index) {
    // Set/Reset: bits 3-0, the value for planes 3-0
    case VGA_GC_SET_RESET:
      vga_gc.regs.set_reset = value;
      vga_gc.masks.set_reset = vga_spread_bits(value & 0x0F);
      break;
    // Enable Set/Reset: bits 3-0, write mode 0 takes Set/Reset for those planes
    case VGA_GC_ENABLE_SET_RESET:
      vga_gc.regs.enable_set_reset = value;
      vga_gc.masks.enable_set_reset = vga_spread_bits(value & 0x0F);
      break;
    // Color Compare: bits 3-0, the colour read mode 1 looks for
    case VGA_GC_COLOR_COMPARE:
      vga_gc.regs.color_compare = value;
      vga_gc.color_compare = vga_spread_bits(value & 0x0F);
      break;
    // Data Rotate: bits 4-3 function (0 replace, 1 and, 2 or, 3 xor), bits 2-0 rotate
    case VGA_GC_DATA_ROTATE:
      vga_gc.regs.data_rotate = value;
      vga_gc.masks.function = (value >> 3) & 3;
      vga_gc.masks.rotate = value & 7;
      break;
    // Read Map Select: bits 1-0, the plane read mode 0 returns
    case VGA_GC_READ_MAP_SELECT:
      vga_gc.regs.read_map_select = value;
      vga_gc.read_shift = static_cast<uint8_t>((value & 3) * 8);
      break;
    // Graphics Mode: bit 3 read mode (0 plane, 1 colour compare);
    // bits 1-0 write mode (0 normal, 1 latches, 2 colour from CPU bits, 3 set/reset through mask)
    case VGA_GC_GRAPHICS_MODE:
      vga_gc.regs.graphics_mode = value;
      vga_gc.write_mode = value & 3;
      vga_gc.read_mode = (value >> 3) & 1;
      break;
    // Miscellaneous: bits 3-2 memory map: 00 A0000h 128K, 01 A0000h 64K, 10 B0000h, 11 B8000h
    case VGA_GC_MISCELLANEOUS:
      vga_gc.regs.miscellaneous = value;
      vga_gc.unmapped = ((value >> 2) & 3) <= 1 ? 0 : 0xFFFFFFFFu;
      break;
    // Color Don't Care: bits 3-0, the planes read mode 1 compares
    case VGA_GC_COLOR_DONT_CARE:
      vga_gc.regs.color_dont_care = value;
      vga_gc.color_dont_care = vga_spread_bits(value & 0x0F);
      break;
    // Bit Mask: 1 bits take the new data, 0 bits keep the latched dot
    case VGA_GC_BIT_MASK:
      vga_gc.regs.bit_mask = value;
      vga_gc.masks.bit_mask_byte = value;
      vga_gc.masks.bit_mask = vga_spread_byte(value);
      break;
    default:  // no such register
      return;
  }
  vga_gc.write_path = write_path();
}

void vga_gc_write_index(uint8_t index) { vga_gc.index = index; }

void vga_gc_write_data(uint8_t value) { vga_gc_set(vga_gc.index, value); }
