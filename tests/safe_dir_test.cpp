// A whole directory written all or nothing: new, over an empty one, refused over one that holds
// something else, replacing a font directory (through a link to it too, but never one planted by
// another user), old files carried over as they are, and faults on the way: a full file system,
// a size limit, SIGKILL at each step and a signal that ends the program. Each case compares what
// the directory and its parent hold before and after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/safe_write.h"
#include "base/safe_write_seam.h"
#include "support/faults.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// What a directory holds: "name=bytes" of each entry ("name ->target" for a link), sorted.
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> seen;
  if (!fs::is_directory(dir)) return seen;
  for (const std::string& name : directory_entries(dir)) {
    const std::string path = dir + "/" + name;
    if (fs::is_symlink(path)) seen.push_back(name + " ->" + fs::read_symlink(path).string());
    else if (fs::is_directory(path)) seen.push_back(name + "/");
    else seen.push_back(name + "=" + read_file(path));
  }
  return seen;
}

bool font_part(const char* name) {
  const size_t n = std::strlen(name);
  return std::strcmp(name, "FONT.TXT") == 0 || (n > 4 && std::strcmp(name + n - 4, ".VEK") == 0);
}

const std::vector<SafeDirFile> NEW_FONT = {{"0041.VEK", "new A"}, {"0043.VEK", "new C"}, {"FONT.TXT", "new facts"}};
const std::vector<std::string> NEW_LISTING = {"0041.VEK=new A", "0043.VEK=new C", "FONT.TXT=new facts"};

void old_font(const std::string& dir) {
  fs::create_directory(dir);
  write_file(dir + "/0041.VEK", "old A");
  write_file(dir + "/0042.VEK", "old B");
  write_file(dir + "/FONT.TXT", "old facts");
  chmod(dir.c_str(), 0750);
}
const std::vector<std::string> OLD_LISTING = {"0041.VEK=old A", "0042.VEK=old B", "FONT.TXT=old facts"};

struct DirCase {
  const char* name;
  void (*arrange)(const std::string& root);
  const char* target;  // the directory named, in root
  bool replace;
  SafeResult want;
  int error;            // errno when refused
  const char* culprit;  // in root
  const char* written;  // where the new files then are ("" none)
};

void nothing(const std::string&) {}
void empty_dir(const std::string& root) {
  fs::create_directory(root + "/out");
  chmod((root + "/out").c_str(), 0701);
}
void a_font(const std::string& root) { old_font(root + "/out"); }
void a_font_with_a_link(const std::string& root) {
  a_font(root);
  write_file(root + "/victim", "victim");
  symlink("../victim", (root + "/out/07FF.VEK").c_str());
}
void a_font_with_notes(const std::string& root) {
  a_font(root);
  write_file(root + "/out/notes.txt", "mine");
}
void a_file(const std::string& root) { write_file(root + "/out", "a file"); }
void a_linked_font(const std::string& root) {
  fs::create_directory(root + "/real");
  old_font(root + "/real/font");
  symlink("real/font", (root + "/out").c_str());
}

const DirCase dir_cases[] = {
    {"a new directory", nothing, "out", false, SAFE_DONE, 0, "out", "out"},
    {"a new directory named with a slash", nothing, "out/", false, SAFE_DONE, 0, "out/", "out"},
    {"an empty directory", empty_dir, "out", false, SAFE_DONE, 0, "out", "out"},
    {"a font without replace", a_font, "out/", false, SAFE_EXISTS, EEXIST, "out/0041.VEK", ""},
    {"a font replaced", a_font, "out", true, SAFE_DONE, 0, "out", "out"},
    {"a font holding a planted link", a_font_with_a_link, "out", true, SAFE_NOT_OURS, ELOOP, "out/07FF.VEK", ""},
    {"a font holding another file", a_font_with_notes, "out", true, SAFE_NOT_OURS, ENOTEMPTY, "out/notes.txt", ""},
    {"a file", a_file, "out", true, SAFE_NOT_REGULAR, ENOTDIR, "out", ""},
    {"a link to a font, replaced where it leads", a_linked_font, "out", true, SAFE_DONE, 0, "out", "real/font"},
};

TEST(safe_dir, writes_a_directory_whole_or_refuses_and_leaves_everything_as_it_was) {
  for (const DirCase& c : dir_cases) {
    SCOPED_TRACE(c.name);
    const std::string root = make_test_dir("safe_dir_cases");
    c.arrange(root);
    const std::vector<std::string> root_before = listing(root), before = listing(root + "/out");
    struct stat old_st = {};
    stat((root + "/out").c_str(), &old_st);
    std::string culprit;
    const SafeResult r = safe_write_dir((root + "/" + c.target).c_str(), NEW_FONT, c.replace, font_part, &culprit);
    const int error = errno;
    EXPECT_EQ(r, c.want);
    EXPECT_EQ(culprit, root + "/" + c.culprit);
    if (r != SAFE_DONE) {
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(listing(root), root_before);
      EXPECT_EQ(listing(root + "/out"), before);
      continue;
    }
    EXPECT_EQ(listing(root + "/" + c.written), NEW_LISTING);
    struct stat st;
    ASSERT_EQ(stat((root + "/" + c.written).c_str(), &st), 0);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 07777, old_st.st_mode ? old_st.st_mode & 07777 : 0777 & ~mask);
    if (std::string(c.written) != "out") {
      EXPECT_TRUE(fs::is_symlink(root + "/out"));
    }
    const std::string parent = fs::path(root + "/" + c.written).parent_path().string();
    for (const std::string& name : directory_entries(parent)) EXPECT_EQ(name.rfind(".yarvo-", 0), std::string::npos) << name;
  }
}

// A full file system and a size limit, for a new directory and a replace: nothing is left beside,
// and an old directory is whole.
TEST(safe_dir, a_full_disk_or_a_size_limit_leaves_nothing_and_the_old_directory_whole) {
  std::vector<SafeDirFile> big = NEW_FONT;
  for (int i = 0; i < 60; i++) big.push_back({"1" + std::to_string(1000 + i) + ".VEK", std::string(3000, '*')});
  std::string root;
  std::vector<std::string> before, inside;
  expect_out_of_room_cases(
      "replace", [&] { return root = make_test_dir("safe_dir_full"); }, 128, 60 * 1024,
      [&](bool, bool replace) {
        if (replace) old_font(root + "/out");
      },
      [&](bool full, bool replace) {
        before = listing(root), inside = listing(root + "/out");
        ChildSetting setting;
        setting.size_limit = full ? 0 : 2000;
        std::string said = in_child(setting, [&] {
          std::string culprit;
          SafeResult r = safe_write_dir((root + "/out").c_str(), big, replace, font_part, &culprit);
          int e = errno;
          return r == SAFE_WRITE_FAILED && e == (full ? ENOSPC : EFBIG) ? "" : "result " + std::to_string(r) + ", " + std::strerror(e);
        });
        EXPECT_EQ(said, "");
        EXPECT_EQ(listing(root), before);
        EXPECT_EQ(listing(root + "/out"), inside);
      });
}

// Killed at each step of a replace: the directory is wholly the old one or wholly the new one;
// what the kill left beside it stays while it is fresh (its writer could be at work in another
// PID namespace) and goes with a write there once it is an hour old.
TEST(safe_dir, killed_at_any_step_of_a_replace_leaves_the_old_or_the_new_directory) {
  for (const char* step : {"directory: files written", "directory: complete", "directory: exchanged"}) {
    SCOPED_TRACE(step);
    const std::string root = make_test_dir("safe_dir_killed");
    old_font(root + "/out");
    static const char* stop_at;
    stop_at = step;
    std::string said = in_child({}, [&] {
      safe_write_seam.step = [](const char* now) {
        if (std::strcmp(now, stop_at) == 0) raise(SIGKILL);
      };
      std::string culprit;
      safe_write_dir((root + "/out").c_str(), NEW_FONT, true, font_part, &culprit);
      return std::string("not killed");
    });
    EXPECT_EQ(said, "the child ended by signal 9");
    const std::vector<std::string> now = listing(root + "/out");
    EXPECT_TRUE(now == OLD_LISTING || now == NEW_LISTING);
    std::string culprit;
    ASSERT_EQ(safe_write_dir((root + "/other").c_str(), NEW_FONT, false, font_part, &culprit), SAFE_DONE);
    std::vector<std::string> beside = directory_entries(root);
    ASSERT_EQ(beside.size(), 3u);
    EXPECT_EQ(beside[0].substr(0, 11), ".yarvo-tmp-");
    date_back(root + "/" + beside[0], 2 * 60 * 60);
    ASSERT_EQ(safe_write_dir((root + "/third").c_str(), NEW_FONT, false, font_part, &culprit), SAFE_DONE);
    EXPECT_EQ(directory_entries(root), (std::vector<std::string>{"other", "out", "third"}));
  }
}

// Someone changes the old directory while the new one is written: a file put into it is never
// removed with it, and a directory put in its place gets the name back, whole, and the write
// fails. Only the files the old one held when it was looked at go.
TEST(safe_dir, what_another_changes_during_a_replace_is_never_removed) {
  struct Row {
    const char* name;
    void (*change)(const std::string& out);
    SafeResult result;
    std::vector<std::string> out;
    std::vector<std::string> kept;  // somewhere under the parent still
  } rows[] = {
      {"a file put in", [](const std::string& out) { write_file(out + "/0044.VEK", "the user's D"); }, SAFE_DONE,
       NEW_LISTING, {"the user's D"}},
      {"another directory put in its place",
       [](const std::string& out) {
         fs::rename(out, out + "-moved");
         fs::create_directory(out);
         write_file(out + "/0041.VEK", "another A");
         write_file(out + "/FONT.TXT", "other facts");
       },
       SAFE_WRITE_FAILED, {"0041.VEK=another A", "FONT.TXT=other facts"}, {"another A", "other facts", "old B"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string root = make_test_dir("safe_dir_changed");
    old_font(root + "/out");
    static const Row* now_row;
    static std::string out;
    now_row = &row;
    out = root + "/out";
    safe_write_seam.step = [](const char* now) {
      if (std::strcmp(now, "directory: complete") == 0) now_row->change(out);
    };
    std::string culprit;
    EXPECT_EQ(safe_write_dir(out.c_str(), NEW_FONT, true, font_part, &culprit), row.result);
    safe_write_seam.step = nullptr;
    EXPECT_EQ(listing(out), row.out);
    // Nothing of the user's is gone: what is left of the old directory holds the file put in.
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) all.push_back(read_file(e.path().string()));
    for (const std::string& kept : row.kept) EXPECT_NE(std::find(all.begin(), all.end(), kept), all.end()) << kept;
  }
}

// Old files carried over as they are: the same file (inode, times) in the new directory, beside
// the new ones; one that cannot be linked again (another user's, with fs.protected_hardlinks, as
// that user runs) is refused and the old directory stays whole.
TEST(safe_dir, files_kept_from_the_old_directory_are_the_same_files) {
  const std::string root = make_test_dir("safe_dir_keep");
  old_font(root + "/out");
  date_back(root + "/out", 3600);
  struct stat kept_before;
  ASSERT_EQ(stat((root + "/out/0042.VEK").c_str(), &kept_before), 0);
  const std::vector<SafeDirFile> files = {{"0041.VEK", "new A"}, {"0042.VEK", "", true}, {"FONT.TXT", "", true}};
  std::string culprit;
  ASSERT_EQ(safe_write_dir((root + "/out").c_str(), files, true, font_part, &culprit), SAFE_DONE);
  EXPECT_EQ(listing(root + "/out"), (std::vector<std::string>{"0041.VEK=new A", "0042.VEK=old B", "FONT.TXT=old facts"}));
  struct stat kept;
  ASSERT_EQ(stat((root + "/out/0042.VEK").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, kept_before.st_ino);
  EXPECT_EQ(kept.st_mtim.tv_sec, kept_before.st_mtim.tv_sec);
  EXPECT_EQ(kept.st_nlink, 1u);
  EXPECT_EQ(directory_entries(root), std::vector<std::string>{"out"});
}

// A link named as the directory, planted in a shared sticky directory by another user, is never
// followed (as fs.protected_symlinks has it, whether or not the kernel has it on): to a font
// that a replace would overwrite, and to a place where a new one would go. A link of the
// directory's owner in the same place is followed.
TEST(safe_dir, a_link_planted_by_another_user_in_a_shared_directory_is_refused) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  if (!user) GTEST_SKIP() << no_user_why;
  const struct {
    const char* name;
    const char* to;
    bool planted;  // owned by the other user, else by the sticky directory's owner
    bool replace;
    SafeResult want;
  } cases[] = {
      {"a font replaced", "../home/font", true, true, SAFE_PLANTED_LINK},
      {"a new font", "../home/new", true, false, SAFE_PLANTED_LINK},
      {"a link to a link", "other", true, true, SAFE_PLANTED_LINK},
      {"the directory owner's link", "../home/font", false, true, SAFE_DONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string root = make_test_dir("safe_dir_planted");
    fs::create_directory(root + "/home");
    old_font(root + "/home/font");
    ASSERT_EQ(mkdir((root + "/shared").c_str(), 01777), 0);
    chmod((root + "/shared").c_str(), 01777);
    ASSERT_EQ(symlink("../home/font", (root + "/shared/other").c_str()), 0);
    ASSERT_EQ(symlink(c.to, (root + "/shared/Lat").c_str()), 0);
    if (c.planted) {
      ASSERT_EQ(lchown((root + "/shared/Lat").c_str(), user->uid, user->gid), 0);
    }
    const std::vector<std::string> home = listing(root + "/home/font"), shared = listing(root + "/shared");
    std::string culprit;
    EXPECT_EQ(safe_write_dir((root + "/shared/Lat/").c_str(), NEW_FONT, c.replace, font_part, &culprit), c.want);
    EXPECT_EQ(listing(root + "/shared"), shared);
    if (c.want == SAFE_DONE) {
      EXPECT_EQ(listing(root + "/home/font"), NEW_LISTING);
      continue;
    }
    EXPECT_EQ(culprit, root + "/shared/Lat/");
    EXPECT_EQ(listing(root + "/home/font"), home);
    EXPECT_EQ(directory_entries(root + "/home"), std::vector<std::string>{"font"});
  }
}

// An ending signal while the files go out: the write gives up at the next file, leaves nothing,
// and the signal then ends the program.
TEST(safe_dir, a_signal_while_writing_ends_the_program_with_nothing_left) {
  const std::string root = make_test_dir("safe_dir_signal");
  old_font(root + "/out");
  std::vector<SafeDirFile> many;
  for (int i = 0; i < 2000; i++) many.push_back({std::to_string(10000 + i) + ".VEK", "x"});
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGTERM, SIG_DFL);
    safe_write_seam.step = [](const char* now) {
      if (std::strcmp(now, "directory: a file written") == 0) raise(SIGTERM);
    };
    std::string culprit;
    safe_write_dir((root + "/out").c_str(), many, true, font_part, &culprit);
    _exit(4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(listing(root + "/out"), OLD_LISTING);
  EXPECT_EQ(directory_entries(root), std::vector<std::string>{"out"});
}

// File by file: a stream that is taken away leaves the old directory and nothing beside it, and
// one that is refused keeps going until the end, which names the first clashing file by name.
TEST(safe_dir, a_stream_taken_away_or_refused_changes_nothing) {
  const std::string root = make_test_dir("safe_dir_stream");
  old_font(root + "/out");
  std::string culprit;
  SafeDirStream* s = safe_dir_begin((root + "/out").c_str(), true, font_part, &culprit);
  for (const SafeDirFile& f : NEW_FONT) EXPECT_EQ(safe_dir_add(s, f), SAFE_DONE);
  EXPECT_EQ(safe_dir_end(s, false), SAFE_DONE);
  EXPECT_EQ(listing(root + "/out"), OLD_LISTING);
  EXPECT_EQ(directory_entries(root), std::vector<std::string>{"out"});

  s = safe_dir_begin((root + "/out").c_str(), false, font_part, &culprit);
  for (const char* name : {"0043.VEK", "FONT.TXT", "0041.VEK"}) EXPECT_EQ(safe_dir_add(s, {name, "x"}), SAFE_EXISTS);
  EXPECT_EQ(safe_dir_end(s, true), SAFE_EXISTS);
  EXPECT_EQ(culprit, root + "/out/0041.VEK");
  EXPECT_EQ(listing(root + "/out"), OLD_LISTING);
  EXPECT_EQ(directory_entries(root), std::vector<std::string>{"out"});
}

}  // namespace
