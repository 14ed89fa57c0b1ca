/*
 * Provokes failures around a file write and checks what they leave on disk. A table row is
 * arranged in a fresh directory, its facts are recorded, the writer runs in a forked child under
 * another user or a size limit, and the facts are taken again and compared. The out-of-room loop
 * and the signal loop follow the same pattern of arrange, disturb and judge. Cases that need root
 * are collected while the others run, and the skip is reported only at the end.
 */
#include "support/faults.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/printable.h"
#include "support/files.h"

namespace {

// listxattr returns the names back to back, each ended by a NUL, so the loop steps by the name's
// length plus one. A failed call returns -1 and the loop does not run, giving "". Sorting makes
// two results comparable whatever order the file system lists them in.
std::string xattrs_of(const std::string& path) {
  std::vector<std::string> found;
  char names[8192];
  const ssize_t size = listxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[8192];
    const ssize_t n = getxattr(path.c_str(), names + at, value, sizeof value);
    found.push_back(std::string(names + at) + "=" + printable_text(std::string(value, n > 0 ? static_cast<size_t>(n) : 0)));
  }
  std::sort(found.begin(), found.end());
  std::string all;
  for (const std::string& line : found) all += line + "\n";
  return all;
}

}  // namespace

FileFacts file_facts(const std::string& path) {
  FileFacts f;
  struct stat st;
  // lstat looks at the name itself and stat below follows it, so a link is noted while the other
  // facts are its target's. A dangling link comes back with exists and is_link set and the rest at
  // their defaults.
  if (lstat(path.c_str(), &st) != 0) return f;
  f.exists = true;
  f.is_link = S_ISLNK(st.st_mode);
  if (stat(path.c_str(), &st) != 0) return f;
  f.mode = st.st_mode;
  f.uid = st.st_uid;
  f.gid = st.st_gid;
  f.nlink = st.st_nlink;
  f.ino = st.st_ino;
  // Only regular files are read: opening a FIFO for reading would block until a writer came.
  if (S_ISREG(st.st_mode)) f.bytes = read_file(path);
  f.xattrs = xattrs_of(path);
  return f;
}

std::string facts_differ(const FileFacts& before, const FileFacts& after, bool same_file) {
  std::string d;
  // Numbers are reported in decimal, so a regular file going from 0644 to 0600 reads "mode 33188
  // became 33152; ".
  auto differ = [&](const char* what, long a, long b) {
    if (a != b) d += std::string(what) + " " + std::to_string(a) + " became " + std::to_string(b) + "; ";
  };
  differ("exists", before.exists, after.exists);
  differ("link", before.is_link, after.is_link);
  differ("mode", before.mode, after.mode);
  differ("owner", before.uid, after.uid);
  differ("group", before.gid, after.gid);
  differ("links", static_cast<long>(before.nlink), static_cast<long>(after.nlink));
  if (same_file) differ("inode", static_cast<long>(before.ino), static_cast<long>(after.ino));
  if (before.xattrs != after.xattrs) d += "attributes \"" + before.xattrs + "\" became \"" + after.xattrs + "\"; ";
  return d;
}

void give_acl_and_attribute(const std::string& path) {
  std::system(("setfacl -m u:nobody:rw '" + path + "' >/dev/null 2>&1").c_str());
  setxattr(path.c_str(), "user.yarvo", "kept", 4, 0);
}

std::optional<TestUser> test_user(std::string* why) {
  if (geteuid() != 0) {
    *why = "needs root to act as another user";
    return std::nullopt;
  }
  const char* name = "yarvo-test";
  if (!getpwnam(name)) {
    // Two test programs may get here at once: the loser's useradd fails, the user is there.
    std::system("useradd --system --no-create-home --shell /usr/sbin/nologin yarvo-test >/dev/null 2>&1");
  }
  struct passwd* pw = getpwnam(name);
  if (!pw) {
    *why = "no user yarvo-test and useradd could not make one";
    return std::nullopt;
  }
  return TestUser{pw->pw_uid, pw->pw_gid};
}

// The pipe carries only the string that body returns. Whatever else body changes in memory, failed
// EXPECTs included, stays in the child, so it must report problems through its result.
std::string in_child(const ChildSetting& setting, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  // Flushed before the fork, or the child would inherit pending output and could print it a second
  // time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(60);  // a child that hangs fails its row instead of the whole run
    std::string problems;
    if (setting.user) {
      gid_t gid = setting.user->gid;
      // The groups must change first: once setuid has given up root, the process may no longer
      // change them. setgroups also drops the supplementary groups inherited from root.
      if (setgroups(1, &gid) != 0 || setgid(gid) != 0 || setuid(setting.user->uid) != 0) problems = "cannot become the test user";
    }
    if (setting.size_limit) {
      // Lowering the hard limit too keeps an unprivileged body from raising it again. A write past
      // the limit raises SIGXFSZ, which ends the child unless body ignores it; then the write
      // fails with EFBIG.
      rlimit lim = {setting.size_limit, setting.size_limit};
      if (setrlimit(RLIMIT_FSIZE, &lim) != 0) problems = "cannot set the size limit";
    }
    if (problems.empty()) problems = body();
    size_t done = 0;
    // A pipe may take fewer bytes than offered, so the rest is offered again.
    while (done < problems.size()) {
      ssize_t n = write(fds[1], problems.data() + done, problems.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // _exit skips the exit handlers and static destructors that the child copied from the test
    // program.
    _exit(0);
  }
  // While the parent held this end open, read would never see the end of the data. The pipe is
  // drained before waitpid because a child with more to say than the pipe holds would otherwise
  // block, with both sides waiting.
  close(fds[1]);
  std::string said;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child stopped by the alarm, for instance, adds "the child ended by signal 14".
  if (!WIFEXITED(status)) said += "the child ended by signal " + std::to_string(WTERMSIG(status));
  return said;
}

SmallFs::SmallFs(const std::string& d, long size_kib) : dir(d) {
  if (geteuid() != 0) return;
  std::string options = "size=" + std::to_string(size_kib) + "k,mode=0755";
  mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFs::~SmallFs() {
  // MNT_DETACH takes the mount off the directory even if a file on it is still open.
  if (mounted) umount2(dir.c_str(), MNT_DETACH);
}

void SmallFs::fill(long leave_bytes) {
  struct statvfs vs;
  if (statvfs(dir.c_str(), &vs) != 0) return;
  long free_bytes = static_cast<long>(vs.f_bavail * vs.f_frsize);
  // With 40960 bytes free and 8192 to leave, 32768 are written, in 8 blocks. A failed write ends
  // the filling early.
  long want = free_bytes - leave_bytes;
  if (want <= 0) return;
  int fd = open((dir + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::string block(4096, 'f');
  while (want > 0) {
    ssize_t n = write(fd, block.data(), static_cast<size_t>(want < 4096 ? want : 4096));
    if (n <= 0) break;
    want -= n;
  }
  close(fd);
}

void expect_out_of_room_cases(const char* replace_label, const std::function<std::string()>& root,
                              long fs_kib, long leave_bytes,
                              const std::function<void(bool full, bool replace)>& arrange,
                              const std::function<void(bool full, bool replace)>& check) {
  std::vector<std::string> skipped;
  for (bool full : {true, false}) {
    for (bool replace : {false, true}) {
      SCOPED_TRACE(std::string(full ? "full disk" : "size limit") + ", " + (replace ? replace_label : "new"));
      const std::string dir = root();
      // Lives for one pass of the loop, so the tmpfs is unmounted before root() prepares the next
      // case, also after continue.
      std::optional<SmallFs> small;
      if (full) {
        small.emplace(dir, fs_kib);
        if (!small->mounted) {
          skipped.push_back("full disk (needs root to mount a small tmpfs)");
          continue;
        }
      }
      arrange(full, replace);
      // Filled only after arrange, which needs room for the old target.
      if (small) small->fill(leave_bytes);
      check(full, replace);
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped[0];
}

namespace {

std::string target_path(const Arranged& a) { return a.dir + "/" + a.target; }

// Makes the target the test user's with mode, in the user's directory unless dir_mode is given.
void user_owned(const Arranged& a, mode_t mode, mode_t dir_mode = 0) {
  arrange_plain(a);
  chown(target_path(a).c_str(), a.user.uid, a.user.gid);
  chmod(target_path(a).c_str(), mode);
  // With dir_mode the directory keeps its owner, so at 0555 the user can write the file but not
  // create or rename anything beside it.
  if (dir_mode) chmod(a.dir.c_str(), dir_mode);
  else chown(a.dir.c_str(), a.user.uid, a.user.gid);
}

}  // namespace

void arrange_plain(const Arranged& a) { write_file(target_path(a), a.old_bytes); }
void arrange_hard_linked(const Arranged& a) {
  arrange_plain(a);
  // The target needs a dot in its name, as substr throws when rfind finds none. "OLD.VEK" gives
  // "OTHER.VEK".
  const std::string other = "OTHER" + a.target.substr(a.target.rfind('.'));
  link(target_path(a).c_str(), (a.dir + "/" + other).c_str());
}
void arrange_user_file_read_only_dir(const Arranged& a) { user_owned(a, 0640, 0555); }
void arrange_root_file_group_writable(const Arranged& a) {
  arrange_plain(a);
  chown(target_path(a).c_str(), 0, a.user.gid);
  chmod(target_path(a).c_str(), 0664);
  chown(a.dir.c_str(), a.user.uid, a.user.gid);  // the directory would take a new file
}
void arrange_user_file_read_only(const Arranged& a) { user_owned(a, 0444); }
void arrange_user_file_write_only(const Arranged& a) { user_owned(a, 0200); }
void arrange_user_file_own_dir(const Arranged& a) { user_owned(a, 0604); }
void arrange_symbolic_link(const Arranged& a) {
  std::string lower = a.target;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  mkdir((a.dir + "/real").c_str(), 0755);
  write_file(a.dir + "/real/" + lower, a.old_bytes);
  // The link text is relative and resolves from the link's own directory: OLD.VEK points to
  // real/old.vek.
  symlink(("real/" + lower).c_str(), target_path(a).c_str());
}
void arrange_fifo(const Arranged& a) { mkfifo(target_path(a).c_str(), 0644); }
void arrange_with_acl(const Arranged& a) {
  arrange_plain(a);
  give_acl_and_attribute(target_path(a));
}

void expect_fault_rows(std::span<const FaultRow> rows, const FaultTable& table) {
  std::string no_user_why;
  std::optional<TestUser> user = test_user(&no_user_why);
  std::vector<std::string> skipped;
  for (std::size_t i = 0; i < rows.size(); i++) {
    const FaultRow& f = rows[i];
    SCOPED_TRACE(f.name);
    if (f.who == OTHER_USER && !user) {
      skipped.push_back(std::string(f.name) + " (" + no_user_why + ")");
      continue;
    }
    const std::string dir = table.fresh_dir();
    const std::string target = dir + "/" + table.target;
    std::optional<SmallFs> small;
    if (f.small_fs_kib) {
      small.emplace(dir, f.small_fs_kib);
      if (!small->mounted) {
        skipped.push_back(std::string(f.name) + " (needs root to mount a small tmpfs)");
        continue;
      }
    }
    f.arrange({dir, user.value_or(TestUser{0, 0}), table.target, table.old_bytes});
    if (small) small->fill(0);
    // Recorded after the filling, so FILLER is in both directory lists and does not count as left
    // behind.
    const FileFacts before = file_facts(target);
    const std::vector<std::string> entries = directory_entries(dir);

    ChildSetting setting;
    if (f.who == OTHER_USER) setting.user = user;
    setting.size_limit = f.size_limit;
    EXPECT_EQ(in_child(setting, [&] { return table.write(i, dir); }), table.said(i));

    const FileFacts after = file_facts(target);
    EXPECT_EQ(facts_differ(before, after, f.same_file), "");
    EXPECT_TRUE(after.bytes == (f.replaced ? table.new_bytes : before.bytes))
        << table.target << " holds " << after.bytes.size() << " bytes";
    // A second hard link shows the new bytes only if the target was written in place; a new file
    // renamed over it would leave the old bytes here.
    if (*f.other_name) {
      EXPECT_TRUE(read_file(dir + "/" + f.other_name) == after.bytes) << f.other_name << " is another file now";
    }
    EXPECT_EQ(directory_entries(dir), entries) << "a file left behind or lost";
    // An arranger may have left the directory at 0555, where a user other than root cannot delete
    // entries.
    chmod(dir.c_str(), 0755);
  }
  if (!skipped.empty()) {
    std::string list;
    for (const std::string& s : skipped) list += "\n  " + s;
    GTEST_SKIP() << "rows not run:" << list;
  }
}

void expect_signals_leave_a_whole_file(const SignalRuns& s) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (int run = 0; run < s.runs; run++) {
      SCOPED_TRACE(std::string(strsignal(sig)) + ", run " + std::to_string(run));
      const std::string dir = s.arrange();
      const std::string target = dir + "/" + s.target;
      const FileFacts before = file_facts(target);
      Started started = s.start(dir);
      s.wait(dir, run);
      kill(started.pid, sig);
      RunResult r = finish_program(started);
      if (s.status_tells_the_signal) {
        // SIGTERM is 15, so a writer that reports it ends with 143.
        EXPECT_EQ(r.status, 128 + sig) << "-1: ended by a signal; " << r.err;
      }
      const FileFacts after = file_facts(target);
      // The inode may differ, since a writer may put a new file in the old one's place.
      EXPECT_EQ(facts_differ(before, after, false), "");
      EXPECT_TRUE(after.bytes == s.old_bytes || after.bytes == s.new_bytes) << after.bytes.size() << " bytes";
      EXPECT_EQ(directory_entries(dir), s.entries);
    }
  }
}
