// The File menu end to end: the programs run on files in a directory of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "support/files.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

namespace fs = std::filesystem;

std::string program_path(const char* name) { return std::string(YARVO_BINARY_DIR) + "/" + name; }

TEST(file_menu_e2e, a_file_edited_saved_and_loaded_back_through_the_list) {
  const std::string dir = make_test_dir("file_menu_e2e_round_trip");
  write_file(dir + "/start.vek", vek_text("START.VEK", 1, 1, {"*", "", "", "", "", "", "", "", "", "", "..........*"}));
  const char* script = R"(# a dot set beside the first one, in Dot mode
key d
key Right Enter Esc
# saved under a new name
key f s
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type new
key Enter Esc
# the pattern emptied, then NEW.VEK, the first of the list, loaded back
key f i y Esc
key f l Enter Enter
snap loaded.png
key q y
)";
  RunResult r = run_program(dir, script, {"Start"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/NEW.VEK"),
            vek_text("NEW.VEK", 1, 1, {"**", "", "", "", "", "", "", "", "", "", "..........*"}));
  EXPECT_TRUE(screen_matches(reference_image("file_round_trip"), dir + "/loaded.png"));
}

// The File menu's names as a user meets them, each in a run of the program of its own.
TEST(file_menu_e2e, names_keep_the_users_files) {
  const std::string dir = make_test_dir("file_menu_e2e_names");
  const std::string erase = "key" + [] { std::string k; for (int i = 0; i < 5; ++i) k += " Backspace"; return k; }() + "\n";
  // a pattern whose rows say which file it came from
  auto pattern_of = [](const std::string& name, const std::string& row) { return vek_text(name, 1, 1, {row}); };

  // A command-line name of 80 characters is the file loaded, and Save (Enter) writes that file.
  const std::string deep = std::string(40, 'a') + "/" + std::string(24, 'b');
  fs::create_directories(dir + "/" + deep);
  const std::string path = deep + "/glyph_file.vek";
  ASSERT_EQ(path.size(), 80u);
  write_file(dir + "/" + path, pattern_of("X", "*.*"));
  RunResult r = run_program(dir, "key f s Enter y q y\n", {path});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(read_file(dir + "/" + path), pattern_of(upper, "*.*"));
  EXPECT_EQ(directory_entries(dir + "/" + deep), (std::vector<std::string>{"glyph_file.vek"}));
  fs::remove_all(dir + "/" + std::string(40, 'a'));

  // A refused Load keeps the pattern and its name: Save writes GOOD.VEK, not BAD.VEK.
  write_file(dir + "/GOOD.VEK", pattern_of("GOOD.VEK", "**"));
  write_file(dir + "/BAD.VEK", "{ BAD }\r\n*x\r\n");
  r = run_program(dir, "key f l\n" + erase + "type bad\nkey Enter Space s Enter y q y\n", {"good"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/GOOD.VEK"), pattern_of("GOOD.VEK", "**"));
  EXPECT_EQ(read_file(dir + "/BAD.VEK"), "{ BAD }\r\n*x\r\n");

  // An empty name is refused and creates nothing; a name with "}" is written so that it reads back.
  const std::string erase_good = erase + "key Backspace Backspace Backspace\n";  // GOOD.VEK
  r = run_program(dir, "key f s\n" + erase_good + "key Enter Space q y\n", {"good"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  r = run_program(dir, "key f s\n" + erase_good + "type a}b\nkey Enter q y\n", {"good"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/A}B.VEK"), pattern_of("A?B.VEK", "**"));
  r = run_program(dir, "key f s Enter y q y\n", {"A}B.VEK"});
  EXPECT_EQ(read_file(dir + "/A}B.VEK"), pattern_of("A?B.VEK", "**")) << "loaded and saved again";

  // A long name is listed under its alias, loaded from the list and saved to the real file.
  write_file(dir + "/longname_glyph.vek", pattern_of("L", "*.*.*"));
  r = run_program(dir, "key f l Enter Down Down Down Enter s Enter y q y\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/longname_glyph.vek"), pattern_of("LONGNA~1.VEK", "*.*.*"));
  EXPECT_EQ(directory_entries(dir),
            (std::vector<std::string>{".script.txt", ".stderr.txt", ".stdout.txt", "A}B.VEK", "BAD.VEK",
                                      "GOOD.VEK", "longname_glyph.vek"}));
}

// Runs one program in dir with the name on its command line and saves the pattern again under
// that name (F S Enter, overwrite: Y).
RunResult resave(const char* program, const std::string& dir, const std::string& name) {
  return run_program(dir, "key f s Enter y q y\n", {name}, {}, program_path(program));
}

// The script that sets the dots at (x, y) in Dot mode, one after the other, starting at (0, 0).
std::string dots_script(const std::vector<std::pair<int, int>>& dots) {
  std::string s = "key d\n";
  int cx = 0, cy = 0;
  for (auto [x, y] : dots) {
    for (; cx < x; ++cx) s += "key Right\n";
    for (; cx > x; --cx) s += "key Left\n";
    for (; cy < y; ++cy) s += "key Down\n";
    for (; cy > y; --cy) s += "key Up\n";
    s += "key Enter\n";
  }
  return s + "key Esc\n";
}

TEST(file_menu_e2e, files_pass_between_the_two_programs) {
  if (&machine != &machine_vga) GTEST_SKIP() << "runs both programs once, from tests_vga";
  ASSERT_TRUE(fs::exists(program_path("yarvo98")) && fs::exists(program_path("yarvovga")))
      << "both programs must be built";
  const std::string dir = make_test_dir("file_menu_e2e_between");

  // yarvovga: 121 x 101 dots, saved as TALL.VEK.
  write_file(dir + "/YARVO.CFG", "XSIZE 12\nYSIZE 10\n");
  RunResult r = run_program(dir, dots_script({{0, 0}, {0, 90}, {0, 100}, {120, 100}, {120, 0}}) +
                                     "key f s\ntype tall\nkey Enter q y\n",
                            {}, {}, program_path("yarvovga"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> tall(101);
  tall[0] = std::string(120, '.') + "*";
  tall[0][0] = '*';
  tall[90] = "*";
  tall[100] = tall[0];
  ASSERT_EQ(read_file(dir + "/TALL.VEK"), vek_text("TALL.VEK", 12, 10, tall));
  fs::remove(dir + "/YARVO.CFG");

  // yarvo98 reads it cut to 91 rows.
  r = run_program(dir, "key f s\nkey Backspace Backspace Backspace Backspace Backspace Backspace "
                       "Backspace Backspace\ntype cut\nkey Enter q y\n",
                  {"TALL.VEK"}, {}, program_path("yarvo98"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  tall.resize(91);
  EXPECT_EQ(read_file(dir + "/CUT.VEK"), vek_text("CUT.VEK", 12, 9, tall));

  // Every other file reads back identically in the other program: saved again under its own
  // name, it is the same file byte for byte.
  struct Case {
    const char* writer;
    const char* reader;
    const char* config;
    std::vector<std::pair<int, int>> dots;
  } cases[] = {
      {"yarvo98", "yarvovga", "XSIZE 12\nYSIZE 9\n", {{0, 0}, {120, 90}, {60, 45}}},
      {"yarvovga", "yarvo98", "XSIZE 3\nYSIZE 2\n", {{1, 1}, {30, 20}}},
      {"yarvovga", "yarvo98", "XSIZE 1\nYSIZE 1\n", {}},
      {"yarvo98", "yarvovga", "XSIZE 1\nYSIZE 7\nON_CHAR #\n", {{10, 70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.writer) + " to " + c.reader + ": " + c.config);
    write_file(dir + "/YARVO.CFG", c.config);
    r = run_program(dir, dots_script(c.dots) + "key f s\ntype pass\nkey Enter y q y\n", {}, {},
                    program_path(c.writer));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string written = read_file(dir + "/PASS.VEK");
    r = resave(c.reader, dir, "PASS.VEK");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(read_file(dir + "/PASS.VEK"), written);
  }
}

}  // namespace
