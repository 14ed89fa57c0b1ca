/*
 * Draws by having the processor read and write the bytes of the planes directly. gr_be_begin turns
 * a colour and a mode into one operation for each drawn plane, and the combine and fill calls work
 * from that table, so it has to come before them. Clears, row copies, saves and restores take no
 * notice of it. gr_init brings up the graphics screen and sizes gr_state to the machine; gr_exit
 * returns to the screen that gr_init found.
 */
#include "display/pc98/gr_pc98.h"

#include "display/gr.h"
#include "display/gr_backend.h"
#include "machine/machine.h"
#include "machine/pc98/crt_bios.h"
#include "machine/pc98/ports.h"
#include "machine/pc98/text_screen.h"
#include "machine/pc98/video_memory.h"

const uint16_t gr_plane_segments[4] = {PC98_SEG_BLUE, PC98_SEG_GREEN, PC98_SEG_RED, PC98_SEG_PLANE4};
GrPc98State gr_pc98_state;

namespace {

constexpr int PLANES_DRAWN = 3;
constexpr uint16_t clear_order[3] = {PC98_SEG_BLUE, PC98_SEG_RED, PC98_SEG_GREEN};

// What a plane does with the covered dots, from its colour bit and the mode.
enum PlaneOp : uint8_t { OP_SET, OP_CLEAR, OP_INVERT, OP_KEEP };

PlaneOp plane_op[PLANES_DRAWN];

// Read, combine, write back: count bytes step apart in one plane.
template <PlaneOp op>
void combine_plane(uint16_t seg, int offset, int count, int step, uint8_t mask) {
  for (int i = 0; i < count; ++i, offset += step) {
    // A byte holds eight dots, so it is read first to keep the ones outside mask as they are.
    uint8_t b = pc98_vram_read(seg, offset);
    if constexpr (op == OP_SET) b |= mask;
    if constexpr (op == OP_CLEAR) b &= static_cast<uint8_t>(~mask);
    if constexpr (op == OP_INVERT) b ^= mask;
    pc98_vram_write(seg, offset, b);
  }
}

void combine_planes(int offset, int count, int step, uint8_t mask) {
  for (int k = 0; k < PLANES_DRAWN; ++k) {
    uint16_t seg = gr_plane_segments[k];
    switch (plane_op[k]) {
      case OP_SET: combine_plane<OP_SET>(seg, offset, count, step, mask); break;
      case OP_CLEAR: combine_plane<OP_CLEAR>(seg, offset, count, step, mask); break;
      case OP_INVERT: combine_plane<OP_INVERT>(seg, offset, count, step, mask); break;
      case OP_KEEP: break;
    }
  }
}

void crt_bios(uint8_t ah, uint8_t ch = 0) {
  CrtBiosRegs r = {ah, ch};
  pc98_crt_bios(&r);
}

}  // namespace

void gr_be_begin(uint8_t color, int16_t mode) {
  for (int k = 0; k < PLANES_DRAWN; ++k) {
    // Colour 5 (binary 101) with GR_PSET sets planes 0 and 2 and clears plane 1; in any other mode
    // it inverts planes 0 and 2 and leaves plane 1. Bits above bit 2 have no effect.
    bool bit = color >> k & 1;
    if (mode == GR_PSET)
      plane_op[k] = bit ? OP_SET : OP_CLEAR;
    else
      plane_op[k] = bit ? OP_INVERT : OP_KEEP;
  }
}

void gr_be_combine(int offset, uint8_t mask) { combine_planes(offset, 1, 1, mask); }

void gr_be_combine_run(int offset, int count, int step, uint8_t mask) {
  combine_planes(offset, count, step, mask);
}

void gr_be_fill_run(int offset, int n) {
  for (int k = 0; k < PLANES_DRAWN; ++k) {
    uint16_t seg = gr_plane_segments[k];
    switch (plane_op[k]) {
      case OP_SET:
      case OP_CLEAR: {
        uint8_t value = plane_op[k] == OP_SET ? 0xFF : 0x00;
        for (int i = 0; i < n; ++i) pc98_vram_write(seg, offset + i, value);
        break;
      }
      case OP_INVERT:
        for (int i = 0; i < n; ++i)
          pc98_vram_write(seg, offset + i, pc98_vram_read(seg, offset + i) ^ 0xFF);
        break;
      default: break;
    }
  }
}

// From row y1 to the end of each plane with 16-bit stores.
int gr_be_clear_to_bottom(int16_t y1) {
  // plane_op plays no part: the planes are zeroed whatever colour was begun. y1 * 80 is even, so
  // the two-byte steps start exactly on the row, row 100 at byte 8000. The 1 returned tells the
  // caller that nothing is left to fill.
  for (uint16_t seg : clear_order)
    for (uint32_t at = static_cast<uint32_t>(y1) * 80; at < PC98_PLANE_BYTES; at += 2)
      pc98_vram_write16(seg, at, 0);
  return 1;
}

void gr_be_copy_begin() {}

void gr_be_copy_row(int from, int to, int n) {
  for (int k = 0; k < PLANES_DRAWN; ++k) {
    uint16_t seg = gr_plane_segments[k];
    // Bytes go in rising order, so if the ranges overlap, to must lie below from, or bytes would
    // be overwritten before they are read.
    for (int i = 0; i < n; ++i) pc98_vram_write(seg, to + i, pc98_vram_read(seg, from + i));
  }
}

void gr_be_save_begin() {}

void gr_be_save_plane(int plane, int offset, int n, int rows, uint8_t* out) {
  uint16_t seg = gr_plane_segments[plane];
  // offset steps over a whole screen row while out moves on by n, so the rows are packed: 3 rows
  // of 2 bytes fill 6 bytes.
  for (int r = 0; r < rows; ++r, offset += gr_state.bytes_per_line)
    for (int i = 0; i < n; ++i) *out++ = pc98_vram_read(seg, offset + i);
}

void gr_be_restore_begin() {}

void gr_be_restore_plane(int plane, int offset, int n, int rows, const uint8_t* in) {
  uint16_t seg = gr_plane_segments[plane];
  for (int r = 0; r < rows; ++r, offset += gr_state.bytes_per_line)
    for (int i = 0; i < n; ++i) pc98_vram_write(seg, offset + i, *in++);
}

void gr_be_restore_end() {}

void gr_clear_planes() {
  for (uint16_t seg : clear_order)
    for (uint32_t at = 0; at < PC98_PLANE_BYTES; at += 2) pc98_vram_write16(seg, at, 0);
}

void gr_text_off() { crt_bios(0x0D); }

// Every cell a blank in the console's current attribute, then the text display on.
void gr_text_on() {
  uint8_t attr = pc98_console_attribute();
  for (uint32_t cell = 0; cell < PC98_TEXT_CELLS; ++cell) {
    pc98_tvram_write(PC98_SEG_TEXT, 2 * cell, ' ');
    // The second byte of the character code is zeroed too, so that no half of a two-byte character
    // is left behind.
    pc98_tvram_write(PC98_SEG_TEXT, 2 * cell + 1, 0);
    pc98_tvram_write(PC98_SEG_ATTR, 2 * cell, attr);
  }
  crt_bios(0x0C);
}

void gr_set_graphics(int16_t on) {
  gr_clear_planes();
  gr_pc98_state.graphics_shown = on;
  if (!on) {
    crt_bios(0x41);
    gr_text_on();
    return;
  }
  gr_text_off();
  crt_bios(0x40);
  crt_bios(0x42, 0xC0);  // all 400 rows, colour
  pc98_outp(0x68, 0x08);  // mode flip-flop 4 cleared
  pc98_outp(0x6A, 0x00);  // eight digital colours
}

void gr_init() {
  // Taken before gr_set_graphics overwrites graphics_shown; afterwards it would hold 1 and gr_exit
  // could not return to the text screen.
  gr_pc98_state.saved_shown = gr_pc98_state.graphics_shown;
  gr_set_graphics(1);
  gr_state.max_x = static_cast<int16_t>(machine.screen_width - 1);
  gr_state.max_y = static_cast<int16_t>(machine.screen_height - 1);
  gr_state.clip = {0, 0, gr_state.max_x, gr_state.max_y};
  gr_state.bytes_per_line = static_cast<int16_t>(machine.screen_width / 8);
}

void gr_exit() {
  gr_clear_planes();
  gr_set_graphics(gr_pc98_state.saved_shown);
}
