// The pointer sprite: its refusals, the cross it draws by exclusive-or, and the screen it gives back.
#include <gtest/gtest.h>

#include <vector>

#include "display/gr.h"
#include "display/pointer.h"
#include "support/vram.h"

namespace {

// Blanks the whole screen before each test, so a dot that nothing has drawn reads 0. The bounds
// come from gr_state, as the height differs between displays.
class pointer : public ::testing::Test {
 protected:
  void SetUp() override {
    gr_init();
    gr_fill_box(0, 0, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  }
};

// Reads the dots row by row, so dot (x, y) is at index y * 640 + x.
std::vector<int> screen() {
  std::vector<int> dots;
  for (int y = 0; y < test_screen_height(); y++) {
    for (int x = 0; x < 640; x++) dots.push_back(test_dot_color(x, y));
  }
  return dots;
}

// The arms reach 7 dots from the centre each way.
bool on_cross(int x, int y, int cx, int cy) {
  int dx = x - cx, dy = y - cy;
  return (dx == 0 && dy >= -7 && dy <= 7) || (dy == 0 && dx >= -7 && dx <= 7);
}

TEST_F(pointer, move_is_refused_outside_the_screen_and_while_shown) {
  struct Case {
    int16_t x, y;
    int16_t result;
  };
  const int16_t bottom = static_cast<int16_t>(test_screen_height() - 1);
  const Case cases[] = {
      {639, 399, 0}, {0, 0, 0},   {640, 0, 1},      {-1, 0, 1},
      {0, -1, 1},    {0, 479, static_cast<int16_t>(bottom == 479 ? 0 : 1)},
      {0, 480, 1},   {320, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // Marks the position, so a refused move can be seen to leave it alone. An accepted one stores
    // the sprite's top left corner, 7 less than the point each way, so (0, 0) gives -7 and -7.
    ms_pointer.x = 1;
    ms_pointer.y = 2;
    EXPECT_EQ(ms_pointer_move(c.x, c.y), c.result);
    EXPECT_EQ(ms_pointer.x, c.result ? 1 : c.x - 7);
    EXPECT_EQ(ms_pointer.y, c.result ? 2 : c.y - 7);
  }

  ASSERT_EQ(ms_pointer_move(100, 100), 0);
  ASSERT_EQ(ms_pointer_show(), 0);
  EXPECT_EQ(ms_pointer_move(200, 200), 1) << "the position changes only while hidden";
  EXPECT_EQ(ms_pointer_hide(), 0);
  EXPECT_EQ(ms_pointer_show(), 0);
  EXPECT_EQ(test_dot_color(100, 100), test_color_shown(15)) << "shown again at the old place";
  EXPECT_EQ(test_dot_color(200, 200), 0);
}

TEST_F(pointer, shows_a_cross_centred_on_the_point_and_hides_it_again) {
  // A background that is not plain: a box of colour 9 under the cross's right half.
  gr_fill_box(104, 80, 127, 119, 9, GR_PSET);
  std::vector<int> before = screen();
  ASSERT_EQ(ms_pointer_move(100, 100), 0);
  ASSERT_EQ(ms_pointer_show(), 0);
  EXPECT_EQ(ms_pointer_show(), 1) << "a second show draws nothing";
  EXPECT_EQ(ms_pointer.shown, 1);
  std::vector<int> shown = screen();
  for (int y = 80; y < 120; y++) {
    for (int x = 80; x < 128; x++) {
      int old = before[y * 640 + x];
      // Exclusive-or with 15 turns the blank background into 15 and the box's 9 into 6. The right
      // arm ends at x = 107, so its dots from 104 on lie over the box.
      int want = on_cross(x, y, 100, 100) ? test_color_shown(old ^ 15) : old;
      ASSERT_EQ(shown[y * 640 + x], want) << "at " << x << ", " << y;
    }
  }
  // Counts over the whole screen, which also catches dots changed outside the window compared
  // above.
  int changed = 0;
  for (size_t i = 0; i < before.size(); i++) changed += before[i] != shown[i];
  EXPECT_EQ(changed, 29) << "15 dots across and 15 down, sharing the centre";

  EXPECT_EQ(ms_pointer_hide(), 0);
  // Drawing and removing are the same exclusive-or, so a second hide that was not refused would
  // put the cross back.
  EXPECT_EQ(ms_pointer_hide(), 1) << "a second hide removes nothing";
  EXPECT_EQ(ms_pointer.shown, 0);
  EXPECT_EQ(screen(), before);
}

// Only the left and upper arms fit on the screen here. The left one ends at 639 - 7 = 632, so 631
// must stay blank.
TEST_F(pointer, is_clipped_at_the_screen_corner) {
  std::vector<int> before = screen();
  const int16_t bottom = static_cast<int16_t>(test_screen_height() - 1);
  ASSERT_EQ(ms_pointer_move(639, bottom), 0);
  ASSERT_EQ(ms_pointer_show(), 0);
  EXPECT_EQ(test_dot_color(639, bottom), test_color_shown(15));
  EXPECT_EQ(test_dot_color(632, bottom), test_color_shown(15));
  EXPECT_EQ(test_dot_color(639, bottom - 7), test_color_shown(15));
  EXPECT_EQ(test_dot_color(631, bottom), 0);
  ASSERT_EQ(ms_pointer_hide(), 0);
  EXPECT_EQ(screen(), before);
}

}  // namespace
