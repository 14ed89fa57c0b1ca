// The first window's scale: the largest that fits in 85% of the desktop, or YARVO_SCALE's.
#include "host/window/window_scale.h"

#include <gtest/gtest.h>

namespace {

// A wanted of 0 means no request. 85% of 3840 x 2160 is 3264 x 1836, and 1836 / 480 gives 3. Scale
// 2 is kept beyond the 85% if the desktop holds it: 960 rows fit in 1053, though 85% is only 895.
// A request may also pass the 85%, but not the desktop.
TEST(window_scale, takes_the_largest_whole_scale_in_most_of_the_desktop) {
  const struct {
    const char* desktop;
    int w, h, desk_w, desk_h, wanted, scale;
  } cases[] = {
      {"4K, VGA", 640, 480, 3840, 2160, 0, 3},
      {"4K, PC-9801", 640, 400, 3840, 2160, 0, 4},
      {"1600 x 1200", 640, 480, 1600, 1200, 0, 2},
      {"full HD with a panel keeps 2", 640, 480, 1920, 1053, 0, 2},
      {"1280 x 800 gets 1", 640, 480, 1280, 770, 0, 1},
      {"too small for even 1", 640, 480, 800, 500, 0, 1},
      {"8K stops at 8", 640, 400, 15360, 8640, 0, 8},
      {"not known", 640, 480, 0, 0, 0, 2},
      {"YARVO_SCALE", 640, 480, 3840, 2160, 1, 1},
      {"YARVO_SCALE beyond the 85%", 640, 480, 3840, 2160, 4, 4},
      {"YARVO_SCALE held to the desktop", 640, 480, 1600, 1200, 5, 2},
      {"YARVO_SCALE, desktop not known", 640, 480, 0, 0, 6, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    EXPECT_EQ(window_scale_fitting(c.w, c.h, c.desk_w, c.desk_h, c.wanted), c.scale);
  }
}

// Unset and empty give 0, the "no request" of the test above, while a bad value gives -1. The
// leading space and the 20-digit number guard against a lenient parse and an overflow that wraps
// into range.
TEST(window_scale, yarvo_scale_is_a_whole_number_from_1_to_8) {
  const struct {
    const char* value;
    int wanted;
  } cases[] = {{nullptr, 0}, {"", 0}, {"1", 1}, {"8", 8}, {"03", 3}, {"0", -1}, {"9", -1},
               {"-2", -1}, {"2x", -1}, {" 2", -1}, {"two", -1}, {"1.5", -1},
               {"99999999999999999999", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    EXPECT_EQ(window_scale_wanted(c.value), c.wanted);
  }
}

}  // namespace
