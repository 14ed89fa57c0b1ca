#include "machine/vga/video_bios.h"

#include "machine/host.h"
#include "machine/vga/vga_graphics_controller.h"
#include "machine/vga/vga_memory.h"
#include "machine/vga/vga_sequencer.h"

namespace {

struct VideoMode {
  uint8_t number;
  uint8_t columns;
  uint8_t seq[5];  // sequencer registers 0-4
  uint8_t gc[9];   // graphics controller registers 0-8
};

// Register values the BIOS programs for each mode (the drawing-related ones).
constexpr VideoMode video_modes[] = {
    {0x03, 80, {0x03, 0x00, 0x03, 0x00, 0x02}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF}},
    {0x12, 80, {0x03, 0x01, 0x0F, 0x00, 0x06}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF}},
};

struct {
  uint8_t mode = 0x03;
  uint8_t columns = 80;
} bios;

void set_mode(uint8_t al) {
  uint8_t number = al & 0x7F;
  for (const VideoMode& m : video_modes) {
    if (m.number != number) continue;
    for (uint8_t i = 0; i < 5; ++i) vga_seq_set(i, m.seq[i]);
    for (uint8_t i = 0; i < 9; ++i) vga_gc_set(i, m.gc[i]);
    if (!(al & 0x80)) vga_planes_clear();
    bios.mode = number;
    bios.columns = m.columns;
    vga_memory_touch();
    host_display_changed();
    return;
  }
}

}  // namespace

void vga_int10(VideoBiosRegs* r) {
  switch (r->ah) {
    case 0x00:  // AL = mode (bit 7: keep video memory)
      set_mode(r->al);
      break;
    case 0x0F:  // returns AL = mode, AH = columns, BH = active page
      r->al = bios.mode;
      r->ah = bios.columns;
      r->bh = 0;
      break;
    default: break;
  }
}

uint8_t vga_bios_mode() { return bios.mode; }
