#include "support/vram.h"

::testing::AssertionResult test_screen_is(const std::function<int(int x, int y)>& expected) {
  for (int y = 0; y < test_screen_height(); ++y)
    for (int x = 0; x < 640; ++x) {
      int want = test_color_shown(expected(x, y)), got = test_dot_color(x, y);
      if (want != got)
        return ::testing::AssertionFailure() << "dot (" << x << ", " << y << "): expected colour "
                                             << want << ", got " << got;
    }
  return ::testing::AssertionSuccess();
}
