// Screen images: PNG and PPM round trips, the choice by extension, bad files refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gr.h"
#include "host/headless/snapshot.h"
#include "machine/machine.h"
#include "support/run.h"
#include "support/vram.h"

namespace {

TEST(snapshot, png_and_ppm_round_trip) {
  std::string dir = make_test_dir("snapshot_round_trip");
  // The six pixels all differ and 0x123456 has three different bytes, so swapped channels,
  // reordered rows or a lost pixel would show up in the comparison. The mixed-case names below
  // make the choice by extension ignore case.
  const std::vector<uint32_t> image = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000AA};
  for (const char* name : {"a.png", "b.PNG", "c.ppm", "d.Ppm"}) {
    SCOPED_TRACE(name);
    std::string path = dir + "/" + name;
    ASSERT_EQ(image_write(path.c_str(), 3, 2, image.data()), 1);
    int w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_EQ(image_read(path.c_str(), &w, &h, &back), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, image);
  }
  // The PPM header is 3 + 4 + 4 = 11 bytes. In a PNG the letters follow one signature byte, hence
  // the start at 1.
  EXPECT_EQ(read_file(dir + "/c.ppm").substr(0, 11), "P6\n3 2\n255\n");
  EXPECT_EQ(read_file(dir + "/a.png").substr(1, 3), "PNG");
}

TEST(snapshot, unknown_kinds_and_bad_files_are_refused) {
  std::string dir = make_test_dir("snapshot_bad");
  const uint32_t dot = 0xFFFFFF;
  EXPECT_EQ(image_write((dir + "/x.bmp").c_str(), 1, 1, &dot), 0);
  EXPECT_EQ(image_write((dir + "/noext").c_str(), 1, 1, &dot), 0);
  // The extension is a known one here; the write has to fail because nothing made the folder.
  EXPECT_EQ(image_write((dir + "/missing/x.png").c_str(), 1, 1, &dot), 0);
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"ppm cut short", "short.ppm", "P6\n2 2\n255\n\x01\x02\x03"},
      {"ppm not P6", "p3.ppm", "P3\n1 1\n255\n1 2 3\n"},
      {"ppm 16-bit", "deep.ppm", "P6\n1 1\n65535\n\x01\x02\x03\x04\x05\x06"},
      {"ppm absurd size", "huge.ppm", "P6\n99999999 99999999\n255\n"},
      {"png garbage", "junk.png", "\x89PNG\r\n\x1a\nnot really"},
      {"png empty", "empty.png", ""},
  };
  // Each file should fail for one reason. The short PPM needs 2 x 2 x 3 = 12 pixel bytes and has
  // 3; the 16-bit one carries its full 6 bytes, so only its depth can be refused; the huge one
  // asks for about 3 x 10^16 bytes, more than 32-bit arithmetic can hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir + "/" + c.file;
    write_file(path, c.bytes);
    int w = -1, h = -1;
    std::vector<uint32_t> rgb;
    EXPECT_EQ(image_read(path.c_str(), &w, &h, &rgb), 0);
  }
  // Comments in a PPM header are skipped.
  write_file(dir + "/comment.ppm", std::string("P6\n# made by hand\n1 1\n255\n\x10\x20\x30"));
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  ASSERT_EQ(image_read((dir + "/comment.ppm").c_str(), &w, &h, &rgb), 1);
  // The bytes 10 20 30 come back as 0x102030: the first byte of a pixel is the highest of the
  // three.
  EXPECT_EQ(rgb, std::vector<uint32_t>{0x102030});
}

TEST(snapshot, shows_the_visible_screen_one_pixel_per_dot) {
  std::string dir = make_test_dir("snapshot_screen");
  gr_init();
  gr_pset(100, 150, 14, GR_PSET);
  std::string path = dir + "/screen.png";
  ASSERT_EQ(snapshot_write(path.c_str()), 1);
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  ASSERT_EQ(image_read(path.c_str(), &w, &h, &rgb), 1);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, test_screen_height());
  // Rows are 640 pixels long, so dot (100, 150) is element 96100. Its neighbour must stay black,
  // which rules out a doubled or shifted dot.
  EXPECT_EQ(rgb[150 * 640 + 100], &machine == &machine_pc98 ? 0xFFFF00u : 0xFFFF55u);  // colour 14
  EXPECT_EQ(rgb[150 * 640 + 101], 0u);
  // A snapshot must still succeed after gr_exit and no longer show the dot. The last gr_init puts
  // the graphics screen back for whatever runs next in this process.
  gr_exit();
  ASSERT_EQ(snapshot_write((dir + "/shell.ppm").c_str()), 1);
  ASSERT_EQ(image_read((dir + "/shell.ppm").c_str(), &w, &h, &rgb), 1);
  EXPECT_EQ(rgb[150 * 640 + 100], 0u);
  gr_init();
}

}  // namespace
