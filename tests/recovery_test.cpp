// The recovery file: the names it takes (never over a file that is there), what it holds, and the
// real program ended by a signal while it waits for the shell, with and without unsaved changes.
#include "file/recovery.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

#include "editor/history.h"
#include "editor/pattern.h"
#include "pattern/pattern_file.h"
#include "dos/dos.h"
#include "support/editor.h"
#include "support/faults.h"
#include "support/run.h"

namespace {

// What Save writes for the pattern in memory under name.
std::string saved_text(const char* name) {
  static Pattern current;
  pat_get(&current);
  return file_pattern_text(name, current, PATTERN_CHARS_DEFAULT);
}

TEST(recovery, takes_the_first_free_name_and_never_an_existing_file) {
  std::string dir = make_test_dir("recovery_names");
  test_start_view(1, 1);
  pat_put(0, 0, 1);
  write_file(dir + "/recover2.vek", "someone's file");  // taken, whatever its letter case
  InDirectory in(dir);

  std::vector<std::string> said;
  for (const char* want : {"RECOVER.VEK", "RECOVER1.VEK", "RECOVER3.VEK"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_write_recovery(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("Unsaved pattern written to ") + want + "\n");
    EXPECT_EQ(read_file(want), saved_text(want));
  }
  EXPECT_EQ(read_file("recover2.vek"), "someone's file");
  for (int i = 4; i <= 9; i++) write_file("RECOVER" + std::to_string(i) + ".VEK", "x");

  // All ten taken here: the state directory is next (the pattern has no file of its own).
  const std::string state = dir + "-state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(file_write_recovery(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unsaved pattern written to " + state + "/yarvo/RECOVER.VEK\n");
  EXPECT_EQ(directory_entries(".").size(), 10u);
  EXPECT_EQ(read_file("RECOVER9.VEK"), "x");
  EXPECT_EQ(read_file(state + "/yarvo/RECOVER.VEK"), saved_text("RECOVER.VEK"));
  // What the next start names: the ten here (in their own spelling), then the state directory's.
  const std::vector<std::string> found = file_recovery_files("");
  ASSERT_EQ(found.size(), 11u);
  EXPECT_EQ(found[2], "recover2.vek");
  EXPECT_EQ(found[10], state + "/yarvo/RECOVER.VEK");
}

TEST(recovery, nothing_is_written_without_unsaved_changes) {
  std::string dir = make_test_dir("recovery_saved");
  test_start_view(1, 1);
  InDirectory in(dir);
  ASSERT_FALSE(hist_unsaved());
  testing::internal::CaptureStderr();
  file_recover();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(directory_entries(".").empty());
}

// The program waits for the shell, which sends it the signal: it is taken when the shell ends,
// at the program's next poll.
RunResult ended_by(const std::string& dir, int sig, const std::string& script) {
  write_file(dir + "/shell.sh", "#!/bin/sh\nkill -" + std::to_string(sig) + " $PPID\n");
  chmod((dir + "/shell.sh").c_str(), 0755);
  return run_program(dir, script + "key f m\n", {}, {"SHELL=" + dir + "/shell.sh"});
}

TEST(recovery, a_signal_ends_the_program_with_128_plus_it_and_nothing_written_when_saved) {
  // Nothing edited, or an edit undone again: nothing unsaved.
  for (const char* before : {"", "key d Enter Esc ctrl+z\n"}) {
    for (int sig : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(before) + strsignal(sig));
      std::string dir = make_test_dir("recovery_signal_saved");
      RunResult r = ended_by(dir, sig, before);
      EXPECT_EQ(r.status, 128 + sig) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(directory_entries(dir),
                (std::vector<std::string>{".script.txt", ".stderr.txt", ".stdout.txt", "shell.sh"}));
    }
  }
}

TEST(recovery, a_signal_writes_an_unsaved_pattern_first) {
  std::string dir = make_test_dir("recovery_signal_unsaved");
  write_file(dir + "/RECOVER.VEK", "an older recovery");
  RunResult r = ended_by(dir, SIGTERM, "key d Enter Esc\n");
  EXPECT_EQ(r.status, 128 + SIGTERM);
  EXPECT_EQ(r.err, "A recovery file from an earlier run: RECOVER.VEK\nUnsaved pattern written to RECOVER1.VEK\n");
  EXPECT_EQ(read_file(dir + "/RECOVER.VEK"), "an older recovery");
  std::string text = read_file(dir + "/RECOVER1.VEK");
  EXPECT_EQ(text.rfind("{ RECOVER1.VEK  ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n{000}  *."), std::string::npos) << text;
}

// The next start names the recovery files of every place the writer tries for the file it opens:
// the current directory ("here"), that file's directory ("loaded") and the state directory. Only
// regular files of the user count: a link planted by such a name (even one to nothing), a
// directory, a FIFO or another user's file is no recovery file.
struct NoticeRow {
  const char* name;
  void (*arrange)(const std::string& base, const TestUser& user);
  FaultWho who;
  std::vector<std::string> args;
  const char* said;  // standard error ("" nothing); BASE the directory of the places
};

void everywhere(const std::string& base, const TestUser&) {
  write_file(base + "/here/RECOVER.VEK", "x");
  write_file(base + "/loaded/recover1.vek", "x");
  write_file(base + "/state/yarvo/RECOVER3.VEK", "x");
}
void here_alone(const std::string& base, const TestUser&) { write_file(base + "/here/RECOVER.VEK", "x"); }
void planted(const std::string& base, const TestUser&) {
  symlink("nowhere/RECOVER.VEK", (base + "/here/RECOVER.VEK").c_str());
  symlink("../here/A.VEK", (base + "/loaded/RECOVER.VEK").c_str());  // a link to a real pattern
  std::filesystem::create_directory(base + "/here/RECOVER1.VEK");
  mkfifo((base + "/loaded/RECOVER2.VEK").c_str(), 0600);
}
void one_of_another_user(const std::string& base, const TestUser& user) {
  write_file(base + "/here/RECOVER.VEK", "x");  // root's
  write_file(base + "/loaded/RECOVER.VEK", "x");
  chown((base + "/loaded/RECOVER.VEK").c_str(), user.uid, user.gid);
}

const NoticeRow notice_rows[] = {
    {"every place", everywhere, ROOT, {"../loaded/A.VEK"},
     "Recovery files from an earlier run: RECOVER.VEK, ../loaded/recover1.vek, BASE/state/yarvo/RECOVER3.VEK\n"},
    {"a file that is not there yet (Load beeps)", everywhere, ROOT, {"../loaded/NEW.VEK"},
     "Recovery files from an earlier run: RECOVER.VEK, ../loaded/recover1.vek, BASE/state/yarvo/RECOVER3.VEK\nbeep\n"},
    {"no file opened", everywhere, ROOT, {},
     "Recovery files from an earlier run: RECOVER.VEK, BASE/state/yarvo/RECOVER3.VEK\n"},
    {"the current directory named again", here_alone, ROOT, {"./A.VEK"},
     "A recovery file from an earlier run: RECOVER.VEK\n"},
    {"links, a directory and a FIFO", planted, ROOT, {"../loaded/A.VEK"}, ""},
    {"another user's file", one_of_another_user, OTHER_USER, {"../loaded/A.VEK"},
     "A recovery file from an earlier run: ../loaded/RECOVER.VEK\n"},
};

TEST(recovery, the_next_start_names_the_recovery_files_of_every_place_tried) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  for (const NoticeRow& row : notice_rows) {
    SCOPED_TRACE(row.name);
    if (row.who == OTHER_USER && !user) {
      std::cout << "row not run: " << row.name << " (" << no_user_why << ")\n";
      continue;
    }
    const std::string base = make_test_dir("recovery_notice");
    for (const char* p : {"here", "loaded", "state/yarvo"}) std::filesystem::create_directories(base + "/" + p);
    write_file(base + "/here/A.VEK", "*\n");
    write_file(base + "/loaded/A.VEK", "*\n");
    row.arrange(base, user.value_or(TestUser{0, 0}));
    std::string said = row.said;
    if (const size_t at = said.find("BASE"); at != std::string::npos) said.replace(at, 4, base);
    const std::vector<std::string> env = {"XDG_STATE_HOME=" + base + "/state"};
    if (row.who == ROOT) {
      const RunResult r = run_program(base + "/here", "key Esc F Q Y\n", row.args, env);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, said);
      continue;
    }
    for (const char* p : {"", "/here", "/loaded", "/state", "/state/yarvo"})
      chown((base + p).c_str(), user->uid, user->gid);
    EXPECT_EQ(in_child({user, 0},
                       [&]() -> std::string {
                         const RunResult r = run_program(base + "/here", "key Esc F Q Y\n", row.args, env);
                         return r.err == said ? "" : "said: " + r.err;
                       }),
              "");
  }
}

}  // namespace
