/*
 * Checks the emulated screen against a function that gives the expected colour of each dot, with
 * size and plane count taken from the machine's description.
 */
#include "support/vram.h"

#include "machine/machine.h"

// Keeps one bit per plane: with 3 planes the mask is 7 and colour 12 becomes 4; with 4 planes it
// stays 12.
int test_color_shown(int c) { return c & ((1 << machine.planes) - 1); }
int test_screen_height() { return machine.screen_height; }
int test_planes_drawn() { return machine.planes; }

::testing::AssertionResult test_screen_is(const std::function<int(int x, int y)>& expected) {
  for (int y = 0; y < test_screen_height(); ++y)
    for (int x = 0; x < machine.screen_width; ++x) {
      // Only the expected colour is masked, as the dot read back holds just what the planes store.
      int want = test_color_shown(expected(x, y)), got = test_dot_color(x, y);
      if (want != got)
        return ::testing::AssertionFailure() << "dot (" << x << ", " << y << "): expected colour "
                                             << want << ", got " << got;
    }
  return ::testing::AssertionSuccess();
}
