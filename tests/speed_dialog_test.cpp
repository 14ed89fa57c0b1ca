/*
 * Runs the mouse speed dialog in-process on scripted key and mouse steps, then checks the speed it
 * leaves and the two lines it draws. The fixture gives each test a cleared screen and an installed
 * mouse driver. The steps must be set by watch_start before the dialog is called, since they are
 * its input.
 */
#include "app/speed_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/gr.h"
#include "input/mouse.h"
#include "machine/mouse_driver.h"
#include "support/watch.h"

namespace {

class speed_dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    gr_init();
    gr_reset_clip();
    gr_fill_box(0, 0, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
    mouse_driver_install(true);
    ms_init();
  }
  void TearDown() override { gr_reset_clip(); }
};

TEST_F(speed_dialog, value_stays_in_4_to_32_and_only_enter_stores_it) {
  struct Case {
    const char* name;
    int16_t start;
    std::vector<WatchStep> keys;
    int16_t speed;
  };
  // From 29, three Downs reach 32 and two more change nothing. In the mouse row 12 Downs show 20,
  // but travel is still divided by the stored speed: -80 / 8 = -10 gives 10, where dividing by 20
  // would give 16.
  const Case cases[] = {
      {"holding Down stops at 32", 29, w_join({w_repeat(w_key(HK_DOWN), 5), {w_key(HK_ENTER)}}), 32},
      {"holding Up stops at 4", 7, w_join({w_repeat(w_key(HK_UP), 5), {w_key(HK_ENTER)}}), 4},
      {"Esc after changes leaves the speed", 8, {w_key(HK_UP), w_key(HK_UP), w_key(HK_ESC)}, 8},
      {"Enter without changes stores the old value", 13, {w_key(HK_ENTER)}, 13},
      {"80 dots up at speed 8 while 20 shows: 10", 8,
       w_join({w_repeat(w_key(HK_DOWN), 12), {w_mouse(0, -80), w_key(HK_ENTER)}}), 10},
      {"horizontal travel and other keys are ignored", 8,
       {w_mouse(80, 0), w_key(HK_RIGHT), w_char('a'), w_key(HK_BACKSPACE), w_key(HK_DOWN), w_key(HK_ENTER)}, 9},
      {"a left click stores", 8, {w_key(HK_DOWN), w_buttons(true, false)}, 9},
      {"a right click leaves", 8, {w_key(HK_DOWN), w_buttons(false, true)}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ms_state.speed = c.start;
    watch_start(c.keys);
    EXPECT_EQ(ms_speed_dialog(), 1);
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_overrun(), 0);
    watch_stop();
    EXPECT_EQ(ms_state.speed, c.speed);
  }
}

TEST_F(speed_dialog, shows_the_value_right_of_the_title) {
  ms_state.speed = 8;
  // This clip lies below the dialog's lines, so the bars can match only if the dialog draws
  // outside it.
  Rect clip = {200, 200, 300, 300};
  gr_set_clip(&clip);
  std::vector<Shot> bars;
  watch_start({w_key(HK_DOWN), w_key(HK_DOWN), w_key(HK_UP), w_key(HK_ESC)},
              [&](int) { bars.push_back(shot(0, 0, 639, 19)); });
  ms_speed_dialog();
  watch_stop();
  Rect after;
  gr_get_clip(&after);
  EXPECT_EQ(after.x1, clip.x1);
  EXPECT_EQ(after.y2, clip.y2);

  // Each bar is taken before its step is handled: the first shows the starting 8, the last the
  // value Esc meets.
  const char* values[] = {"8", "9", "10", "9"};
  ASSERT_EQ(bars.size(), 4u);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(values[i]);
    // The clip set above is back in force after the dialog and would cut off this reference
    // drawing.
    gr_reset_clip();
    gr_fill_box(0, 0, 639, 19, 0, GR_PSET);
    gr_set_color(15);
    gr_puts(0, 0, "Mouse speed", GR_PSET);
    gr_puts(105, 0, values[i], GR_PSET);
    gr_puts(0, 10, "\x03:fast", GR_PSET);
    gr_puts(64, 10, "\x04:slow", GR_PSET);
    EXPECT_TRUE(same_shot(shot(0, 0, 639, 19), bars[i]));
  }
}

}  // namespace
