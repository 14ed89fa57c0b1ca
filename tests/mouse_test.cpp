// The mouse driver model and the program's side of it: set-up, position, range, ratio, speed.
#include <gtest/gtest.h>

#include "input/mouse.h"
#include "machine/host.h"
#include "machine/mouse_driver.h"

namespace {

// The position comes back in cx and dx and the buttons in bx. One call here counts as one status
// read, which the tests of mouse_status_reads depend on.
MouseRegs status() {
  MouseRegs r = {0x0003, 0, 0, 0};
  int33(&r);
  return r;
}

// For the functions that only set something: bx goes in as 0 and whatever the driver answers is
// dropped.
void call(uint16_t ax, uint16_t cx, uint16_t dx) {
  MouseRegs r = {ax, 0, cx, dx};
  int33(&r);
}

// The fixture resets nothing. The driver and ms_state outlive a test, so a test that uses the
// driver installs or removes it first.
class mouse : public ::testing::Test {};

TEST_F(mouse, without_a_driver_init_answers_1_and_leaves_no_mouse) {
  mouse_driver_install(false);
  MouseRegs r = {0x0000, 0, 0, 0};
  int33(&r);
  EXPECT_EQ(r.ax, 0);
  // Set by hand, so that the 0 below shows ms_init cleared it.
  ms_state.present = 1;
  EXPECT_EQ(ms_init(), 1);
  EXPECT_EQ(ms_state.present, 0);
  EXPECT_EQ(mouse_status_reads(), 0u);
}

TEST_F(mouse, init_finds_the_driver_and_parks_the_mouse) {
  mouse_driver_install(true);
  MouseRegs r = {0x0000, 0, 0, 0};
  int33(&r);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(ms_init(), 0);
  EXPECT_EQ(ms_state.present, 1);
  r = status();
  EXPECT_EQ(r.cx, MS_PARK_X);
  EXPECT_EQ(r.dx, MS_PARK_Y);
  // The one read is that of status() above, so ms_init itself made none.
  EXPECT_EQ(mouse_status_reads(), 1u);
  // The range is 0..639 x 0..399 on both machines, and travel is one dot per mickey.
  mouse_host_motion(-1, 1);
  // After a plain reset one mickey down would be only half a dot (16 mickeys per 8 dots), so the
  // full dot here shows that ms_init set its own ratio.
  r = status();
  EXPECT_EQ(r.cx, MS_PARK_X - 1);
  EXPECT_EQ(r.dx, MS_PARK_Y + 1);
  mouse_host_motion(10000, 10000);
  r = status();
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 399);
  mouse_host_motion(-10000, -10000);
  r = status();
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
}

TEST_F(mouse, position_stays_inside_the_range) {
  mouse_driver_install(true);
  call(0x0000, 0, 0);
  call(0x0007, 300, 100);  // corners in either order
  call(0x0008, 50, 60);
  MouseRegs r = status();
  EXPECT_EQ(r.cx, 300) << "a new range takes the position in";
  EXPECT_EQ(r.dx, 60);
  struct Case {
    int16_t x, y;
    uint16_t want_x, want_y;
  };
  const Case cases[] = {{200, 55, 200, 55}, {-5, 0, 100, 50}, {301, 61, 300, 60}, {100, 50, 100, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // The driver must take the coordinates as signed: -5 goes in as FFFBh and has to end at the
    // lower bound 100, not at the upper bound 300.
    call(0x0004, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
    r = status();
    EXPECT_EQ(r.cx, c.want_x);
    EXPECT_EQ(r.dx, c.want_y);
  }
}

TEST_F(mouse, travel_follows_the_mickey_ratio_and_keeps_fractions) {
  mouse_driver_install(true);
  call(0x0000, 0, 0);  // a reset driver moves 8 mickeys per 8 dots across, 16 down
  call(0x0004, 100, 100);
  mouse_host_motion(4, 16);
  MouseRegs r = status();
  EXPECT_EQ(r.cx, 104);
  EXPECT_EQ(r.dx, 108);
  mouse_host_motion(0, 1);
  mouse_host_motion(0, 1);
  EXPECT_EQ(status().dx, 109) << "two half dots make one";
  // Now 16 mickeys across and 4 down make 8 dots. Down, -1 mickey is -2 dots, 109 to 107. Across,
  // -3 mickeys are -1.5 dots: one whole dot is moved, 104 to 103, and the half is kept for the
  // next motion.
  call(0x000F, 16, 4);
  mouse_host_motion(-3, -1);
  r = status();
  EXPECT_EQ(r.cx, 103) << "3 mickeys at 16 : 8 are 1.5 dots";
  EXPECT_EQ(r.dx, 107);
  mouse_host_motion(-1, 0);
  EXPECT_EQ(status().cx, 102) << "the other half dot";
}

TEST_F(mouse, buttons_in_the_microsoft_form) {
  mouse_driver_install(true);
  call(0x0000, 0, 0);
  call(0x0007, 0, 639);
  struct Case {
    bool left, right;
    uint16_t bx;
  };
  const Case cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bx);
    mouse_host_buttons(c.left, c.right);
    EXPECT_EQ(status().bx, c.bx);
  }
}

TEST_F(mouse, the_wheel_counts_notches_until_read_and_touches_nothing_else) {
  mouse_driver_install(true);
  EXPECT_EQ(ms_init(), 0);
  const MouseRegs before = status();
  mouse_host_wheel(2);
  mouse_host_wheel(-5);
  MouseRegs r = status();
  EXPECT_EQ(r.bx, before.bx) << "the status call knows no wheel";
  EXPECT_EQ(r.cx, before.cx);
  EXPECT_EQ(r.dx, before.dx);
  EXPECT_EQ(ms_wheel_read(), -3);
  EXPECT_EQ(ms_wheel_read(), 0) << "read once";
  // The second read is counted although it found nothing.
  EXPECT_EQ(mouse_wheel_reads(), 2u);
  // The count stays within its 16 bits, and a reset drops it.
  mouse_host_wheel(30000);
  // 60000 in all, held at the largest signed 16-bit value.
  mouse_host_wheel(30000);
  EXPECT_EQ(ms_wheel_read(), 32767);
  mouse_host_wheel(-1000000);
  EXPECT_EQ(ms_wheel_read(), -32768);
  mouse_host_wheel(4);
  call(0x0000, 0, 0);
  EXPECT_EQ(ms_wheel_read(), 0);
  // Without a driver nothing is counted, and the program reads 0.
  mouse_driver_install(false);
  mouse_host_wheel(4);
  MouseRegs w = {MOUSE_WHEEL_FUNCTION, 0x1234, 0, 0};
  int33(&w);
  EXPECT_EQ(w.bx, 0x1234) << "no driver leaves the registers alone";
  // Cleared by hand, since ms_init is not called again after the driver went.
  ms_state.present = 0;
  EXPECT_EQ(ms_wheel_read(), 0);
}

TEST_F(mouse, set_speed_clamps_to_4_through_32) {
  struct Case {
    int16_t value, stored;
  };
  // Both bounds and their neighbours. -5 has to give 4: compared as unsigned it would be large and
  // give 32.
  const Case cases[] = {{0, 4}, {3, 4}, {33, 32}, {-5, 4}, {4, 4}, {32, 32}, {17, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ms_set_speed(c.value);
    EXPECT_EQ(ms_state.speed, c.stored);
  }
}

}  // namespace
