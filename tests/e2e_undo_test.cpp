// Undo and redo end to end: the program run headless. For each kind of step the screen after
// Ctrl+Z is the screen of the state before the step, the screen after Ctrl+Y the one after it,
// and the file saved after undoing is byte for byte the file saved without the step at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/snapshot.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

std::vector<uint32_t> screen_of(const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  EXPECT_TRUE(image_read(path.c_str(), &width, &height, &rgb)) << path;
  return rgb;
}

// What a directory holds, without the screens snapped and the runs' own files.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names = directory_entries(dir);
  std::erase_if(names, [](const std::string& n) {
    return n == ".script.txt" || n == ".stdout.txt" || n == ".stderr.txt" || n.ends_with(".png");
  });
  return names;
}

// Dots at (1, 0), (1, 1) and (2, 1); the cursor on (2, 1), in the main menu.
const char* const three_dots = "key d\nkey Right Enter Down Enter Right Enter\nkey Esc\n";
const char* const save_as_s = "key f s\ntype s\nkey Enter Esc\n";

struct StepCase {
  const char* name;
  std::string setup;  // the state before the step, in the main menu
  const char* step;   // the step, back in the main menu
  const char* back;   // the cursor back where the setup left it
  std::string save;   // saves the pattern and returns to the main menu
  const char* redo;   // the redo key
};

const StepCase step_cases[] = {
    {"dot set with a key", three_dots, "key d Down Enter Esc", "key Up", save_as_s, "ctrl+y"},
    {"dot cleared with a key", three_dots, "key d x Esc", "", save_as_s, "ctrl+shift+z"},
    {"mouse stroke over three cells", three_dots,
     "key d\npress left\nmouse 8 0\nmouse 8 0\nrelease left\nkey Esc", "key Left Left", save_as_s, "ctrl+y"},
    {"Fill", three_dots, "key e f Right Down Enter Esc", "key Left Up", save_as_s, "ctrl+y"},
    {"Delete", three_dots, "key e d Left Up Enter Esc", "key Right Down", save_as_s, "ctrl+y"},
    {"Copy", three_dots, "key e c Left Up Enter Right Right Right Enter Esc", "key Left Left Down", save_as_s,
     "ctrl+y"},
    {"Move", three_dots, "key e m Left Up Enter Right Right Right Enter Esc", "key Left Left Down", save_as_s,
     "ctrl+shift+z"},
    {"H mirror", three_dots, "key e h Left Up Enter Esc", "key Right Down", save_as_s, "ctrl+y"},
    {"V mirror", three_dots, "key e v Left Up Enter Esc", "key Right Down", save_as_s, "ctrl+y"},
    {"Xsize", three_dots, "key o x Backspace 1 Enter Esc", "key Right Right Down", save_as_s, "ctrl+y"},
    {"Ysize", three_dots, "key o y Backspace 1 Enter Esc", "key Right Right Down", save_as_s, "ctrl+y"},
    // The name comes back with the pattern: Save offers N.VEK again, overwritten after the question.
    {"Initialize", std::string(three_dots) + "key f s\ntype n\nkey Enter Esc\n", "key f i y Esc", "",
     "key f s Enter y Esc\n", "ctrl+y"},
    // Loading B.VEK (written by the test) set the name, which undo empties again: Save then
    // starts from an empty field.
    {"Load", three_dots, "key f l\nkey Backspace Backspace Backspace Backspace Backspace\ntype b\nkey Enter Esc",
     "key Right Right Down", save_as_s, "ctrl+y"},
};

const char* const b_vek = "{ B.VEK  1 X 1 }\r\n*..\r\n.*.\r\n..*\r\n";

TEST(e2e_undo, each_kind_of_step_undone_and_redone) {
  for (const StepCase& c : step_cases) {
    SCOPED_TRACE(c.name);
    // Without the step: the file as it is saved in the state before it.
    const std::string plain = make_test_dir("e2e_undo_plain");
    write_file(plain + "/B.VEK", b_vek);
    RunResult r = run_program(plain, c.setup + c.save + "key f q y\n");
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string dir = make_test_dir("e2e_undo_step");
    write_file(dir + "/B.VEK", b_vek);
    const std::string script = c.setup + "snap before.png\n" + c.step + "\n" + c.back + "\nsnap after.png\n" +
                               "key ctrl+z\nsnap undone.png\nkey " + c.redo + "\nsnap redone.png\n" +
                               "key ctrl+z\n" + c.save + "key f q y\n";
    r = run_program(dir, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(beeps(r.err), 0) << r.err;
    const std::vector<uint32_t> before = screen_of(dir + "/before.png");
    const std::vector<uint32_t> after = screen_of(dir + "/after.png");
    EXPECT_NE(before, after) << "the step shows";
    EXPECT_TRUE(screen_of(dir + "/undone.png") == before) << "undo shows the state before the step";
    EXPECT_TRUE(screen_of(dir + "/redone.png") == after) << "redo shows the state after it";

    EXPECT_EQ(files_in(dir), files_in(plain));
    for (const std::string& name : files_in(plain)) EXPECT_EQ(read_file(dir + "/" + name), read_file(plain + "/" + name)) << name;
  }
}

TEST(e2e_undo, the_screen_undo_returns_to_is_the_reference) {
  const std::string dir = make_test_dir("e2e_undo_reference");
  RunResult r = run_program(dir, std::string(three_dots) + "key e f Right Down Enter Esc\nkey ctrl+z\nsnap undone.png\n"
                                 "key f q y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(screen_matches(reference_image("undo_fill"), dir + "/undone.png"));
}

// Where the grid is not the subject the keys do nothing: a text field, a pop-up, a Yes/No box
// and range selection; in Dot mode they act.
TEST(e2e_undo, ignored_in_fields_popups_questions_and_selection) {
  const std::string dir = make_test_dir("e2e_undo_ignored");
  const std::string script = std::string(three_dots) + "snap before.png\nkey d Down Enter Esc\nkey Up\nsnap after.png\n" +
                             "key f s ctrl+z Esc Esc\n"      // the Save name field
                             "key Enter ctrl+z Esc\n"        // the main pop-up
                             "key f q ctrl+z n\n"            // Quit OK? answered No
                             "key e f ctrl+z Esc Esc\n"      // selecting a range for Fill
                             "snap ignored.png\n"
                             "key d ctrl+z Esc\nsnap dot_undone.png\n"  // Dot mode: taken back
                             "key f q y\n";
  RunResult r = run_program(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 0) << r.err;
  EXPECT_TRUE(screen_of(dir + "/ignored.png") == screen_of(dir + "/after.png"));
  EXPECT_TRUE(screen_of(dir + "/dot_undone.png") == screen_of(dir + "/before.png"));
}

TEST(e2e_undo, nothing_to_undo_or_redo_beeps_and_changes_nothing) {
  const std::string dir = make_test_dir("e2e_undo_beep");
  const char* const script =
      "snap start.png\nkey ctrl+z ctrl+y\nsnap beeped.png\n"
      "key d Enter Esc\nkey ctrl+z ctrl+y ctrl+y\nkey f q y\n";
  RunResult r = run_program(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 3) << r.err;
  EXPECT_TRUE(screen_of(dir + "/beeped.png") == screen_of(dir + "/start.png"));

  const std::string quiet = make_test_dir("e2e_undo_nobeep");
  write_file(quiet + "/YARVO.CFG", "NOBEEP\n");
  r = run_program(quiet, script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.err), 0) << r.err;
}

}  // namespace
