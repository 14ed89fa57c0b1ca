// The editor in a glyph directory, end to end: the program run headless in a small font of four
// glyphs (FONT.TXT lists three of them out of name order), and on a font file taken apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/snapshot.h"
#include "machine/machine.h"
#include "support/faults.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

namespace fs = std::filesystem;

// Glyph NNNN of the small font has one dot, in row 0 at column NNNN - 0041h; the font's order is
// 0042, 0041, 0043 (the facts), then 0044 (by name).
std::string glyph_file(int column) {
  std::string row(11, '.');
  row[column] = '*';
  std::string text = "{ GLYPH.VEK  1 X 2 }\n" + row + "\n";
  for (int y = 1; y < 21; ++y) text += std::string(11, '.') + "\n";
  return text;
}

std::string make_font(const std::string& name) {
  const std::string dir = make_test_dir(name);
  fs::create_directory(dir + "/FONT");
  write_file(dir + "/FONT/FONT.TXT",
             "format bdf\ncell 8 16\nbaseline 12\nglyph 0042 U+0042\nglyph 0041 U+0041 U+0391\nglyph 0043 U+0043\n");
  for (int i = 0; i < 4; ++i) write_file(dir + "/FONT/004" + std::to_string(i + 1) + ".VEK", glyph_file(i));
  return dir;
}

// The column of the dot the preview shows in row 0 (among columns 0 to 7), -1 for none or more.
int preview_column(const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  EXPECT_TRUE(image_read(path.c_str(), &width, &height, &rgb)) << path;
  int found = -1;
  for (int x = 0; x < 8 && !rgb.empty(); ++x)
    if (rgb[30 * width + 10 + x] != 0) found = found < 0 ? x : -2;
  return found < 0 ? -1 : found;
}

TEST(e2e_font, paging_keys_go_through_the_fonts_order) {
  const std::string dir = make_font("e2e_font_paging");
  const std::string script =
      "snap p0.png\n"
      "key PageDown\nsnap p1.png\nkey PageDown\nsnap p2.png\nkey PageDown\nsnap p3.png\n"
      "key PageDown\n"  // the last glyph: a beep
      "key Home\nsnap home.png\nkey End\nsnap end.png\nkey PageUp\nsnap up.png\n"
      "key Home PageUp\n"  // the first glyph: a beep
      "key d PageDown\nsnap dot.png\nkey Esc\n"
      "key F Q Y\n";
  const RunResult r = run_program(dir, script, {"FONT/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 2) << r.err;
  const struct {
    const char* snap;
    int column;
  } cases[] = {{"p0", 1}, {"p1", 0}, {"p2", 2}, {"p3", 3}, {"home", 1}, {"end", 3}, {"up", 2}, {"dot", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snap);
    EXPECT_EQ(preview_column(dir + "/" + c.snap + ".png"), c.column);
  }
  EXPECT_TRUE(screen_matches(reference_image("font_cell"), dir + "/p0.png"));
}

// Runs script on 0041 of a fresh small font; the screen snapped as snap must be the reference.
std::string run_on_0041(const std::string& test, const std::string& script, const std::string& snap,
                        int beeps_heard = -1) {
  const std::string dir = make_font(test);
  const RunResult r = run_program(dir, script, {"FONT/0041.VEK"});
  EXPECT_EQ(r.status, 0) << r.err;
  if (beeps_heard >= 0) {
    EXPECT_EQ(beeps(r.err), beeps_heard) << r.err;
  }
  EXPECT_TRUE(screen_matches(reference_image("font_" + snap), dir + "/" + snap + ".png"));
  return dir;
}

TEST(e2e_font, unsaved_changes_are_asked_about_and_each_answer_holds) {
  const std::string dir = run_on_0041("e2e_font_question",
                                      "key d Right Right Right Right Right Enter Esc\n"  // a dot at (5, 0)
                                      "key PageDown\nsnap question.png\nkey Esc\nsnap stayed.png\n"
                                      "key PageDown N\nsnap no.png\nkey ctrl+z\nsnap back.png\n"
                                      "key PageDown Y\nsnap yes.png\n"
                                      "key F Q Y\n",
                                      "question");
  EXPECT_EQ(preview_column(dir + "/stayed.png"), -1) << "Esc stays on 0041 with both dots";
  EXPECT_EQ(preview_column(dir + "/no.png"), 2) << "No goes on to 0043";
  EXPECT_EQ(preview_column(dir + "/back.png"), -1) << "Ctrl+Z brings 0041 back with its change";
  EXPECT_EQ(preview_column(dir + "/yes.png"), 2) << "Yes saves and goes on to 0043";
  EXPECT_NE(read_file(dir + "/FONT/0041.VEK").find("*....*....."), std::string::npos)
      << read_file(dir + "/FONT/0041.VEK");
  EXPECT_EQ(read_file(dir + "/FONT/0043.VEK"), glyph_file(2)) << "the glyph gone on to is untouched";
}

TEST(e2e_font, save_says_when_dots_lie_outside_the_cell) {
  const std::string dir = run_on_0041(
      "e2e_font_outside",
      "key d Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Enter Esc\n"
      "key F S Enter Y\nsnap outside.png\nkey Space Esc\n"
      "key F Q Y\n",
      "outside");
  EXPECT_NE(read_file(dir + "/FONT/0041.VEK").find("{016}  *.........."), std::string::npos)
      << "the file is written as always";
}

TEST(e2e_font, the_width_moves_with_brackets_and_save_writes_it_into_the_facts) {
  const std::string dir = run_on_0041("e2e_font_width",
                                      "key ] ]\nsnap width.png\n"       // 10, past the cell's edge
                                      "key ctrl+z\n"                      // 9
                                      "key d ] ] ] Esc\n"                 // 11, the pattern's width: a beep
                                      "key F S Enter Y Esc\n"
                                      "key [ [ [ [ [ [ [ [ [ [ [ [\n"     // down to 0: a beep
                                      "snap zero.png\nkey F Q Y\n",
                                      "width", 2);
  EXPECT_EQ(read_file(dir + "/FONT/FONT.TXT"),
            "format bdf\ncell 8 16\nbaseline 12\nglyph 0042 U+0042\nglyph 0041 U+0041 U+0391 width=11 bdf |||\nglyph 0043 U+0043\n");
  EXPECT_TRUE(screen_matches(reference_image("font_width_zero"), dir + "/zero.png"));
  // Outside a font the brackets are keys of no command.
  write_file(dir + "/0041.VEK", glyph_file(0));
  const RunResult r = run_program(dir, "snap before.png\nkey ] [ d ] [ Esc\nsnap after.png\nkey F Q Y\n", {"0041.VEK"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 0) << r.err;
  EXPECT_TRUE(screen_matches(dir + "/before.png", dir + "/after.png"));
}

TEST(e2e_font, load_starts_in_the_fonts_directory) {
  const std::string dir = run_on_0041("e2e_font_load",
                                      "key F L\nsnap load.png\n"
                                      "key Backspace Backspace Backspace Backspace Backspace\ntype 0043\nkey Enter Esc\n"
                                      "snap c.png\n"
                                      "key F L Enter\nsnap list.png\nkey Down Enter Esc\nsnap listed.png\n"
                                      "key F Q Y\n",
                                      "load", 0);
  EXPECT_EQ(preview_column(dir + "/c.png"), 2) << "0043 typed opens the font's 0043";
  EXPECT_TRUE(screen_matches(reference_image("font_load_list"), dir + "/list.png"));
  EXPECT_EQ(preview_column(dir + "/listed.png"), 1) << "the list is the font's, in name order";
}

// The right edge of the list's outer frame on its top line (y 21): the first of x = 40.. that is
// no frame colour after a frame dot, -1 for none.
int list_frame_right(const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  EXPECT_TRUE(image_read(path.c_str(), &width, &height, &rgb)) << path;
  int right = -1;
  for (int x = 40; x < width && !rgb.empty(); ++x)
    if (rgb[21 * width + x] != 0) right = x;
  return right;
}

TEST(e2e_font, the_load_list_shows_each_glyphs_character_beside_its_name) {
  // Characters the program's font has, and glyphs it has none for: a blank, a letter beyond
  // ASCII, a file that is no glyph of the font.
  const std::string dir = make_test_dir("e2e_font_list_chars");
  for (const char* d : {"/FONT", "/PLAIN"}) {
    fs::create_directory(dir + d);
    int column = 0;  // the list's order is the names'
    for (const char* f : {"0020", "0041", "007E", "00E9", "NOTES"})
      write_file(dir + d + "/" + f + ".VEK", glyph_file(column++));
  }
  write_file(dir + "/FONT/FONT.TXT", "format bdf\ncell 8 16\nglyph 00E9 U+00E9\nglyph 0020 U+0020\nglyph 007E U+007E\n");
  RunResult r = run_program(dir, "key F L Enter\nsnap list.png\nkey Down Down Down Enter Esc\nsnap chosen.png\nkey F Q Y\n",
                            {"FONT/0041.VEK"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(screen_matches(reference_image("font_load_chars"), dir + "/list.png"));
  // "0041.VEK   A" is the longest line: 12 characters, the frame 8 * 15 - 4 dots from the left.
  EXPECT_EQ(list_frame_right(dir + "/list.png"), 116);
  EXPECT_EQ(preview_column(dir + "/chosen.png"), 3) << "the fourth line loads 00E9.VEK by its name";

  // The same files outside a font: the names alone, the longest ("NOTES.VEK") 9 characters.
  r = run_program(dir, "key F L Backspace Backspace Backspace Backspace Backspace\ntype plain/*\nkey Enter\nsnap plain.png\nkey Esc Esc\nkey F Q Y\n", {"PLAIN/0041.VEK"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(list_frame_right(dir + "/plain.png"), 8 * 12 - 4);
}

TEST(e2e_font, the_sample_line_follows_the_dots_and_keeps_its_text_between_runs) {
  const std::string dir = make_font("e2e_font_sample");
  const std::string config = "XDG_CONFIG_HOME=" + dir + "/config";
  // The font's own characters, A to D, the open A with its new dot; then a text with a character
  // the font lacks (a box) and one it has.
  RunResult r = run_program(dir,
                            "key d Down Down Enter Esc\nsnap dot.png\n"
                            "key T\ntype AZB\nkey Enter\nsnap text.png\nkey F Q Y\n",
                            {"FONT/0041.VEK"}, {config});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(screen_matches(reference_image("font_sample_dot"), dir + "/dot.png"));
  EXPECT_TRUE(screen_matches(reference_image("font_sample_text"), dir + "/text.png"));
  EXPECT_EQ(read_file(dir + "/config/yarvo/sample.txt"), "AZB\n");
  r = run_program(dir, "snap again.png\nkey T Backspace Backspace Backspace Enter\nkey F Q Y\n", {"FONT/0041.VEK"},
                  {config});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(screen_matches(reference_image("font_sample_again"), dir + "/again.png"));
  EXPECT_EQ(read_file(dir + "/config/yarvo/sample.txt"), "\n") << "an empty text: the font's own again";
}

TEST(e2e_font, the_samples_field_takes_characters_beyond_the_keys) {
  const std::string dir = make_font("e2e_font_sample_text");
  const std::string config = "XDG_CONFIG_HOME=" + dir + "/config";
  // Greek Alpha is the small font's A as well; é it lacks. In the field both show as boxes.
  RunResult r = run_program(dir, "key T\ntext A\u0391\u00e9\nsnap typed.png\nkey Enter\nsnap text.png\nkey F Q Y\n",
                            {"FONT/0041.VEK"}, {config});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir + "/config/yarvo/sample.txt"), "A\u0391\u00e9\n");
  EXPECT_TRUE(screen_matches(reference_image("font_sample_typed"), dir + "/typed.png"));
  // The same line as A, A and a character the font lacks typed on the keys.
  write_file(dir + "/config/yarvo/sample.txt", "AAZ\n");
  r = run_program(dir, "key T Enter\nsnap keys.png\nkey F Q Y\n", {"FONT/0041.VEK"}, {config});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(screen_matches(dir + "/text.png", dir + "/keys.png"));
  // The field starts with the text, whatever its characters: one Backspace takes the last.
  write_file(dir + "/config/yarvo/sample.txt", "A\u0391\u00e9\n");
  r = run_program(dir, "key T Backspace\ntext \u0430\nkey Enter F Q Y\n", {"FONT/0041.VEK"}, {config});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir + "/config/yarvo/sample.txt"), "A\u0391\u0430\n");
  // Esc keeps the text as it was.
  r = run_program(dir, "key T Backspace Backspace\ntext \u00e9\nkey Esc F Q Y\n", {"FONT/0041.VEK"}, {config});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir + "/config/yarvo/sample.txt"), "A\u0391\u0430\n");
}

// The largest cell a pattern holds: the line goes below the preview, left of the grid, a glyph a
// row, as many rows as the screen has room for, and nothing of it over the grid.
TEST(e2e_font, the_sample_line_of_the_largest_cell_stays_beside_the_grid) {
  const std::string dir = make_test_dir("e2e_font_sample_largest");
  const int width = machine_max_width(machine), height = machine_max_height(machine);
  const std::string cell = std::to_string(width) + "x" + std::to_string(height);
  const std::string cmd = std::string("'") + YARVO_BINARY_DIR + "/yarvo-convert' --new " + cell +
                          " --range U+0041-U+0044" + (machine.nec_mouse ? " --pc98 '" : " '") + dir + "/big/' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // A's corners set: the top left one, then the bottom right one.
  std::string script = "key d Enter\n";
  for (int x = 1; x < width; ++x) script += "key Right\n";
  for (int y = 1; y < height; ++y) script += "key Down\n";
  script += "key Enter Esc\nsnap corners.png\nkey F Q Y\n";
  const RunResult r = run_program(dir, script, {"big/"}, {"XDG_CONFIG_HOME=" + dir + "/config"});
  EXPECT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
  ASSERT_TRUE(image_read((dir + "/corners.png").c_str(), &w, &h, &rgb));
  const auto white = [&](int x, int y) { return rgb[static_cast<size_t>(y) * w + x] == 0xFFFFFF; };
  // The line's A: its two dots at its corners, below the preview (which ends at 30 + height) and
  // left of the grid (from x 150 on).
  const int top = 30 + height + 8;
  EXPECT_TRUE(white(4, top));
  EXPECT_TRUE(white(4 + width - 1, top + height - 1));
  int set = 0;
  for (int y = top; y < h; ++y)
    for (int x = 0; x < 150; ++x) set += white(x, y);
  EXPECT_EQ(set, 2) << "A alone has dots; B, C and D are blank";
  EXPECT_TRUE(screen_matches(reference_image("font_sample_largest"), dir + "/corners.png"));
}

// Outside a font the paging keys do nothing at all: no beep, no change on the screen.
TEST(e2e_font, paging_keys_do_nothing_outside_a_font) {
  const std::string dir = make_test_dir("e2e_font_none");
  write_file(dir + "/0041.VEK", glyph_file(0));
  write_file(dir + "/0042.VEK", glyph_file(1));
  const RunResult r = run_program(
      dir, "snap before.png\nkey PageDown PageUp Home End\nkey d PageDown End Esc\nsnap after.png\nkey F Q Y\n",
      {"0041.VEK"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 0) << r.err;
  EXPECT_TRUE(screen_matches(dir + "/before.png", dir + "/after.png"));
  EXPECT_EQ(preview_column(dir + "/after.png"), 0);
}

TEST(e2e_font, a_font_file_is_taken_apart_beside_itself) {
  const std::string font = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
  if (!fs::exists(font)) GTEST_SKIP() << font << " is not installed (Debian's console-setup-linux)";
  const std::string dir = make_test_dir("e2e_font_start");
  fs::copy_file(font, dir + "/Lat15-Fixed16.psf.gz");
  for (const char* made : {"Lat15-Fixed16", "Lat15-Fixed16-2"}) {
    SCOPED_TRACE(made);
    const RunResult r = run_program(dir, "snap start.png\nkey F Q Y\n", {"Lat15-Fixed16.psf.gz"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("the glyphs of Lat15-Fixed16.psf.gz are in ") + made + "/"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(std::string("yarvo-convert ") + made + "/ Lat15-Fixed16.psf"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir + "/" + made + "/FONT.TXT"));
    EXPECT_TRUE(fs::exists(dir + "/" + made + "/0041.VEK"));
  }
  // Nothing of a file that is no font is taken apart, and the editor starts empty.
  write_file(dir + "/bad.psf", "not a font");
  const RunResult r = run_program(dir, "snap bad.png\nkey F Q Y\n", {"bad.psf"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("bad.psf was not taken apart: yarvo-convert: bad.psf:"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir + "/bad"));
  EXPECT_EQ(preview_column(dir + "/bad.png"), -1);
}

// A font that is not the user's to take apart beside itself (in a directory the user may not
// write, or a file of another user): its glyphs go to a new directory in the user's own place,
// $XDG_DATA_HOME/yarvo/fonts (never over one that is there), the font's directory keeps exactly
// what it held, and the printed command puts the font together in that place, over nothing.
TEST(e2e_font, a_font_of_a_place_not_the_users_goes_to_the_users_own_fonts) {
  std::string why;
  const std::optional<TestUser> user = test_user(&why);
  if (!user) GTEST_SKIP() << why;
  const std::string font = std::string("\x36\x04\x00\x02", 4) + std::string(512, '\x5A');
  const std::string convert = std::string(YARVO_BINARY_DIR) + "/yarvo-convert";
  struct Row {
    const char* name;
    bool as_user;       // run as the test user, in a directory of root's
    bool font_of_user;  // the font belongs to the test user (root runs)
  };
  for (const Row& row : {Row{"a directory the user may not write", true, false},
                         Row{"another user's font", false, true}}) {
    SCOPED_TRACE(row.name);
    const std::string dir = make_test_dir("e2e_font_elsewhere");
    const std::string data = dir + "/data";
    fs::create_directory(dir + "/fonts");
    write_file(dir + "/fonts/tiny.psf", font);
    if (row.as_user && chown(dir.c_str(), user->uid, user->gid) != 0) GTEST_SKIP() << "cannot hand the directory over";
    if (row.font_of_user && chown((dir + "/fonts/tiny.psf").c_str(), user->uid, user->gid) != 0)
      GTEST_SKIP() << "cannot hand the font over";
    ChildSetting setting;
    if (row.as_user) setting.user = user;
    const std::string problems = in_child(setting, [&] {
      std::string said;
      for (const char* made : {"tiny", "tiny-2"}) {
        const RunResult r = run_program(dir, "key F Q Y\n", {"fonts/tiny.psf"}, {"XDG_DATA_HOME=" + data});
        const std::string glyphs = data + "/yarvo/fonts/" + made;
        if (r.status != 0) said += "status " + std::to_string(r.status) + "; ";
        if (r.err.find("the glyphs of fonts/tiny.psf are in " + glyphs + "/ ") == std::string::npos)
          said += "not said where: " + r.err;
        const std::string hint = "To put them together again: " + convert + " " + glyphs + "/ " + glyphs + ".psf\n";
        if (r.err.find(hint) == std::string::npos) said += "no hint " + hint + " in: " + r.err;
        if (!fs::exists(glyphs + "/FONT.TXT")) said += std::string("no ") + made + "/FONT.TXT; ";
        const RunResult back = run_in("/bin/sh", dir, {"-c", hint.substr(hint.find(": ") + 2)});
        if (back.status != 0 || read_file(glyphs + ".psf") != font) said += "not put back: " + back.err;
      }
      return said;
    });
    EXPECT_EQ(problems, "");
    EXPECT_EQ(directory_entries(dir + "/fonts"), std::vector<std::string>{"tiny.psf"});
    EXPECT_EQ(read_file(dir + "/fonts/tiny.psf"), font);
  }
}

}  // namespace
