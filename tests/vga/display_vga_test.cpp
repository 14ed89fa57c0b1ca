// The VGA backend: four planes drawn through the graphics controller, the video mode given back.
#include <gtest/gtest.h>

#include <vector>

#include "display/gr.h"
#include "display/vga/gr_vga.h"
#include "machine/host.h"
#include "machine/vga/vga_memory.h"
#include "machine/vga/video_bios.h"
#include "machine/video.h"
#include "support/vram.h"

namespace {

// The hook takes no argument, so the count is kept at file scope and the test that uses it sets it
// to zero first.
int display_changes = 0;
void count_display_change() { ++display_changes; }

TEST(gr_vga, colour_8_is_plane_3_alone) {
  gr_init();
  EXPECT_EQ(gr_pset(9, 3, 8, GR_PSET), 1);
  // Dot 9 lies in byte 1 of its row, 80 bytes to a row, as bit 40h. Plane 3 is the top byte of the
  // combined value, giving 40000000h.
  EXPECT_EQ(vga_planes_at(3 * 80 + 1), 0x40000000u);
  gr_pset(9, 3, 8, GR_XOR);
  EXPECT_EQ(vga_planes_at(3 * 80 + 1), 0u);
  EXPECT_EQ(gr_hline(0, 639, 479, 15, GR_PSET), 1);
  for (uint32_t at = 479 * 80; at < 480 * 80; ++at) ASSERT_EQ(vga_planes_at(at), 0xFFFFFFFFu) << at;
  // Row 480 is just below the screen: the call returns 0 and must not write to the bytes that
  // follow row 479.
  EXPECT_EQ(gr_hline(0, 639, 480, 15, GR_PSET), 0);
  EXPECT_EQ(vga_planes_at(480 * 80), 0u);
}

TEST(gr_vga, save_and_restore_sixteen_by_sixteen) {
  gr_init();
  for (int c = 0; c < 16; ++c) gr_hline(16, 31, static_cast<int16_t>(40 + c), static_cast<int16_t>(c), GR_PSET);
  gr_pset(20, 41, 9, GR_PSET);
  GrSavedRect saved;
  ASSERT_TRUE(gr_save_rect(16, 40, 31, 55, &saved));
  EXPECT_EQ(saved.planes, 4);
  // Sixteen dots are 2 bytes; times 16 rows and 4 planes that makes 128.
  ASSERT_EQ(saved.size(), 128u);
  EXPECT_EQ(saved.bytes[127], 0xFF);  // plane 3, row 15, second byte: colour 15
  // Colour 6 sets bits in planes 1 and 2, so the restore has to clear bits as well as set them.
  gr_fill_box(16, 40, 31, 55, 6, GR_PSET);
  gr_restore_rect(16, 40, saved);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x < 16 || x > 31 || y < 40 || y > 55) return 0;
    return x == 20 && y == 41 ? 9 : y - 40;
  }));
  // Restoring leaves Map Mask at 0Fh: the next drawing reaches all four planes.
  gr_pset(0, 0, 15, GR_PSET);
  EXPECT_EQ(vga_planes_at(0), 0x80808080u);
}

TEST(gr_vga, scroll_copies_all_four_planes) {
  gr_init();
  gr_fill_box(8, 100, 15, 109, 9, GR_PSET);
  gr_pset(40, 105, 12, GR_PSET);
  // The last argument is the new top row: 100 goes to 120, so the dot at row 105 lands on 125. The
  // check also wants colour 0 in the old rows.
  gr_scroll_rect(0, 100, 47, 109, 120);
  EXPECT_TRUE(test_screen_is([](int x, int y) {
    if (x == 40 && y == 125) return 12;
    return x >= 8 && x <= 15 && y >= 120 && y <= 129 ? 9 : 0;
  }));
}

TEST(gr_vga, exit_gives_back_the_mode_and_init_a_cleared_screen) {
  static HostOps ops = {};
  ops.display_changed = count_display_change;
  host_install(&ops);
  gr_set_video_mode(0x03);
  // Zeroed after the switch to mode 03h, so that only the changes made by gr_init and gr_exit are
  // counted, one each.
  display_changes = 0;
  gr_set_color(13);
  gr_init();
  EXPECT_EQ(gr_vga_state.saved_mode, 0x03);
  EXPECT_EQ(gr_get_video_mode(), 0x12);
  EXPECT_EQ(gr_state.color, 13);
  EXPECT_TRUE(video_graphics_shown());
  EXPECT_EQ(display_changes, 1);
  gr_fill_box(0, 0, 639, 479, 13, GR_PSET);
  gr_exit();
  EXPECT_EQ(gr_get_video_mode(), 0x03);
  EXPECT_FALSE(video_graphics_shown());
  EXPECT_EQ(display_changes, 2);
  for (uint32_t at = 0; at < 38400; ++at) ASSERT_EQ(vga_planes_at(at), 0u) << at;
  // The buffer starts at 1 so that a 0 afterwards proves the renderer wrote black.
  std::vector<uint32_t> rgb(640 * 480, 1);
  video_render_rgb(rgb.data());
  EXPECT_EQ(rgb[0], 0u);
  gr_init();
  EXPECT_TRUE(test_screen_is([](int, int) { return 0; }));
  // Takes the hook out and resets the colour, so later tests do not inherit them.
  host_install(nullptr);
  gr_set_color(15);
}

TEST(gr_vga, clear_screen_zeroes_every_plane_through_the_latches) {
  gr_init();
  gr_fill_box(0, 0, 639, 479, 15, GR_PSET);
  gr_clear_screen();
  for (uint32_t at = 0; at < 38400; ++at) ASSERT_EQ(vga_planes_at(at), 0u) << at;
  gr_init();
}

TEST(gr_vga, render_uses_the_standard_palette) {
  gr_init();
  for (int c = 0; c < 16; ++c) gr_fill_box(static_cast<int16_t>(8 * c), 5, static_cast<int16_t>(8 * c + 7), 5, static_cast<int16_t>(c), GR_PSET);
  std::vector<uint32_t> rgb(640 * 480);
  video_render_rgb(rgb.data());
  const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Samples the last dot of each 8-dot bar: colour 3 is read at column 31 of row 5.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(rgb[5 * 640 + 8 * c + 7], palette[c]) << c;
  EXPECT_EQ(rgb[4 * 640], 0u);
}

}  // namespace
