#include "display/vga/gr_vga.h"

#include <cstring>

#include "display/gr.h"
#include "display/gr_backend.h"
#include "machine/machine.h"
#include "machine/vga/vga_graphics_controller.h"
#include "machine/vga/vga_memory.h"
#include "machine/vga/vga_ports.h"
#include "machine/vga/video_bios.h"

GrVgaState gr_vga_state;

namespace {

constexpr int GR_ROW_BYTES = 80;  // a row is copied through a local buffer, one screen row at most

// Graphics controller (3CEh, registers of machine/vga/vga_graphics_controller.h) and sequencer
// (3C4h) registers: index low byte, value high byte.
enum : uint8_t {
  SEQ_MAP_MASK = 2,
};

void gc(uint8_t index, uint8_t value) {
  vga_outpw(VGA_GC_INDEX, static_cast<uint16_t>(index | value << 8));
}

void seq(uint8_t index, uint8_t value) {
  vga_outpw(VGA_SEQ_INDEX, static_cast<uint16_t>(index | value << 8));
}

// One byte in write mode 3: the read loads the latches, the written mask picks the dots.
inline void combine(uint32_t offset, uint8_t mask) {
  vga_window_read(offset);
  vga_window_write(offset, mask);
}

}  // namespace

void gr_be_begin(uint8_t color, int16_t mode) {
  gc(VGA_GC_GRAPHICS_MODE, 0x03);
  gc(VGA_GC_ENABLE_SET_RESET, 0x0F);
  gc(VGA_GC_SET_RESET, color);
  gc(VGA_GC_DATA_ROTATE, static_cast<uint8_t>(static_cast<uint16_t>(mode) >> 8));
  gc(VGA_GC_BIT_MASK, 0xFF);
}

void gr_be_combine(int offset, uint8_t mask) { combine(offset, mask); }

void gr_be_combine_run(int offset, int count, int step, uint8_t mask) {
  for (int i = 0; i < count; ++i, offset += step) combine(offset, mask);
}

void gr_be_fill_run(int offset, int n) {
  for (int i = 0; i < n; ++i) combine(offset + i, 0xFF);
}

int gr_be_clear_to_bottom(int16_t) { return 0; }

void gr_be_copy_begin() { gc(VGA_GC_GRAPHICS_MODE, 0x01); }

void gr_be_copy_row(int from, int to, int n) {
  for (int i = 0; i < n; ++i) {
    vga_window_read(from + i);
    vga_window_write(to + i, 0);
  }
}

void gr_be_save_begin() { gc(VGA_GC_GRAPHICS_MODE, 0x00); }

void gr_be_save_plane(int plane, int offset, int n, int rows, uint8_t* out) {
  gc(VGA_GC_READ_MAP_SELECT, static_cast<uint8_t>(plane));
  uint8_t row[GR_ROW_BYTES];
  for (int r = 0; r < rows; ++r, offset += gr_state.bytes_per_line, out += n) {
    for (int i = 0; i < n; ++i) row[i] = vga_window_read(offset + i);
    std::memcpy(out, row, n);
  }
}

void gr_be_restore_begin() {
  gc(VGA_GC_GRAPHICS_MODE, 0x00);
  gc(VGA_GC_ENABLE_SET_RESET, 0x00);
  gc(VGA_GC_SET_RESET, 0x00);
  gc(VGA_GC_DATA_ROTATE, 0x00);
  gc(VGA_GC_BIT_MASK, 0xFF);
}

// Plane p's data goes to plane p and the planes above it; the later passes put theirs on top.
void gr_be_restore_plane(int plane, int offset, int n, int rows, const uint8_t* in) {
  seq(SEQ_MAP_MASK, static_cast<uint8_t>((0x0F << plane) & 0x0F));
  uint8_t row[GR_ROW_BYTES];
  for (int r = 0; r < rows; ++r, offset += gr_state.bytes_per_line, in += n) {
    std::memcpy(row, in, n);
    for (int i = 0; i < n; ++i) {
      vga_window_read(offset + i);
      vga_window_write(offset + i, row[i]);
    }
  }
}

void gr_be_restore_end() { seq(SEQ_MAP_MASK, 0x0F); }

int16_t gr_get_video_mode() {
  VideoBiosRegs r = {0x0F, 0, 0};
  vga_int10(&r);
  return r.al;
}

void gr_set_video_mode(int16_t mode) {
  VideoBiosRegs r = {0x00, static_cast<uint8_t>(mode), 0};
  vga_int10(&r);
}

void gr_clear_screen() {
  gc(VGA_GC_GRAPHICS_MODE, 0x03);
  gc(VGA_GC_ENABLE_SET_RESET, 0x0F);
  gc(VGA_GC_SET_RESET, 0x00);
  gc(VGA_GC_DATA_ROTATE, 0x00);
  gc(VGA_GC_BIT_MASK, 0xFF);
  combine(0, 0xFF);  // byte 0 becomes colour 0 in all planes
  gc(VGA_GC_GRAPHICS_MODE, 0x01);
  vga_window_read(0);  // the latches now hold zeros
  uint32_t end = static_cast<uint32_t>(gr_state.max_y + 1) * gr_state.bytes_per_line;
  for (uint32_t at = 1; at < end; ++at) vga_window_write(at, 0);
}

void gr_init() {
  gr_vga_state.saved_mode = gr_get_video_mode();
  gr_state.clip.x1 = 0;
  gr_state.clip.y1 = 0;
  gr_set_video_mode(0x12);
  gr_state.max_x = gr_state.clip.x2 = static_cast<int16_t>(machine.screen_width - 1);
  gr_state.max_y = gr_state.clip.y2 = static_cast<int16_t>(machine.screen_height - 1);
  gr_state.bytes_per_line = static_cast<int16_t>(machine.screen_width / 8);
}

void gr_exit() {
  gr_clear_screen();
  gr_set_video_mode(gr_vga_state.saved_mode);
}
