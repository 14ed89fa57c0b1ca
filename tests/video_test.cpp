// What a host reads to show the screen of the machine under test: each row's dots, and the
// video memory bytes they are made of, by which a host tells the rows that changed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/gr.h"
#include "machine/video.h"
#include "support/vram.h"

namespace {

struct RowSource {
  uint8_t bytes[VIDEO_ROW_SOURCE_BYTES];
  int n;
  bool operator==(const RowSource& o) const {
    return n == o.n && std::memcmp(bytes, o.bytes, n) == 0;
  }
};

RowSource row_source(int y) {
  RowSource s = {};
  s.n = video_row_source(y, s.bytes);
  return s;
}

std::vector<uint32_t> row_dots(int y) {
  std::vector<uint32_t> dots(video_width());
  video_render_row(y, dots.data());
  return dots;
}

// One dot of each colour over each other colour: its row's bytes change and no other row's, and
// of the row's dots that one alone changes.
TEST(video, a_dot_changes_its_row_source_and_dot_alone) {
  gr_init();
  const int colours = 1 << test_planes_drawn();
  const int x = 203, y = 37;
  for (int under = 0; under < colours; ++under) {
    for (int over = 0; over < colours; ++over) {
      SCOPED_TRACE("colour " + std::to_string(over) + " over " + std::to_string(under));
      gr_fill_box(0, y - 1, 639, y + 1, static_cast<int16_t>(under), GR_PSET);
      RowSource above = row_source(y - 1), before = row_source(y), below = row_source(y + 1);
      ASSERT_GT(before.n, 0);
      std::vector<uint32_t> dots = row_dots(y);
      gr_pset(x, y, static_cast<int16_t>(over), GR_PSET);
      EXPECT_EQ(row_source(y) == before, over == under);
      EXPECT_TRUE(row_source(y - 1) == above);
      EXPECT_TRUE(row_source(y + 1) == below);
      std::vector<uint32_t> now = row_dots(y);
      EXPECT_EQ(now[x] == dots[x], over == under);
      now[x] = dots[x];
      EXPECT_TRUE(now == dots);
    }
  }
}

TEST(video, rows_off_the_screen_have_no_source) {
  gr_init();
  uint8_t bytes[VIDEO_ROW_SOURCE_BYTES];
  EXPECT_EQ(video_row_source(-1, bytes), 0);
  EXPECT_EQ(video_row_source(video_height(), bytes), 0);
}

}  // namespace
