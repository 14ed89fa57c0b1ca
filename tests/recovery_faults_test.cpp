// The recovery file when places refuse it, one table: the current directory, then the directory
// of the file the pattern came from, then the state directory ($XDG_STATE_HOME/yarvo, made when
// needed). Each row checks where the file went, what standard error said, and that every place
// holds what it held before (besides the new file), its files untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_names.h"
#include "pattern/pattern_file.h"
#include "file/recovery.h"
#include "support/faults.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Stands in the same order as Place, whose values index it. NOWHERE has no entry and must be ruled
// out before the lookup.
const char* const PLACES[] = {"here", "loaded", "state"};
enum Place { HERE, LOADED, STATE, NOWHERE };

// One row of the table. arrange runs before the places are listed, so whatever it creates counts
// as already there. BASE in said_tail stands for the row's own test directory and is replaced when
// the row runs.
struct RecoveryFault {
  const char* name;
  void (*arrange)(const std::string& base, const TestUser& user);
  FaultWho who;
  bool full_here;  // the current directory is a full tmpfs
  Place place;     // where the file goes
  const char* said_tail;  // the end of what standard error says
};

// Uses up RECOVER.VEK and RECOVER1.VEK to RECOVER9.VEK; the first name has no digit.
void taken_here(const std::string& base, const TestUser&) {
  for (int i = 0; i < 10; i++) write_file(base + "/here/RECOVER" + (i ? std::to_string(i) : "") + ".VEK", "x");
}
// Makes the user the owner, so that the owner bits of the mode decide. Mode 0555 then refuses new
// files, but not to root, which is why the rows that refuse by mode run as OTHER_USER.
void user_owns(const std::string& base, const TestUser& user, const char* place, mode_t mode) {
  const std::string dir = base + "/" + place;
  chown(dir.c_str(), user.uid, user.gid);
  chmod(dir.c_str(), mode);
}
// Hands over all three places but closes only the first, so a later place can fail only where a
// further step closes it. The two functions below build on this one and each shut one place more.
void here_refused(const std::string& base, const TestUser& user) {
  user_owns(base, user, "here", 0555);
  user_owns(base, user, "loaded", 0755);
  user_owns(base, user, "state", 0755);
}
void here_and_loaded_refused(const std::string& base, const TestUser& user) {
  here_refused(base, user);
  user_owns(base, user, "loaded", 0555);
}
void all_refused(const std::string& base, const TestUser& user) {
  here_and_loaded_refused(base, user);
  user_owns(base, user, "state", 0555);
}
void nothing(const std::string&, const TestUser&) {}

const RecoveryFault recovery_faults[] = {
    {"the current directory takes it", nothing, ROOT, false, HERE, "written to RECOVER.VEK"},
    {"all ten names taken here", taken_here, ROOT, false, LOADED, "written to BASE/loaded/RECOVER.VEK"},
    {"a current directory the user may not write", here_refused, OTHER_USER, false, LOADED,
     "written to BASE/loaded/RECOVER.VEK"},
    {"a full current directory", nothing, ROOT, true, LOADED, "written to BASE/loaded/RECOVER.VEK"},
    {"the loaded file's directory refused too", here_and_loaded_refused, OTHER_USER, false, STATE,
     "written to BASE/state/yarvo/RECOVER.VEK"},
    {"every place refused", all_refused, OTHER_USER, false, NOWHERE, "not written: Permission denied"},
};

// What each place holds, its files' bytes with them.
std::vector<std::pair<std::string, std::string>> contents(const std::string& base) {
  // Directories are listed too, with empty text, so a directory made by mistake shows up. Sorting
  // is needed because the iterator gives its entries in no fixed order.
  std::vector<std::pair<std::string, std::string>> all;
  for (const char* p : PLACES)
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(base + "/" + p))
      all.emplace_back(e.path().string(), e.is_regular_file() ? read_file(e.path().string()) : "");
  std::sort(all.begin(), all.end());
  return all;
}

// Called twice for each row that runs in full: its text is what the file must hold, and inside the
// child it sets up the pattern that file_write_recovery saves. Both calls take the same steps, so
// the two texts can be compared byte for byte.
std::string pattern_text() {
  if (!pat_dots()) pat_alloc();
  pat_clear();
  pat_state.size = {1, 1};
  pat_put(2, 3, 1);
  static Pattern current;
  pat_get(&current);
  return file_pattern_text("RECOVER.VEK", current, PATTERN_CHARS_DEFAULT);
}

TEST(recovery_faults, the_file_goes_to_the_first_place_that_takes_it) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  std::vector<std::string> skipped;
  const std::string text = pattern_text();
  for (const RecoveryFault& f : recovery_faults) {
    SCOPED_TRACE(f.name);
    // A row that cannot run here is noted and passed over, so the others are still checked.
    if (f.who == OTHER_USER && !user) {
      skipped.push_back(std::string(f.name) + " (" + no_user_why + ")");
      continue;
    }
    const std::string base = make_test_dir("recovery_fault");
    for (const char* p : PLACES) fs::create_directory(base + "/" + p);
    write_file(base + "/loaded/A.VEK", "*\r\n");
    // Declared outside the if so that it lasts until the end of the row, past the last look at the
    // directory.
    std::optional<SmallFs> small;
    if (f.full_here) {
      small.emplace(base + "/here", 64);
      if (!small->mounted) {
        skipped.push_back(std::string(f.name) + " (needs root to mount a small tmpfs)");
        continue;
      }
      small->fill(0);
    }
    f.arrange(base, user.value_or(TestUser{0, 0}));
    // Taken after the place is filled and arranged, so the filler and the taken names are expected
    // to remain as they are.
    auto expected = contents(base);
    std::string said_tail = f.said_tail;
    const size_t at = said_tail.find("BASE");
    if (at != std::string::npos) said_tail.replace(at, 4, base);

    ChildSetting setting;
    if (f.who == OTHER_USER) setting.user = user;
    // The change of directory, the environment and the remembered file belong to the child, so the
    // rows do not affect one another. An empty string means success; any other is the reason shown
    // on failure.
    EXPECT_EQ(in_child(setting,
                       [&]() -> std::string {
                         if (chdir((base + "/here").c_str()) != 0) return "cannot enter the directory";
                         setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
                         doc_remember("A.VEK", base + "/loaded/A.VEK");
                         pattern_text();
                         testing::internal::CaptureStderr();
                         const int written = file_write_recovery();
                         const std::string said = testing::internal::GetCapturedStderr();
                         if (said != "Unsaved pattern " + said_tail + "\n") return "said: " + said;
                         // The result must be 1 when some place took the file and 0 when none did.
                         return written == (f.place != NOWHERE) ? "" : "the wrong result";
                       }),
              "");

    // Only a row that gets as far as the state directory and succeeds may leave the yarvo
    // directory there. When every place refuses, nothing new is expected at all.
    if (f.place == STATE) expected.emplace_back(base + "/state/yarvo", "");
    if (f.place != NOWHERE)
      expected.emplace_back(base + "/" + PLACES[f.place] + (f.place == STATE ? "/yarvo" : "") + "/RECOVER.VEK",
                            text);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents(base), expected);
    // Gives back the write permission that some rows took away; without it a user other than root
    // could not remove the files inside.
    for (const char* p : PLACES) chmod((base + "/" + p).c_str(), 0755);
  }
  // Comes after the loop, so a skip is reported only once every row that could run has been
  // checked.
  if (!skipped.empty()) {
    std::string list;
    for (const std::string& s : skipped) list += "\n  " + s;
    GTEST_SKIP() << "rows not run:" << list;
  }
}

}  // namespace
