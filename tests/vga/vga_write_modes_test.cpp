// The VGA's data path: the write modes as pure functions, then the same through the ports and the
// window (latches, Map Mask, Read Map Select, memory map, mode sets).
#include <gtest/gtest.h>

#include "machine/vga/vga_latches.h"
#include "machine/vga/vga_memory.h"
#include "machine/vga/vga_ports.h"
#include "machine/vga/vga_write_modes.h"
#include "machine/vga/video_bios.h"

namespace {

VgaWriteMasks masks(uint8_t set_reset, uint8_t enable, uint8_t function, uint8_t bit_mask,
                    uint8_t rotate = 0) {
  return {vga_spread_bits(set_reset), vga_spread_bits(enable), vga_spread_byte(bit_mask), bit_mask,
          rotate, function};
}

TEST(vga_write_modes, each_mode_from_cpu_byte_latches_and_masks) {
  const uint32_t latch = 0x0F33AA55;  // plane 3 0Fh, plane 2 33h, plane 1 AAh, plane 0 55h
  struct Case {
    const char* name;
    int mode;
    uint8_t cpu;
    VgaWriteMasks m;
    uint32_t expected;
  } cases[] = {
      {"0: the CPU byte in every plane", 0, 0xC3, masks(0, 0, 0, 0xFF), 0xC3C3C3C3},
      {"0: Set/Reset for enabled planes", 0, 0xC3, masks(0x5, 0x3, 0, 0xFF), 0xC3C300FF},
      {"0: bit mask keeps latched dots", 0, 0xFF, masks(0, 0, 0, 0xF0), 0xFFF3FAF5},
      {"0: and", 0, 0xF0, masks(0, 0, 1, 0xFF), 0x0030A050},
      {"0: or", 0, 0xF0, masks(0, 0, 2, 0xFF), 0xFFF3FAF5},
      {"0: xor", 0, 0xFF, masks(0, 0, 3, 0xFF), 0xF0CC55AA},
      {"0: rotate by 4", 0, 0x0F, masks(0, 0, 0, 0xFF, 4), 0xF0F0F0F0},
      {"1: the latches whatever is written", 1, 0x12, masks(0xF, 0xF, 3, 0x00), latch},
      {"2: CPU bits fill planes", 2, 0x09, masks(0, 0, 0, 0xFF), 0xFF0000FF},
      {"2: through the bit mask", 2, 0x09, masks(0, 0, 0, 0x0F), 0x0F30A05F},
      {"3: Set/Reset where CPU byte and bit mask are 1", 3, 0x3C, masks(0x8, 0, 0, 0xFF), 0x3F038241},
      {"3: the bit mask narrows the CPU byte", 3, 0xFF, masks(0x8, 0, 0, 0x18), 0x1F23A245},
      {"3: xor colour 8 touches plane 3 only", 3, 0x80, masks(0x8, 0, 3, 0xFF), 0x8F33AA55},
      {"3: Enable Set/Reset plays no part", 3, 0xFF, masks(0x1, 0x0, 0, 0xFF), 0x000000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t got = c.mode == 0   ? vga_write_mode0(c.cpu, latch, c.m)
                   : c.mode == 1 ? vga_write_mode1(c.cpu, latch, c.m)
                   : c.mode == 2 ? vga_write_mode2(c.cpu, latch, c.m)
                                 : vga_write_mode3(c.cpu, latch, c.m);
    EXPECT_EQ(got, c.expected) << std::hex << got;
  }
}

void gc(uint8_t index, uint8_t value) { vga_outpw(VGA_GC_INDEX, static_cast<uint16_t>(index | value << 8)); }
void seq(uint8_t index, uint8_t value) { vga_outpw(VGA_SEQ_INDEX, static_cast<uint16_t>(index | value << 8)); }

void set_mode(uint8_t mode) {
  VideoBiosRegs r = {0x00, mode, 0};
  vga_int10(&r);
}

TEST(vga_write_modes, window_reads_load_latches_and_writes_obey_map_mask) {
  set_mode(0x12);
  // Write mode 0, one plane at a time through Map Mask.
  for (int p = 0; p < 4; ++p) {
    seq(2, static_cast<uint8_t>(1 << p));
    vga_window_write(100, static_cast<uint8_t>(0x11 * (p + 1)));
  }
  seq(2, 0x0F);
  EXPECT_EQ(vga_planes_at(100), 0x44332211u);
  // Read mode 0 returns the plane of Read Map Select, and every read loads all four latches.
  for (int p = 0; p < 4; ++p) {
    gc(4, static_cast<uint8_t>(p));
    EXPECT_EQ(vga_window_read(100), 0x11 * (p + 1));
  }
  EXPECT_EQ(vga_latches.planes, 0x44332211u);
  // Write mode 1 copies them elsewhere.
  gc(5, 0x01);
  vga_window_write(38399, 0);
  EXPECT_EQ(vga_planes_at(38399), 0x44332211u);
  // Separate index and data byte writes reach the same registers.
  vga_outp(0x3CE, 5);
  vga_outp(0x3CF, 0x00);
  vga_outp(0x3C4, 2);
  vga_outp(0x3C5, 0x02);
  vga_window_write(200, 0xAB);
  EXPECT_EQ(vga_planes_at(200), 0x0000AB00u);
  seq(2, 0x0F);
  // Write mode 0 through each register that changes it, and back to a plain copy.
  gc(1, 0x0F);
  gc(0, 0x05);
  vga_window_write(300, 0x00);
  EXPECT_EQ(vga_planes_at(300), 0x00FF00FFu);
  gc(1, 0x00);
  gc(3, 0x18);
  vga_window_read(300);
  vga_window_write(300, 0xF0);
  EXPECT_EQ(vga_planes_at(300), 0xF00FF00Fu);
  gc(3, 0x00);
  gc(8, 0x0F);
  vga_window_read(300);
  vga_window_write(300, 0x00);
  EXPECT_EQ(vga_planes_at(300), 0xF000F000u);
  gc(8, 0xFF);
  vga_window_write(300, 0x3C);
  EXPECT_EQ(vga_planes_at(300), 0x3C3C3C3Cu);
  set_mode(0x12);
  EXPECT_EQ(vga_planes_at(100), 0u);
}

TEST(vga_write_modes, window_is_bounded_and_absent_in_text_mode) {
  set_mode(0x12);
  uint64_t before = vga_memory_generation();
  vga_window_write(7, 0x01);
  EXPECT_NE(vga_memory_generation(), before);
  before = vga_memory_generation();
  vga_window_write(7, 0x01);  // the same bytes again: nothing changed
  EXPECT_EQ(vga_memory_generation(), before);
  vga_window_write(0x10000, 0xFF);
  vga_window_write(0xFFFFFFFF, 0xFF);
  EXPECT_EQ(vga_memory_generation(), before);
  EXPECT_EQ(vga_window_read(0x10000), 0xFF);
  vga_window_read(0);
  gc(5, 0x01);
  vga_window_write(0xFFFF, 0);  // the last byte of the window: off the screen but in memory
  EXPECT_EQ(vga_memory_generation(), before);  // it held zeros already

  set_mode(0x03);
  VideoBiosRegs r = {0x0F, 0, 0xFF};
  vga_int10(&r);
  EXPECT_EQ(r.al, 0x03);
  EXPECT_EQ(r.ah, 80);
  EXPECT_EQ(r.bh, 0);
  before = vga_memory_generation();
  vga_window_write(0, 0xFF);  // text mode maps memory at B8000h: nothing at A000h
  EXPECT_EQ(vga_memory_generation(), before);
  EXPECT_EQ(vga_window_read(0), 0xFF);

  // Bit 7 of the mode number keeps video memory.
  set_mode(0x12);
  vga_window_write(5, 0xFF);
  set_mode(0x92);
  EXPECT_EQ(vga_plane_byte(0, 5), 0xFF);
  set_mode(0x12);
  EXPECT_EQ(vga_plane_byte(0, 5), 0);
  set_mode(0x0D);  // a mode the model does not offer leaves the adapter as it is
  r = {0x0F, 0, 0};
  vga_int10(&r);
  EXPECT_EQ(r.al, 0x12);
}

}  // namespace
