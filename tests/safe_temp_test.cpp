// The clean-up of what killed writers left beside the files they wrote: a later write removes
// only what it can prove to be such a leftover (a name of exactly the form a writer makes, this
// user's, an hour old, an ordinary file or a directory of nothing but pattern files and
// FONT.TXT), and leaves everything else, user data named much the same among it. A writer in
// another PID namespace, whose process number means nothing here, keeps its live temporary.
#include "base/safe_temp.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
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

// The name of a temporary as a writer that has ended since made it.
std::string dead_writers_name() {
  int p[2];
  if (pipe(p) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string name = safe_temp_fresh_name();
    _exit(write(p[1], name.data(), name.size()) == static_cast<ssize_t>(name.size()) ? 0 : 1);
  }
  close(p[1]);
  char bytes[128];
  const ssize_t n = read(p[0], bytes, sizeof bytes);
  close(p[0]);
  waitpid(pid, nullptr, 0);
  return std::string(bytes, n > 0 ? static_cast<size_t>(n) : 0);
}

// Everything under dir: "path mode links uid =bytes" ("path ->target" for a link), sorted.
std::vector<std::string> tree(const std::string& dir) {
  std::vector<std::string> seen;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string path = e.path().string(), shown = path.substr(dir.size() + 1);
    struct stat st;
    lstat(path.c_str(), &st);
    std::string line = shown + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_nlink) + " " +
                       std::to_string(st.st_uid);
    if (S_ISLNK(st.st_mode)) line += " ->" + fs::read_symlink(path).string();
    else if (S_ISREG(st.st_mode)) line += " =" + read_file(path);
    seen.push_back(line);
  }
  std::sort(seen.begin(), seen.end());
  return seen;
}

void a_file(const std::string& p) { write_file(p, "left by a kill"); }
void a_font(const std::string& p) {
  fs::create_directory(p);
  write_file(p + "/0041.VEK", "A");
  write_file(p + "/FONT.TXT", "facts");
}
void a_thesis(const std::string& p) {
  fs::create_directory(p);
  write_file(p + "/thesis.txt", "four years");
}
void a_font_and_notes(const std::string& p) {
  a_font(p);
  write_file(p + "/notes.txt", "mine");
}
void a_font_and_a_directory(const std::string& p) {
  a_font(p);
  fs::create_directory(p + "/sub");
  write_file(p + "/sub/0042.VEK", "B");
}
void a_font_and_a_link(const std::string& p) {
  a_font(p);
  fs::create_symlink("../KEEP", p + "/0042.VEK");
}
void a_link(const std::string& p) { fs::create_symlink("KEEP", p); }
void a_fifo(const std::string& p) { mkfifo(p.c_str(), 0600); }

std::string same(const std::string& n) { return n; }
std::string wrong_check(const std::string& n) { return n.substr(0, n.size() - 1) + (n.back() == 'a' ? "b" : "a"); }
std::string one_more(const std::string& n) { return n + "x"; }
std::string earlier_form(const std::string& n) { return ".yarvo-" + std::to_string(std::stol(n.substr(11, 10))) + "-abc123"; }
std::string photos(const std::string&) { return ".yarvo-99999-photos"; }
std::string backup(const std::string&) { return ".yarvo-99998-backup"; }
std::string blank(const std::string&) { return ".yarvo- 99996-abcdef"; }

enum Owner { MINE, THEIRS, ONE_INSIDE_THEIRS };

struct Leftover {
  const char* name;
  std::string (*entry)(const std::string& dead_writers);
  void (*arrange)(const std::string& path);
  int age_seconds;
  Owner owner;
  bool removed;
};

const Leftover leftovers[] = {
    {"a file a killed writer left", same, a_file, 7200, MINE, true},
    {"a font directory a killed writer left", same, a_font, 7200, MINE, true},
    {"a file left a minute ago", same, a_file, 60, MINE, false},
    {"a font directory being written (in another PID namespace)", same, a_font, 0, MINE, false},
    {"a directory of that name holding user data", same, a_thesis, 7200, MINE, false},
    {"a font directory holding another file", same, a_font_and_notes, 7200, MINE, false},
    {"a font directory holding a directory", same, a_font_and_a_directory, 7200, MINE, false},
    {"a font directory holding a link", same, a_font_and_a_link, 7200, MINE, false},
    {"a link of that name", same, a_link, 7200, MINE, false},
    {"a FIFO of that name", same, a_fifo, 7200, MINE, false},
    {"a file of another user", same, a_file, 7200, THEIRS, false},
    {"a font directory holding a file of another user", same, a_font, 7200, ONE_INSIDE_THEIRS, false},
    {"a wrong check character", wrong_check, a_file, 7200, MINE, false},
    {"a character more", one_more, a_file, 7200, MINE, false},
    {"the form of earlier versions", earlier_form, a_file, 7200, MINE, false},
    {"photos named almost so", photos, a_thesis, 7200, MINE, false},
    {"a backup named almost so", backup, a_file, 7200, MINE, false},
    {"a blank in the number", blank, a_file, 7200, MINE, false},
};

TEST(safe_temp, a_later_write_removes_only_what_a_killed_writer_provably_left) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  const std::string dead = dead_writers_name();
  ASSERT_EQ(dead.size(), 30u) << dead;
  for (const Leftover& c : leftovers) {
    if (c.owner != MINE && !user) continue;
    for (const bool whole_directory : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (whole_directory ? ", a directory written" : ", a file written"));
      const std::string root = make_test_dir("safe_temp_leftovers"), entry = c.entry(dead), path = root + "/" + entry;
      write_file(root + "/KEEP", "kept");
      c.arrange(path);
      if (c.owner == THEIRS) {
        ASSERT_EQ(lchown(path.c_str(), user->uid, user->gid), 0);
      }
      if (c.owner == ONE_INSIDE_THEIRS) {
        ASSERT_EQ(lchown((path + "/0041.VEK").c_str(), user->uid, user->gid), 0);
      }
      date_back(path, c.age_seconds);
      std::vector<std::string> want = tree(root);
      if (c.removed)
        want.erase(std::remove_if(want.begin(), want.end(), [&](const std::string& line) { return line.rfind(entry, 0) == 0; }),
                   want.end());
      std::string culprit;
      const SafeResult r = whole_directory ? safe_write_dir((root + "/NEW").c_str(), {{"0041.VEK", "new"}}, false, nullptr, &culprit)
                                           : safe_write_file((root + "/NEW").c_str(), "new", false);
      ASSERT_EQ(r, SAFE_DONE);
      fs::remove_all(root + "/NEW");
      EXPECT_EQ(tree(root), want);
    }
  }
  if (!user) GTEST_SKIP() << "the rows of another user's files: " << no_user_why;
}

// Run as an unprivileged user in their own directory: their own leftover goes, root's of the
// same form and age stays.
TEST(safe_temp, an_unprivileged_user_removes_only_their_own_leftovers) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  if (!user) GTEST_SKIP() << no_user_why;
  const std::string root = make_test_dir("safe_temp_user"), mine = dead_writers_name(), roots = dead_writers_name();
  ASSERT_EQ(chown(root.c_str(), user->uid, user->gid), 0);
  a_font(root + "/" + mine);
  for (const std::string& path : {root + "/" + mine, root + "/" + mine + "/0041.VEK", root + "/" + mine + "/FONT.TXT"})
    ASSERT_EQ(chown(path.c_str(), user->uid, user->gid), 0);
  a_file(root + "/" + roots);
  date_back(root, 7200);
  ChildSetting as_user;
  as_user.user = user;
  EXPECT_EQ(in_child(as_user, [&] {
              return safe_write_file((root + "/NEW").c_str(), "new", false) == SAFE_DONE ? "" : std::strerror(errno);
            }),
            "");
  EXPECT_EQ(directory_entries(root), (std::vector<std::string>{roots, "NEW"}));
  EXPECT_EQ(read_file(root + "/" + roots), "left by a kill");
}

// A child process numbered number in its PID namespace where the kernel lets the number be
// chosen (clone3 with set_tid), else whatever number fork gives it.
pid_t fork_numbered(pid_t number) {
  struct {
    uint64_t flags, pidfd, child_tid, parent_tid, exit_signal, stack, stack_size, tls, set_tid, set_tid_size;
  } args = {};
  pid_t tid[1] = {number};
  args.exit_signal = SIGCHLD;
  args.set_tid = reinterpret_cast<uintptr_t>(tid);
  args.set_tid_size = 1;
  const long r = syscall(SYS_clone3, &args, sizeof args);
  return r >= 0 ? static_cast<pid_t>(r) : fork();
}

// A writer in a PID namespace of its own (as in a container sharing the directory), its number
// there one that no process has here: while it is held half way through a directory, a write
// here leaves its temporary alone, and it then finishes.
TEST(safe_temp, a_writer_in_another_pid_namespace_keeps_its_live_temporary) {
  const std::string root = make_test_dir("safe_temp_namespace");
  const pid_t free_here = fork();  // a number that no process has here once it has ended
  if (free_here == 0) _exit(0);
  waitpid(free_here, nullptr, 0);
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(go[1]);
    if (unshare(CLONE_NEWPID) != 0) _exit(77);
    const pid_t first = fork();  // process 1 of the new namespace
    if (first != 0) {
      int status = 0;
      waitpid(first, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
    }
    const pid_t writer = fork_numbered(free_here);
    if (writer != 0) {
      int status = 0;
      waitpid(writer, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
    }
    static int ready_fd, go_fd;
    ready_fd = ready[1], go_fd = go[0];
    safe_write_seam.step = [](const char* step) {
      static bool held = false;
      if (held || std::strcmp(step, "directory: a file written") != 0) return;
      held = true;
      char c = 'r';
      if (write(ready_fd, &c, 1) != 1 || read(go_fd, &c, 1) != 1) _exit(4);
    };
    std::vector<SafeDirFile> files;
    for (int i = 0; i < 50; i++) files.push_back({std::to_string(1000 + i) + ".VEK", "glyph"});
    std::string culprit;
    _exit(safe_write_dir((root + "/out").c_str(), files, false, nullptr, &culprit) == SAFE_DONE ? 0 : 5);
  }
  close(ready[1]);
  close(go[0]);
  char c = 0;
  const bool held = read(ready[0], &c, 1) == 1;
  std::vector<std::string> beside;
  if (held) {
    EXPECT_EQ(safe_write_file((root + "/NEW").c_str(), "new", false), SAFE_DONE);
    beside = directory_entries(root);
    c = 'g';
    EXPECT_EQ(write(go[1], &c, 1), 1);
  }
  close(go[1]);
  close(ready[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no PID namespace may be made here";
  ASSERT_TRUE(held);
  ASSERT_EQ(beside.size(), 2u);
  EXPECT_EQ(beside[0].substr(0, 11), ".yarvo-tmp-");
  EXPECT_EQ(beside[1], "NEW");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer ended with " << status;
  EXPECT_EQ(directory_entries(root), (std::vector<std::string>{"NEW", "out"}));
  EXPECT_EQ(directory_entries(root + "/out").size(), 50u);
}

}  // namespace
