// Ctrl+S end to end: in the main menu, the File and Edit menus and Dot mode it saves the pattern
// at once under its name (its own file without the overwrite question) and the screen is as it
// was; without a name it opens the Save field. Afterwards nothing is unsaved, as after Save: a
// signal then writes no recovery file, while an undo after it makes the pattern unsaved again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run.h"
#include "support/screen.h"

namespace {

struct SaveKeyRow {
  const char* name;
  std::vector<std::string> args;
  const char* script;      // ends where the program waits in the main menu
  const char* saved_name;  // the file that holds the pattern then ("" none)
  const char* saved_row;   // its first row
  int size;                // its size in units
  bool unsaved;            // a recovery file is written at the signal
};

const SaveKeyRow save_key_rows[] = {
    {"the main menu", {"A.VEK"}, "key d Right Enter Esc\nsnap before.png\nkey ctrl+s\nsnap after.png\n", "A.VEK",
     "**", 1, false},
    {"the File menu", {"A.VEK"}, "key d Right Enter Esc F\nsnap before.png\nkey ctrl+s\nsnap after.png\nkey Esc\n",
     "A.VEK", "**", 1, false},
    {"the Edit menu", {"A.VEK"}, "key d Right Enter Esc E\nsnap before.png\nkey ctrl+s\nsnap after.png\nkey Esc\n",
     "A.VEK", "**", 1, false},
    {"Dot mode", {"A.VEK"}, "key d Right Enter\nsnap before.png\nkey ctrl+s\nsnap after.png\nkey Esc\n", "A.VEK",
     "**", 1, false},
    {"an undo after it", {"A.VEK"}, "key d Right Enter Esc ctrl+s ctrl+z\n", "A.VEK", "**", 1, true},
    {"no name: the Save field", {}, "key d Enter Esc ctrl+s\ntype new\nkey Enter\n", "NEW.VEK", "*", 2, false},
    {"no name, the field left", {}, "key d Enter Esc ctrl+s Esc\n", "", "", 2, true},
};

TEST(save_key_e2e, ctrl_s_saves_at_once_wherever_the_grid_is_the_subject) {
  for (const SaveKeyRow& row : save_key_rows) {
    SCOPED_TRACE(row.name);
    const std::string dir = make_test_dir("save_key_e2e");
    write_file(dir + "/A.VEK", vek_text("A.VEK", 1, 1, {"*"}));
    // The shell the program waits for ends it with SIGTERM.
    write_file(dir + "/shell.sh", "#!/bin/sh\nkill -TERM $PPID\n");
    chmod((dir + "/shell.sh").c_str(), 0755);
    const RunResult r = run_program(dir, std::string(row.script) + "key f m\n", row.args, {"SHELL=" + dir + "/shell.sh"});
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    if (*row.saved_name) EXPECT_EQ(read_file(dir + "/" + row.saved_name), vek_text(row.saved_name, row.size, row.size, {row.saved_row}));
    if (std::string(row.saved_name) != "A.VEK") EXPECT_EQ(read_file(dir + "/A.VEK"), vek_text("A.VEK", 1, 1, {"*"}));
    EXPECT_EQ(std::filesystem::exists(dir + "/RECOVER.VEK"), row.unsaved) << r.err;
    if (std::filesystem::exists(dir + "/before.png")) EXPECT_TRUE(screen_matches(dir + "/before.png", dir + "/after.png"));
  }
}

}  // namespace
