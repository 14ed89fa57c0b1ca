#include "base/safe_in_place.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/safe_io.h"
#include "base/safe_write.h"
#include "base/safe_write_seam.h"

namespace {

constexpr char END_MARK = 0x1A;                         // Ctrl+Z: a DOS text ends there
constexpr off_t KEEP_OLD_MAX = 64L * 1024 * 1024;       // larger old files are not kept for undoing

// Room for size bytes: fallocate, or where the file system has none, zeros written past the end.
bool reserve(int fd, off_t old_size, off_t size, int* error) {
  const int reserved = safe_write_seam.reserve ? safe_write_seam.reserve(fd, size) : fallocate(fd, 0, 0, size);
  if (reserved == 0) return true;
  if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
    *error = errno;
    return false;
  }
  if (size <= old_size) return true;
  std::string zeros(static_cast<size_t>(size - old_size), '\0');
  if (!safe_write_all(fd, zeros.data(), zeros.size(), old_size, error)) return false;
  return true;
}

// A step that failed with *error (or with what the test hook says at the step's name).
bool step_failed(bool ok, const char* step, int* error) {
  if (!ok) {
    if (*error == 0) *error = errno ? errno : EIO;
    return true;
  }
  int hooked = safe_step(step);
  if (hooked) *error = hooked;
  return hooked != 0;
}

}  // namespace

bool safe_in_place(int fd, std::string_view bytes, int* error) {
  *error = 0;
  struct stat now;
  if (fstat(fd, &now) != 0) {
    *error = errno;
    return false;
  }
  const off_t old_size = now.st_size;
  const off_t new_size = static_cast<off_t>(bytes.size());
  std::string old_bytes;
  const bool have_old = old_size <= KEEP_OLD_MAX && safe_read_all(fd, &old_bytes, old_size);

  // Growing is what can run out of room or hit the size limit: before any old byte changes, the
  // old contents end at a mark (so that the reserved zeros are not read) and the room is taken.
  if (new_size + 1 > old_size) {
    const bool ok = safe_write_all(fd, &END_MARK, 1, old_size, error) && fsync(fd) == 0;
    if (step_failed(ok, "in place: old contents marked", error) ||
        step_failed(reserve(fd, old_size, new_size + 1, error), "in place: room reserved", error)) {
      if (ftruncate(fd, old_size) == 0) fsync(fd);
      return false;
    }
  }
  std::string marked(bytes);
  marked += END_MARK;
  bool ok = safe_write_all(fd, marked.data(), marked.size(), 0, error);
  if (!step_failed(ok, "in place: new bytes written", error)) {
    ok = fsync(fd) == 0 && ftruncate(fd, new_size) == 0;
    if (!step_failed(ok, "in place: cut to length", error) && fsync(fd) == 0) return true;
    if (*error == 0) *error = errno;
  }
  // Half written: the old bytes go back (the room is reserved, so this normally succeeds).
  int ignored;
  if (have_old) safe_write_all(fd, old_bytes.data(), old_bytes.size(), 0, &ignored);
  if (ftruncate(fd, old_size) == 0) fsync(fd);
  return false;
}
