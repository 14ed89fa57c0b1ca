// The safe write on each kind of file system it meets: with and without unnamed temporaries,
// with and without a way to reserve space. New files, replaced files, files rewritten in place
// (growing and shrinking), a size limit in place, a file that must not be replaced, and a signal
// that comes while the bytes go out.
#include "base/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

int no_reservation(int, off_t) {
  errno = EOPNOTSUPP;
  return -1;
}

SafeResult write_whole(const std::string& path, const std::string& bytes, bool replace = true) {
  return safe_write_file(path.c_str(), bytes, replace);
}

struct Kind {
  const char* name;
  bool unnamed;
  bool reserve;
};
const Kind kinds[] = {
    {"unnamed temporaries and reservation", true, true},
    {"named temporaries only", false, true},
    {"no reservation", true, false},
    {"neither", false, false},
};

struct KindScope {
  explicit KindScope(const Kind& k) {
    safe_unnamed_temporaries = k.unnamed;
    safe_reserve_hook = k.reserve ? nullptr : no_reservation;
  }
  ~KindScope() {
    safe_unnamed_temporaries = true;
    safe_reserve_hook = nullptr;
  }
};

TEST(safe_write, writes_new_replaced_and_linked_files_on_every_kind_of_file_system) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    KindScope scope(k);
    std::string dir = make_test_dir("safe_write_kinds");
    InDirectory in(dir);

    mode_t mask = umask(027);
    EXPECT_EQ(write_whole("NEW", "new file"), SAFE_DONE);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat("NEW", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(read_file("NEW"), "new file");
    EXPECT_EQ(write_whole("NEW", "again", false), SAFE_EXISTS);
    EXPECT_EQ(read_file("NEW"), "new file");

    chmod("NEW", 0604);
    EXPECT_EQ(write_whole("NEW", "replaced"), SAFE_DONE);
    ASSERT_EQ(stat("NEW", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(read_file("NEW"), "replaced");

    // Two names: rewritten in place, longer and then shorter than before.
    ASSERT_EQ(link("NEW", "TWIN"), 0);
    const std::string longer(10000, 'L');
    for (const std::string& text : {longer, std::string("short")}) {
      EXPECT_EQ(write_whole("TWIN", text), SAFE_DONE);
      EXPECT_TRUE(read_file("NEW") == text && read_file("TWIN") == text);
    }
    ASSERT_EQ(stat("NEW", &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);

    // In place under a size limit: refused before anything of the old file is touched.
    {
      FileSizeLimit limit(4096);
      EXPECT_EQ(write_whole("NEW", longer), SAFE_WRITE_FAILED);
    }
    EXPECT_EQ(read_file("TWIN"), "short");
    ASSERT_EQ(stat("TWIN", &st), 0);
    EXPECT_EQ(st.st_size, 5);
    EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"NEW", "TWIN"}));
  }
}

// A signal that would end the program waits until the new file is in place, then ends it: the
// file is whole and no temporary is left, on either kind of temporary.
TEST(safe_write, a_signal_while_writing_waits_for_the_end_of_the_write) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    std::string dir = make_test_dir("safe_write_signal");
    write_file(dir + "/OLD", "old");
    pid_t pid = fork();
    if (pid == 0) {
      signal(SIGTERM, SIG_DFL);
      safe_unnamed_temporaries = unnamed;
      if (chdir(dir.c_str()) != 0) _exit(2);
      safe_step_hook = [](const char*) { raise(SIGTERM); };
      safe_write_file("OLD", "new text", true);  // the signal is taken at its end
      _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(read_file(dir + "/OLD"), "new text");
    EXPECT_EQ(directory_entries(dir), std::vector<std::string>{"OLD"});
  }
}

// SIGKILL cannot wait: killed while the bytes go out, an unnamed temporary leaves nothing, for a
// new file and for one replaced. (Replacing, the temporary has a name between its link and the
// rename over the old file: two system calls in which SIGKILL would leave it.)
TEST(safe_write, killed_while_writing_an_unnamed_temporary_leaves_nothing) {
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "replacing" : "new");
    std::string dir = make_test_dir("safe_write_killed");
    if (existing) write_file(dir + "/OLD", "old");
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(2);
      safe_step_hook = [](const char* step) {
        if (std::string(step) == "rename: temporary written") raise(SIGKILL);
      };
      safe_write_file("OLD", "new", true);
      _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(directory_entries(dir), existing ? std::vector<std::string>{"OLD"} : std::vector<std::string>{});
    if (existing) {
      EXPECT_EQ(read_file(dir + "/OLD"), "old");
    }
  }
}

TEST(safe_write, refuses_what_is_not_a_file_and_what_cannot_be_written) {
  std::string dir = make_test_dir("safe_write_refusals");
  InDirectory in(dir);
  ASSERT_EQ(mkfifo("FIFO", 0644), 0);
  ASSERT_EQ(symlink("/dev/null", "DEVICE"), 0);
  ASSERT_EQ(symlink("missing/file", "DANGLING"), 0);
  struct Case {
    const char* path;
    SafeResult want;
  } cases[] = {
      {"FIFO", SAFE_NOT_REGULAR},
      {"DEVICE", SAFE_NOT_REGULAR},
      {".", SAFE_NOT_REGULAR},
      {"DANGLING", SAFE_CANNOT_OPEN},
      {"nodir/NEW", SAFE_CANNOT_OPEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(write_whole(c.path, "x"), c.want);
  }
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"DANGLING", "DEVICE", "FIFO"}));
}

}  // namespace
