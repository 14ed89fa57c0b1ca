#pragma once
// The graphics controller (index port 3CEh, data port 3CFh): the data path between the CPU and
// the four planes. Registers are decoded when written, so that a window access only looks up
// ready masks.
#include <cstdint>

#include "machine/vga/vga_write_modes.h"

// How a window write makes its four plane bytes, decoded from Graphics Mode, Enable Set/Reset,
// Data Rotate and Bit Mask.
enum VgaWritePath : uint8_t {
  VGA_WRITE_CPU_BYTE,  // write mode 0 with no rotation, no Set/Reset, function replace and Bit
                       // Mask FFh: the CPU byte in every plane as it is
  VGA_WRITE_MODE0,     // write mode 0 otherwise
  VGA_WRITE_LATCHES,   // write mode 1
  VGA_WRITE_MODE2,
  VGA_WRITE_MODE3,
};

// The registers by their index at 3CEh.
enum VgaGcRegister : uint8_t {
  VGA_GC_SET_RESET = 0,
  VGA_GC_ENABLE_SET_RESET = 1,
  VGA_GC_COLOR_COMPARE = 2,
  VGA_GC_DATA_ROTATE = 3,
  VGA_GC_READ_MAP_SELECT = 4,
  VGA_GC_GRAPHICS_MODE = 5,
  VGA_GC_MISCELLANEOUS = 6,
  VGA_GC_COLOR_DONT_CARE = 7,
  VGA_GC_BIT_MASK = 8,
};

// The registers as last written.
struct VgaGcRegisters {
  uint8_t set_reset, enable_set_reset, color_compare, data_rotate, read_map_select, graphics_mode,
      miscellaneous, color_dont_care, bit_mask;
};

struct VgaGraphicsController {
  uint8_t index;
  VgaGcRegisters regs;
  // Decoded:
  VgaWriteMasks masks;
  uint8_t write_mode;        // Graphics Mode bits 1-0
  uint8_t write_path;        // a VgaWritePath
  uint8_t read_mode;         // Graphics Mode bit 3
  uint8_t read_shift;        // Read Map Select bits 1-0, times 8
  uint32_t color_compare;    // Color Compare spread over the planes
  uint32_t color_dont_care;  // Color Don't Care spread over the planes
  uint32_t unmapped;         // Miscellaneous memory map: 0 while the planes are at A000h,
                             // FFFFFFFFh while they are elsewhere (text mode); or-ed into an
                             // offset it puts every access outside the window
};

extern VgaGraphicsController vga_gc;

void vga_gc_write_index(uint8_t index);
void vga_gc_write_data(uint8_t value);
void vga_gc_set(uint8_t index, uint8_t value);
