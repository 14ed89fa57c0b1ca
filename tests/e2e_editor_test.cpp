// The editor end to end: the program run headless with an input script that draws a glyph in
// Dot mode, copies it and mirrors the copy in the Edit menu, and snaps the screen on the way:
// in Dot mode, while the copy is placed, with the Edit pop-up open, and at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/snapshot.h"
#include "machine/machine.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

// The default 2 x 2 size: 21 x 21 cells, the cursor on (0, 0).
const char* const glyph_script = R"(# Dot mode: the stem of an F with keys, from (2, 1) down to (2, 7).
key d
key Right Right Down
key Enter Down Enter Down Enter Down Enter Down Enter Down Enter Down Enter
# The top bar painted with the left button held: (3, 1) to (6, 1).
key Up Up Up Up Up Up Right
press left
mouse 8 0
mouse 8 0
mouse 8 0
release left
# The middle bar: (3, 4) and (4, 4); then a stray dot at (5, 4), cleared with Shift and a click.
mouse -24 24
press left
mouse 8 0
release left
mouse 8 0
key z
hold shift
click left
release shift
snap editor_dot.png
key Esc
# Edit menu: copy the F ten columns to the right, mirror the copy left to right, then (chosen in
# the pop-up opened by a click) top to bottom.
key e
key Left Left Left Up Up Up
key c
key Right Right Right Right Down Down Down Down Down Down Enter
key Right Right Right Right Right Right Right Right Right Right
snap editor_place.png
key Enter
key h
key Left Left Left Left Up Up Up Up Up Up Enter
click left
snap editor_popup.png
key v
key Right Right Right Right Down Down Down Down Down Down Enter
key Esc
# The cursor out of the way, in the bottom right corner, with the mouse.
mouse 32 104
snap editor_glyph.png
key f q y
)";

// The pattern the script leaves: an F at columns 2 to 6 and, at 12 to 16, the F turned round.
const char* const glyph_rows[21] = {
    "000000000000000000000",  //
    "001111100000000010000",  //
    "001000000000000010000",  //
    "001000000000000010000",  //
    "001110000000001110000",  //
    "001000000000000010000",  //
    "001000000000000010000",  //
    "001000000000111110000",  //
    "000000000000000000000",  "000000000000000000000", "000000000000000000000",
    "000000000000000000000",  "000000000000000000000", "000000000000000000000",
    "000000000000000000000",  "000000000000000000000", "000000000000000000000",
    "000000000000000000000",  "000000000000000000000", "000000000000000000000",
    "000000000000000000000",
};

TEST(e2e_editor, glyph_drawn_copied_and_mirrored) {
  const std::string dir = make_test_dir("e2e_editor_glyph");
  RunResult r = run_program(dir, glyph_script);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string snap = dir + "/editor_glyph.png";

  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  ASSERT_TRUE(image_read(snap.c_str(), &width, &height, &rgb)) << r.err;
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, machine.screen_height);
  auto at = [&](int x, int y) { return rgb[y * width + x]; };
  // Every cell's centre and preview dot against the pattern; the cells under the pointer's
  // cross (around the cursor at (20, 20)) are left out.
  const uint32_t on = at(10 + 2, 30 + 1), off = at(10, 30);
  ASSERT_NE(on, off);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
      const uint32_t want = glyph_rows[y][x] == '1' ? on : off;
      EXPECT_EQ(at(10 + x, 30 + y), want);
      if (x >= 19 && y >= 19) continue;
      EXPECT_EQ(at(152 + 4 * x, 32 + 4 * y), want);
      EXPECT_EQ(at(151 + 4 * x, 31 + 4 * y), want);
      EXPECT_EQ(at(153 + 4 * x, 33 + 4 * y), want);
    }
  EXPECT_TRUE(screen_matches(reference_image("editor_glyph"), snap));
  // The bars, prompts, the range frame and the pop-up on the way there.
  for (const char* name : {"editor_dot", "editor_place", "editor_popup"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(screen_matches(reference_image(name), dir + "/" + name + ".png"));
  }
}

}  // namespace
