// The PC-9801 backend: three planes drawn, the text and graphics screens switched by the CRT BIOS,
// the mode flip-flops, and the bounds of the plane segments.
#include <gtest/gtest.h>

#include <vector>

#include "display/gr.h"
#include "display/pc98/gr_pc98.h"
#include "machine/host.h"
#include "machine/pc98/crt_bios.h"
#include "machine/pc98/ports.h"
#include "machine/pc98/text_screen.h"
#include "machine/pc98/video_memory.h"
#include "machine/video.h"
#include "support/vram.h"

namespace {

// Raised by the host hook. The test sets it to 0 before a step and then asks only for more than 0,
// so the number of calls per step stays free.
int display_changes = 0;
void count_display_change() { ++display_changes; }

// The four plane bytes at an offset: blue, green, red, fourth.
std::vector<int> planes_at(uint32_t offset) {
  return {pc98_vram_read(PC98_SEG_BLUE, offset), pc98_vram_read(PC98_SEG_GREEN, offset),
          pc98_vram_read(PC98_SEG_RED, offset), pc98_vram_read(PC98_SEG_PLANE4, offset)};
}

// Bit 0 of a colour is blue, bit 1 green and bit 2 red; bit 3 has no plane to go to. So 9 (1001
// binary) leaves blue alone, and 8 acts as 0. The dot at x = 0 is the top bit of its byte, 80h,
// and comparing whole bytes also shows that its seven neighbours stayed clear.
TEST(gr_pc98, colours_use_three_planes_and_never_the_fourth) {
  struct Case {
    const char* name;
    int before, color;
    int16_t mode;
    std::vector<int> planes;  // byte 0 of blue, green, red, E000h after a dot at x = 0
  } cases[] = {
      {"15 sets all three", 0, 15, GR_PSET, {0x80, 0x80, 0x80, 0}},
      {"9 shows as blue", 0, 9, GR_PSET, {0x80, 0, 0, 0}},
      {"8 with PSET clears like 0", 7, 8, GR_PSET, {0, 0, 0, 0}},
      {"8 with XOR changes nothing", 7, 8, GR_XOR, {0x80, 0x80, 0x80, 0}},
      {"14 is green and red", 0, 14, GR_PSET, {0, 0x80, 0x80, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gr_init();
    gr_pset(0, 0, static_cast<int16_t>(c.before), GR_PSET);
    gr_pset(0, 0, static_cast<int16_t>(c.color), c.mode);
    EXPECT_EQ(planes_at(0), c.planes);
  }
  gr_init();
  gr_fill_box(0, 0, 639, 399, 15, GR_PSET);
  const uint8_t bits[] = {0xFF};
  gr_put_bits(0, 0, bits, 8, 1, 8, GR_XOR);
  // 640 x 400 dots at 8 to the byte are 32000 bytes a plane, so these are the first and the last.
  // Byte 0 also had the exclusive-or with colour 8, which must not change it.
  for (uint32_t at : {0u, 31999u}) EXPECT_EQ(planes_at(at), (std::vector<int>{0xFF, 0xFF, 0xFF, 0}));
}

// The planes follow one another in the saved bytes: 80 bytes a row times 80 rows is 6400 each, so
// green starts at 6400 and red at 12800. Colour 5 is blue and red, which leaves the green part
// zero.
TEST(gr_pc98, save_rect_says_three_planes) {
  gr_init();
  gr_fill_box(0, 300, 639, 379, 5, GR_PSET);
  GrSavedRect saved;
  ASSERT_TRUE(gr_save_rect(0, 300, 639, 379, &saved));
  EXPECT_EQ(saved.width, 640);
  EXPECT_EQ(saved.height, 80);
  EXPECT_EQ(saved.planes, 3);
  ASSERT_EQ(saved.size(), 19200u);
  EXPECT_EQ(saved.bytes[0], 0xFF);              // blue
  EXPECT_EQ(saved.bytes[6400], 0x00);           // green
  EXPECT_EQ(saved.bytes[12800 + 6399], 0xFF);   // red, last byte: 19199

  // A four-plane image also writes the E000h plane.
  GrSavedRect four;
  ASSERT_TRUE(gr_saved_rect_make(&four, 8, 2, 4));
  // At 8 x 2 dots a plane takes two bytes, so byte 6 is the first row of the fourth plane. 81h
  // sets the dots at x = 0 and x = 7.
  four.bytes[6] = 0x81;
  gr_restore_rect(0, 0, four);
  EXPECT_EQ(pc98_vram_read(PC98_SEG_PLANE4, 0), 0x81);
  EXPECT_EQ(test_dot_color(0, 0), 8);
  pc98_vram_write(PC98_SEG_PLANE4, 0, 0);  // the program never clears that plane: leave it as found
  gr_exit();
  gr_init();
}

TEST(gr_pc98, init_shows_graphics_and_exit_gives_back_a_clear_text_screen) {
  static HostOps ops = {};
  ops.display_changed = count_display_change;
  host_install(&ops);
  gr_set_graphics(0);  // as at program start: earlier tests left the graphics screen on
  ASSERT_EQ(gr_pc98_state.graphics_shown, 0);
  display_changes = 0;
  pc98_tvram_write(PC98_SEG_TEXT, 0, 'A');
  // Bit 0 of the value is the new state and the bits above it the flip-flop's number, so 09h sets
  // number 4. Both flip-flops are set here so that finding them off later shows that gr_init reset
  // them.
  pc98_outp(0x6A, 0x01);
  pc98_outp(0x68, 0x09);

  // Chosen before gr_init to show that the drawing colour survives it.
  gr_set_color(11);
  gr_init();
  EXPECT_EQ(gr_pc98_state.graphics_shown, 1);
  EXPECT_EQ(gr_pc98_state.saved_shown, 0);
  EXPECT_EQ(gr_state.color, 11);
  EXPECT_TRUE(pc98_graphics_display_on());
  EXPECT_FALSE(pc98_text_display_on());
  EXPECT_EQ(pc98_graphics_area(), 0xC0);
  EXPECT_FALSE(pc98_mode_ff1(4));
  EXPECT_FALSE(pc98_mode_ff2(0));
  EXPECT_TRUE(video_graphics_shown());
  EXPECT_GT(display_changes, 0);

  // Fills all three planes, so the zeros read after gr_exit can come only from its clearing.
  gr_fill_box(0, 0, 639, 399, 7, GR_PSET);
  display_changes = 0;
  gr_exit();
  // ASSERT stops at the first byte left over instead of reporting a failure for each one.
  for (uint16_t seg : {PC98_SEG_BLUE, PC98_SEG_GREEN, PC98_SEG_RED})
    for (uint32_t at = 0; at < PC98_PLANE_BYTES; ++at) ASSERT_EQ(pc98_vram_read(seg, at), 0) << seg << " " << at;
  EXPECT_FALSE(pc98_graphics_display_on());
  EXPECT_TRUE(pc98_text_display_on());
  EXPECT_FALSE(video_graphics_shown());
  EXPECT_GT(display_changes, 0);
  // A cell takes two bytes, so these are the first and the last of the 2000 cells; the last one
  // ends at byte 3999.
  for (uint32_t cell : {0u, 1999u}) {
    EXPECT_EQ(pc98_tvram_read(PC98_SEG_TEXT, 2 * cell), ' ');
    EXPECT_EQ(pc98_tvram_read(PC98_SEG_TEXT, 2 * cell + 1), 0);
    EXPECT_EQ(pc98_tvram_read(PC98_SEG_ATTR, 2 * cell), pc98_console_attribute());
  }
  // Takes the counting hook out and puts colour and screen back for the tests that follow.
  host_install(nullptr);
  gr_set_color(15);
  gr_init();
}

TEST(gr_pc98, video_memory_is_bounds_checked) {
  gr_init();
  uint64_t before = pc98_video_generation();
  pc98_vram_write(PC98_SEG_BLUE, PC98_PLANE_BYTES, 0xFF);
  pc98_vram_write(0xA000 + 0x100, 0, 0xFF);
  pc98_vram_write16(PC98_SEG_RED, PC98_PLANE_BYTES - 1, 0xFFFF);  // the high byte falls outside
  EXPECT_EQ(pc98_vram_read(PC98_SEG_BLUE, PC98_PLANE_BYTES), 0xFF);  // nothing there: open bus
  EXPECT_EQ(pc98_vram_read(PC98_SEG_RED, PC98_PLANE_BYTES - 1), 0xFF);
  EXPECT_NE(pc98_video_generation(), before);
  // Byte 4000 is the first past the 2000 text cells. Reading FFh there, not 'x', shows that
  // nothing was stored.
  pc98_tvram_write(PC98_SEG_TEXT, 4000, 'x');
  EXPECT_EQ(pc98_tvram_read(PC98_SEG_TEXT, 4000), 0xFF);
  gr_init();
}

TEST(gr_pc98, render_shows_the_eight_digital_colours) {
  gr_init();
  // Draws eight boxes, each 8 dots wide, in colours 8 to 15. Without the fourth bit they must show
  // as 0 to 7, in the order of the expected values.
  for (int c = 0; c < 8; ++c) gr_fill_box(static_cast<int16_t>(8 * c), 0, static_cast<int16_t>(8 * c + 7), 0, static_cast<int16_t>(c + 8), GR_PSET);
  std::vector<uint32_t> rgb(640 * 400);
  video_render_rgb(rgb.data());
  const uint32_t expected[8] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(rgb[8 * c + 3], expected[c]) << c;
  gr_exit();
  video_render_rgb(rgb.data());
  // Dot 59 lies in the last box, which was white before gr_exit.
  EXPECT_EQ(rgb[8 * 7 + 3], 0u);
  gr_init();
}

}  // namespace
