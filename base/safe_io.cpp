/*
 * Moves bytes at explicit offsets, leaving the descriptor's file position alone, and defines the
 * one hook object that the in-place and temporary-file code also consult.
 */
#include "base/safe_io.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "base/safe_write.h"
#include "base/safe_write_seam.h"

SafeWriteSeam safe_write_seam;

bool safe_write_all(int fd, const void* bytes, size_t size, off_t at, int* error) {
  const char* p = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, p + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing must end the loop, or it would repeat forever.
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool safe_read_all(int fd, std::string* bytes, off_t size) {
  bytes->assign(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes->size()) {
    ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended early; *bytes keeps its full size with a zero tail, so callers
    // must not use it.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void safe_split_path(const std::string& path, std::string* dir, std::string* name) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) {
    *dir = ".";
    *name = path;
    return;
  }
  dir->assign(path, 0, slash == 0 ? 1 : slash);
  // A path ending in a slash gives an empty name, which open_new refuses.
  name->assign(path, slash + 1, std::string::npos);
}

std::string safe_fd_path(int fd) {
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  std::string path(PATH_MAX, '\0');
  ssize_t n = readlink(proc, path.data(), path.size());
  // A result that fills the buffer may be cut short, and pipes or sockets give no leading slash.
  if (n <= 0 || static_cast<size_t>(n) >= path.size() || path[0] != '/') return "";
  path.resize(static_cast<size_t>(n));
  return path;
}

int safe_step(const char* step) {
  if (!safe_write_seam.step) return 0;
  // Cleared first, so a hook that leaves errno alone means go on.
  errno = 0;
  safe_write_seam.step(step);
  return errno;
}
