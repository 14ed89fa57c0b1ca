#pragma once
// I/O ports of the VGA's sequencer and graphics controller. A 16-bit write to an index port
// writes its low byte to the index port and its high byte to the data port after it.
#include <cstdint>

constexpr uint16_t VGA_SEQ_INDEX = 0x3C4;  // data at 3C5h
constexpr uint16_t VGA_GC_INDEX = 0x3CE;   // data at 3CFh

void vga_outp(uint16_t port, uint8_t value);
void vga_outpw(uint16_t port, uint16_t value);
