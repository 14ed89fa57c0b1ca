#include <gtest/gtest.h>

#include <string>

#include "support/run.h"
#include "support/screen.h"

namespace {

// Start, open the main pop-up, choose Option with the keys, choose Xsize in the Option pop-up and
// set it to 3, leave the Option menu and look at the screen: the main bar over a 3 x 2 grid.
TEST(e2e_screens, option_menu_sets_the_width) {
  std::string dir = make_test_dir("e2e_screens_option");
  std::string script =
      "key Enter\n"
      "key Down Down Down Enter\n"
      "key Enter Enter\n"
      "key Backspace\n"
      "type 3\n"
      "key Enter\n"
      "key Esc\n"
      "snap screens_option.png\n"
      "key F Q Y\n";
  RunResult r = run_program(dir, script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(screen_matches(reference_image("screens_option"), dir + "/screens_option.png"));
}

TEST(e2e_screens, start_up_ends_with_255_on_an_unknown_keyword) {
  std::string dir = make_test_dir("e2e_screens_bad_cfg");
  write_file(dir + "/YARVO.CFG", "; a comment\nFOO\n");
  RunResult r = run_program(dir, "key F Q Y\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find("Unknown keyword : FOO"), std::string::npos) << r.out;
}

TEST(e2e_screens, message_box_beeps) {
  std::string dir = make_test_dir("e2e_screens_beep");
  RunResult r = run_program(dir, "key Space\nkey F Q Y\n", {"MISSING.VEK"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("beep"), std::string::npos) << r.err;
}

}  // namespace
