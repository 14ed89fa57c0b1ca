// The safe write of one file on each kind of file system it meets: with and without unnamed
// temporaries, with and without a way to reserve space. New files, replaced files, files
// rewritten in place (growing and shrinking, stopped or failing at each step), a size limit in
// place, a file that must not be replaced, a signal that comes while the bytes go out, extended
// attributes and ACLs, and a link in a sticky directory.
#include "base/safe_write.h"
#include "base/safe_write_seam.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/faults.h"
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
    safe_write_seam.unnamed_temporaries = k.unnamed;
    safe_write_seam.reserve = k.reserve ? nullptr : no_reservation;
  }
  ~KindScope() {
    safe_write_seam.unnamed_temporaries = true;
    safe_write_seam.reserve = nullptr;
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
      safe_write_seam.unnamed_temporaries = unnamed;
      if (chdir(dir.c_str()) != 0) _exit(2);
      safe_write_seam.step = [](const char*) { raise(SIGTERM); };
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
      safe_write_seam.step = [](const char* step) {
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

// What a DOS text reader takes of a file: everything before the first Ctrl+Z.
std::string as_read(const std::string& bytes) { return bytes.substr(0, bytes.find('\x1a')); }

// The in-place route (a file with two links) stopped by SIGKILL at each of its steps, or failing
// there: the file reads as the old text or the new one, never the new head on the old tail, and
// a failure leaves exactly the old bytes.
TEST(safe_write, in_place_stopped_or_failing_at_any_step_leaves_the_old_or_the_new_text) {
  std::string big;
  for (int row = 0; row < 101; row++) big += std::string(81, row % 2 ? '*' : '.') + "\r\n";
  const std::string small = "{ NEW.VEK  2 X 2 }\r\n**\r\n..\r\n";
  const char* const steps[] = {"in place: old contents marked", "in place: room reserved",
                               "in place: new bytes written", "in place: cut to length"};
  for (bool growing : {false, true}) {
    const std::string& old_text = growing ? small : big;
    const std::string& new_text = growing ? big : small;
    for (const char* step : steps) {
      for (bool kill : {true, false}) {
        SCOPED_TRACE(std::string(growing ? "growing, " : "shrinking, ") + step + (kill ? ", killed" : ", failing"));
        std::string dir = make_test_dir("safe_write_in_place_steps");
        write_file(dir + "/OLD", old_text);
        ASSERT_EQ(link((dir + "/OLD").c_str(), (dir + "/TWIN").c_str()), 0);
        static const char* stop_at;
        static bool stop_by_kill;
        stop_at = step;
        stop_by_kill = kill;
        std::string said = in_child({}, [&] {
          safe_write_seam.step = [](const char* now) {
            if (std::string(now) != stop_at) return;
            if (stop_by_kill) raise(SIGKILL);
            errno = EIO;
          };
          SafeResult r = safe_write_file((dir + "/OLD").c_str(), new_text, true);
          int e = errno;
          safe_write_seam.step = nullptr;
          return r == SAFE_DONE ? std::string("done") : r == SAFE_WRITE_FAILED && e == EIO ? "failed" : "other";
        });
        const std::string after = read_file(dir + "/OLD");
        EXPECT_TRUE(as_read(after) == old_text || as_read(after) == new_text) << after.size() << " bytes read as "
                                                                               << as_read(after).size();
        if (said == "failed") {
          EXPECT_EQ(after, old_text);
        }
        // Shrinking reserves nothing: those steps are not met, and the write is done.
        const bool met = growing || (std::string(step) != steps[0] && std::string(step) != steps[1]);
        EXPECT_EQ(said, !met ? "done" : kill ? "the child ended by signal 9" : "failed");
        EXPECT_EQ(read_file(dir + "/TWIN"), after);
        EXPECT_EQ(directory_entries(dir), (std::vector<std::string>{"OLD", "TWIN"}));
      }
    }
  }
}

// Runs a command line, true when it succeeds.
bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A file with an ACL that lets another user write, and a user attribute, keeps both when it is
// replaced by rename; a directory's default ACL does not slip onto it. An attribute the writer
// cannot copy (security.*, as an ordinary user) makes it rewrite the file in place.
TEST(safe_write, keeps_acls_and_extended_attributes) {
  std::string dir = make_test_dir("safe_write_xattrs");
  const std::string file = dir + "/OLD";
  write_file(file, "old");
  if (!shell("setfacl -m u:nobody:rw '" + file + "'") || !shell("setfattr -n user.yarvo -v kept '" + file + "'"))
    GTEST_SKIP() << "this file system takes no ACL or user attribute (setfacl, setfattr)";
  ASSERT_TRUE(shell("setfacl -d -m u:daemon:r '" + dir + "'"));
  const FileFacts before = file_facts(file);
  ASSERT_EQ(std::count(before.xattrs.begin(), before.xattrs.end(), '\n'), 2) << before.xattrs;
  ASSERT_EQ(safe_write_file(file.c_str(), "new", true), SAFE_DONE);
  const FileFacts after = file_facts(file);
  EXPECT_NE(before.ino, after.ino) << "not replaced by rename";
  EXPECT_EQ(facts_differ(before, after, false), "");
  EXPECT_EQ(read_file(file), "new");

  std::string no_user_why;
  std::optional<TestUser> user = test_user(&no_user_why);
  if (!user) GTEST_SKIP() << no_user_why;
  if (!shell("setfattr -n security.yarvo -v kept '" + file + "'")) GTEST_SKIP() << "no security attribute here";
  chown(dir.c_str(), user->uid, user->gid);
  chown(file.c_str(), user->uid, user->gid);
  const FileFacts owned = file_facts(file);
  ChildSetting as_user;
  as_user.user = user;
  EXPECT_EQ(in_child(as_user, [&] { return safe_write_file(file.c_str(), "again", true) == SAFE_DONE ? "" : "failed"; }), "");
  const FileFacts again = file_facts(file);
  EXPECT_EQ(facts_differ(owned, again, true), "") << "not rewritten in place";
  EXPECT_EQ(read_file(file), "again");
  EXPECT_EQ(directory_entries(dir), std::vector<std::string>{"OLD"});
}

// In a sticky directory the kernel follows no link of another user (fs.protected_symlinks):
// replacing through such a link is refused, as writing through it in a shell is, and the file it
// leads to stays as it was.
TEST(safe_write, a_link_of_another_user_in_a_sticky_directory_is_not_followed) {
  std::string no_user_why;
  std::optional<TestUser> user = test_user(&no_user_why);
  if (!user) GTEST_SKIP() << no_user_why;
  if (read_file("/proc/sys/fs/protected_symlinks") != "1\n") GTEST_SKIP() << "fs.protected_symlinks is off";
  std::string dir = make_test_dir("safe_write_sticky");
  write_file(dir + "/victim", "root only");
  chmod((dir + "/victim").c_str(), 0600);
  ASSERT_EQ(mkdir((dir + "/stk").c_str(), 01777), 0);
  chmod((dir + "/stk").c_str(), 01777);
  ASSERT_EQ(symlink("../victim", (dir + "/stk/E.VEK").c_str()), 0);
  ASSERT_EQ(lchown((dir + "/stk/E.VEK").c_str(), user->uid, user->gid), 0);
  const FileFacts before = file_facts(dir + "/victim");
  EXPECT_EQ(safe_write_file((dir + "/stk/E.VEK").c_str(), "planted", true), SAFE_CANNOT_OPEN);
  EXPECT_EQ(errno, EACCES);
  const FileFacts after = file_facts(dir + "/victim");
  EXPECT_EQ(facts_differ(before, after, true), "");
  EXPECT_EQ(after.bytes, "root only");
  EXPECT_EQ(directory_entries(dir + "/stk"), std::vector<std::string>{"E.VEK"});
}

}  // namespace
