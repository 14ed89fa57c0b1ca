/*
 * Routes byte writes on four ports to the sequencer or the graphics controller.
 */
#include "machine/vga/vga_ports.h"

#include "machine/vga/vga_graphics_controller.h"
#include "machine/vga/vga_sequencer.h"

void vga_outp(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C4: vga_seq_write_index(value); break;
    case 0x3C5: vga_seq_write_data(value); break;
    case 0x3CE: vga_gc_write_index(value); break;
    case 0x3CF: vga_gc_write_data(value); break;
    default: break;  // no other port of the adapter is modelled
  }
}

void vga_outpw(uint16_t port, uint16_t value) {
  // The index goes first, since the data byte lands in the register it selects: 0x0F02 to 3C4h
  // puts 0Fh in register 2.
  vga_outp(port, static_cast<uint8_t>(value));
  vga_outp(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
