#include "base/safe_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "base/safe_write.h"
#include "base/safe_write_seam.h"

namespace {

// A temporary's name: the marker, its writer's process id in ten digits, a dash and eight of
// TEMP_LETTERS, the last a check of the others; 30 characters in all. A name of any other form
// is none of ours.
constexpr char TEMP_MARKER[] = ".yarvo-tmp-";
constexpr size_t TEMP_MARKER_SIZE = sizeof TEMP_MARKER - 1, TEMP_PID_DIGITS = 10, TEMP_TAIL = 8;
constexpr size_t TEMP_NAME_SIZE = TEMP_MARKER_SIZE + TEMP_PID_DIGITS + 1 + TEMP_TAIL;
constexpr char TEMP_LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr long TEMP_STALE_SECONDS = 60 * 60;

char temp_check(const char* from, const char* to) {
  unsigned long h = 0;
  for (const char* c = from; c < to; c++) h = h * 31 + static_cast<unsigned char>(*c);
  return TEMP_LETTERS[h % 36];
}

// The process id in a temporary's name, 0 when the name is not exactly of the form we make.
pid_t temp_writer(const char* name) {
  if (std::strlen(name) != TEMP_NAME_SIZE || std::strncmp(name, TEMP_MARKER, TEMP_MARKER_SIZE) != 0) return 0;
  const char* digits = name + TEMP_MARKER_SIZE;
  const char* tail = digits + TEMP_PID_DIGITS + 1;
  long pid = 0;
  for (const char* c = digits; c < tail - 1; c++) {
    if (*c < '0' || *c > '9') return 0;
    pid = pid * 10 + (*c - '0');
  }
  if (tail[-1] != '-' || pid <= 0 || pid > INT_MAX) return 0;
  for (const char* c = tail; c < tail + TEMP_TAIL; c++)
    if (!std::strchr(TEMP_LETTERS, *c) || *c == 0) return 0;
  if (temp_check(digits, tail + TEMP_TAIL - 1) != tail[TEMP_TAIL - 1]) return 0;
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

// Left alone for an hour at least (a time in the future is not).
bool temp_old(const struct stat& st, time_t now) { return st.st_mtime <= now - TEMP_STALE_SECONDS; }

bool temp_ours(const struct stat& st, uid_t user, time_t now) { return st.st_uid == user && temp_old(st, now); }

// What a directory write leaves: pattern files and the facts file, nothing else.
bool temp_dir_entry(const char* name) {
  const size_t n = std::strlen(name);
  return strcasecmp(name, "FONT.TXT") == 0 || (n > 4 && strcasecmp(name + n - 4, ".VEK") == 0);
}

// A leftover directory: ours, old, holding only old ordinary files of ours named as a directory
// write names them. Its files then go, and the directory; anything else keeps all of it.
void temp_remove_leftover_dir(int dir_fd, const char* name, const struct stat& seen, uid_t user, time_t now) {
  int fd = openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  bool ours = fstat(fd, &st) == 0 && st.st_dev == seen.st_dev && st.st_ino == seen.st_ino && temp_ours(st, user, now);
  std::vector<std::string> files;
  if (ours)
    for_each_entry(fd, [&](const char* entry, ino_t) {
      struct stat e;
      if (!ours) return;
      ours = temp_dir_entry(entry) && fstatat(fd, entry, &e, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(e.st_mode) &&
             temp_ours(e, user, now);
      files.emplace_back(entry);
    });
  if (ours) {
    for (const std::string& file : files) unlinkat(fd, file.c_str(), 0);
    unlinkat(dir_fd, name, AT_REMOVEDIR);
  }
  close(fd);
}

}  // namespace

std::string safe_temp_fresh_name() {
  static unsigned counter = 0;
  unsigned long v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    v = static_cast<unsigned long>(now.tv_nsec) ^ (++counter * 2654435761u);
  }
  char digits[TEMP_PID_DIGITS + 1];
  std::snprintf(digits, sizeof digits, "%010d", static_cast<int>(getpid()));
  std::string name = std::string(TEMP_MARKER) + digits + "-";
  for (size_t i = 0; i + 1 < TEMP_TAIL; i++) {
    name += TEMP_LETTERS[v % 36];
    v /= 36;
  }
  name += temp_check(name.data() + TEMP_MARKER_SIZE, name.data() + name.size());
  return name;
}

int safe_temp_create(int dir_fd, bool unnamed, std::string* named) {
  named->clear();
  if (unnamed) {
    if (!safe_write_seam.unnamed_temporaries) {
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

bool safe_temp_remove_replaced(int dir_fd, const std::string& name, const struct stat& seen,
                               const std::vector<std::string>& files) {
  const int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat now;
  if (fd < 0) return false;
  if (fstat(fd, &now) != 0 || now.st_dev != seen.st_dev || now.st_ino != seen.st_ino) {
    close(fd);
    return false;
  }
  for (const std::string& file : files) {
    struct stat st;
    if (fstatat(fd, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) unlinkat(fd, file.c_str(), 0);
  }
  close(fd);
  unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
  return true;
}

void safe_temp_remove_stale(int dir_fd) {
  const pid_t self = getpid();
  const uid_t user = geteuid();
  const time_t now = time(nullptr);
  for_each_entry(dir_fd, [&](const char* name, ino_t) {
    // A live process of that number may be the writer still; in another PID namespace the
    // number says nothing, and the age decides.
    pid_t writer = temp_writer(name);
    if (writer == 0 || writer == self || kill(writer, 0) == 0 || errno != ESRCH) return;
    struct stat st;
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !temp_ours(st, user, now)) return;
    if (S_ISREG(st.st_mode)) unlinkat(dir_fd, name, 0);
    else if (S_ISDIR(st.st_mode)) temp_remove_leftover_dir(dir_fd, name, st, user, now);
  });
}
