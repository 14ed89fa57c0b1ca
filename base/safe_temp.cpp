/*
 * Makes, names and clears away temporaries through directory descriptors. Names come from one
 * generator that puts the process id in them, and the creating calls try another name as long as
 * the kernel reports the last one taken. The cleanup reads the id back out of the name, so the
 * generator and the parser must agree on the format.
 */
#include "base/safe_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "base/safe_write.h"

bool safe_unnamed_temporaries = true;

namespace {

constexpr char TEMP_PREFIX[] = ".yarvo-";

// The process id in a temporary's name, 0 when it is none of ours.
pid_t temp_writer(const char* name) {
  const size_t prefix = sizeof TEMP_PREFIX - 1;
  if (std::strncmp(name, TEMP_PREFIX, prefix) != 0) return 0;
  char* end = nullptr;
  long pid = std::strtol(name + prefix, &end, 10);
  // Needs digits, a dash and exactly six more characters: ".yarvo-812-k3x9qa" gives 812, while
  // ".yarvo-812-k3x" gives 0 and is left alone.
  if (end == name + prefix || *end != '-' || pid <= 0 || std::strlen(end + 1) != 6) return 0;
  return static_cast<pid_t>(pid);
}

// Calls each(name, inode) for every entry of the directory but "." and "..".
template <typename Each>
void for_each_entry(int dir_fd, Each each) {
  // Opened anew because closedir closes the descriptor it was given; dir_fd stays open for the
  // caller.
  int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return;
  }
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) each(e->d_name, e->d_ino);
  closedir(d);
}

}  // namespace

std::string safe_temp_fresh_name() {
  static unsigned counter = 0;
  unsigned long v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The counter keeps names apart when two calls read the same clock value.
    v = static_cast<unsigned long>(now.tv_nsec) ^ (++counter * 2654435761u);
  }
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = TEMP_PREFIX + std::to_string(getpid()) + "-";
  for (int i = 0; i < 6; i++) {
    // Six base-36 digits, lowest first: v = 37 gives "bbaaaa".
    name += letters[v % 36];
    v /= 36;
  }
  return name;
}

int safe_temp_create(int dir_fd, bool unnamed, std::string* named) {
  named->clear();
  if (unnamed) {
    if (!safe_unnamed_temporaries) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return openat(dir_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  }
  for (int tries = 0; tries < 100; tries++) {
    std::string name = safe_temp_fresh_name();
    int fd = openat(dir_fd, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      *named = name;
      return fd;
    }
    // Only a taken name is worth another try; after 100 of them errno is still EEXIST.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool safe_temp_link(int fd, int dir_fd, const std::string& to) {
  if (linkat(fd, "", dir_fd, to.c_str(), AT_EMPTY_PATH) == 0) return true;
  // The name is taken, so the second way would fail too, and callers need this errno to pick
  // another name. Other failures go on to /proc, since linking by an empty path can need a
  // privilege that the /proc link does not.
  if (errno == EEXIST) return false;
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, proc, dir_fd, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool safe_temp_name(int fd, int dir_fd, std::string* named) {
  for (int tries = 0; tries < 100; tries++) {
    std::string name = safe_temp_fresh_name();
    if (safe_temp_link(fd, dir_fd, name)) {
      *named = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

int safe_temp_dir(int dir_fd, std::string* named) {
  for (int tries = 0; tries < 100; tries++) {
    std::string name = safe_temp_fresh_name();
    if (mkdirat(dir_fd, name.c_str(), 0700) == 0) {
      int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        // unlinkat may change errno, and the caller is to see why the open failed.
        int e = errno;
        unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
        errno = e;
        return -1;
      }
      *named = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool safe_temp_remove_dir(int dir_fd, const std::string& name) {
  int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // In the order of their inodes, which spares the disk much seeking in a large directory.
  std::vector<std::pair<ino_t, std::string>> entries;
  // All names are gathered before the first unlink, so the directory does not change while it is
  // read.
  for_each_entry(fd, [&](const char* entry, ino_t ino) { entries.emplace_back(ino, entry); });
  std::sort(entries.begin(), entries.end());
  for (const auto& [ino, entry] : entries) {
    struct stat st;
    // A subdirectory is skipped, which makes the final removal fail and the result false.
    if (fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) unlinkat(fd, entry.c_str(), 0);
  }
  close(fd);
  return unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) == 0;
}

void safe_temp_remove_stale(int dir_fd) {
  const pid_t self = getpid();
  const uid_t user = geteuid();
  for_each_entry(dir_fd, [&](const char* name, ino_t) {
    pid_t writer = temp_writer(name);
    // Signal 0 only asks whether the process exists. EPERM means it runs under another user, so
    // ESRCH alone counts as gone; a reused id merely keeps the temporary for longer.
    if (writer == 0 || writer == self || kill(writer, 0) == 0 || errno != ESRCH) return;
    struct stat st;
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != user) return;
    if (S_ISREG(st.st_mode)) unlinkat(dir_fd, name, 0);
    else if (S_ISDIR(st.st_mode)) safe_temp_remove_dir(dir_fd, name);
  });
}
