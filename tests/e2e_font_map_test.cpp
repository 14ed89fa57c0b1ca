// The font map end to end: the program run headless on Debian's Lat15 console font and on Unifont's
// .hex, each taken apart, with Tab, the moving keys, finding by character and by code point, and
// opening a glyph with and without unsaved changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/snapshot.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> screen_of(const std::string& png) {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  EXPECT_TRUE(image_read(png.c_str(), &width, &height, &rgb)) << png;
  return rgb;
}

// The font taken apart into dir/name/ by the converter; "" (and the test skipped) without it.
std::string taken_apart(const std::string& font, const std::string& dir, const std::string& name) {
  if (!fs::exists(font)) return "";
  const std::string cmd = std::string("'") + YARVO_BINARY_DIR + "/yarvo-convert' '" + font + "' '" + dir + "/" + name + "/' >/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return dir + "/" + name + "/";
}

TEST(e2e_font_map, tab_shows_the_font_and_keys_and_the_mouse_pick_a_glyph) {
  const std::string dir = make_test_dir("e2e_font_map_lat15");
  if (taken_apart("/usr/share/consolefonts/Lat15-Fixed16.psf.gz", dir, "lat").empty())
    GTEST_SKIP() << "Lat15-Fixed16 is not installed (Debian's console-setup-linux)";
  const std::string script =
      "key Tab\nsnap open.png\n"
      "key Right Right Down shift+Right\nsnap moved.png\n"
      "type A\nsnap a.png\n"
      "type U+00e9\nsnap typing.png\nkey Enter\nsnap e9.png\n"
      "type u+4E00\nkey Enter\nsnap none.png\n"  // a beep
      "key End Down PageDown Home\ntype U+e9\nkey Enter\n"
      "key Enter\nsnap opened.png\n"              // the glyph of U+00E9, no question
      "key ctrl+z\nsnap undone.png\n"             // back to the first glyph
      "key d Enter Esc\n"                         // a dot set: the glyph is unsaved
      "key Tab Right\nsnap before.png\nkey Enter\nsnap question.png\nkey Esc\nsnap kept.png\n"
      "key Esc\nsnap back.png\n"                  // Esc: the glyph that was open, with its dot
      "key Tab\nmouse 8 0\nclick left\nsnap click.png\nkey N\nsnap clicked.png\n"
      "key F Q Y\n";
  const RunResult r = run_program(dir, script, {"lat/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 1) << r.err;
  for (const char* snap : {"open", "moved", "a", "typing", "e9", "none", "opened", "question", "click"}) {
    SCOPED_TRACE(snap);
    EXPECT_TRUE(screen_matches(reference_image(std::string("font_map_") + snap), dir + "/" + snap + ".png"));
  }
  EXPECT_EQ(screen_of(dir + "/before.png"), screen_of(dir + "/kept.png")) << "the question's Esc stays in the map";
  EXPECT_NE(screen_of(dir + "/undone.png"), screen_of(dir + "/back.png")) << "Esc: the open glyph with its dot";
  EXPECT_NE(screen_of(dir + "/back.png"), screen_of(dir + "/clicked.png")) << "No: the clicked glyph";
}

TEST(e2e_font_map, characters_beyond_the_keys_find_their_glyphs) {
  const std::string dir = make_test_dir("e2e_font_map_text");
  if (taken_apart("/usr/share/consolefonts/Lat15-Fixed16.psf.gz", dir, "lat").empty())
    GTEST_SKIP() << "Lat15-Fixed16 is not installed (Debian's console-setup-linux)";
  // é is its own glyph; Cyrillic а is drawn by the glyph of a; 一 is not in the font: a beep.
  const RunResult r = run_program(dir,
                                  "text é\nkey Tab\ntext é\nsnap e.png\ntext а\nsnap a.png\n"
                                  "text 一\nsnap none.png\nkey Esc F Q Y\n",
                                  {"lat/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 1) << r.err;
  EXPECT_TRUE(screen_matches(reference_image("font_map_text_e9"), dir + "/e.png"));
  EXPECT_TRUE(screen_matches(reference_image("font_map_text_a"), dir + "/a.png"));
  EXPECT_TRUE(screen_matches(reference_image("font_map_text_none"), dir + "/none.png"));
}

// A font of 4064 blank glyphs of 8 x 16, made by the converter: 58 rows of 71 in the map.
TEST(e2e_font_map, the_wheel_scrolls_the_rows_and_nothing_else) {
  const std::string dir = make_test_dir("e2e_font_map_wheel");
  const std::string cmd = std::string("'") + YARVO_BINARY_DIR + "/yarvo-convert' --new 8x16 --range U+0020-U+0FFF '" +
                          dir + "/many/' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string script =
      "snap main.png\nwheel 2\nsnap main_wheel.png\n"  // outside the map the wheel does nothing
      "key Tab\nsnap open.png\n"                        // nor does a turn before the map scroll it
      "wheel 1\nsnap down.png\nwheel -1\nsnap back.png\n"
      "key Esc Tab Down Down Down\nsnap keys.png\n"
      "wheel 1000\nsnap end.png\nwheel 1\nsnap end_again.png\n"
      "wheel -1000\nsnap top.png\nkey Esc F Q Y\n";
  const RunResult r = run_program(dir, script, {"many/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 0) << r.err;
  EXPECT_EQ(screen_of(dir + "/main.png"), screen_of(dir + "/main_wheel.png"));
  // One notch is three rows, the highlight taken along on the first row shown; back up, the
  // highlight stays where it was, as three Downs leave it.
  EXPECT_NE(screen_of(dir + "/open.png"), screen_of(dir + "/down.png"));
  EXPECT_EQ(screen_of(dir + "/back.png"), screen_of(dir + "/keys.png"));
  EXPECT_TRUE(screen_matches(reference_image("font_map_wheel_end"), dir + "/end.png"));
  EXPECT_EQ(screen_of(dir + "/end.png"), screen_of(dir + "/end_again.png")) << "the last page stays";
  EXPECT_TRUE(screen_matches(reference_image("font_map_wheel_top"), dir + "/top.png"));
}

TEST(e2e_font_map, unifonts_glyphs_page_at_once) {
  const std::string dir = make_test_dir("e2e_font_map_unifont");
  if (taken_apart("/usr/share/unifont/unifont.hex", dir, "uni").empty())
    GTEST_SKIP() << "unifont.hex is not installed (Debian's unifont)";
  const RunResult r =
      run_program(dir, "key Tab PageDown\nsnap page.png\ntype U+4E00\nkey Enter\nsnap cjk.png\nkey End\nsnap end.png\n"
                       "key Enter F Q Y\n",
                  {"uni/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 0) << r.err;
  for (const char* snap : {"page", "cjk", "end"}) {
    SCOPED_TRACE(snap);
    EXPECT_TRUE(screen_matches(reference_image(std::string("font_map_unifont_") + snap), dir + "/" + snap + ".png"));
  }
}

}  // namespace
