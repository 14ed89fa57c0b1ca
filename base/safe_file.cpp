// One file written safely (base/safe_write.h): open finds the file as the kernel reaches it and
// its directory, and prepares the temporary; put adds the bytes; finish puts them in the file's
// place; close releases everything without writing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "base/safe_attrs.h"
#include "base/safe_guard.h"
#include "base/safe_in_place.h"
#include "base/safe_io.h"
#include "base/safe_temp.h"
#include "base/safe_write.h"

namespace {

struct SafeFile {
  std::string name;        // the file's name in its directory
  int dir_fd = -1;         // its directory (the one of a symbolic link's target), -1: unknown
  bool replace = false;    // an existing file may be replaced
  bool exists = false;     // a file was there at open
  struct stat old = {};    // what it was then
  int fd = -1;             // the old file, open for writing in place
  int temp_fd = -1;        // the temporary file (rename route), else -1: in place
  std::string temp_name;   // its name, empty while it has none
  std::string collected;   // the new contents, collected for writing in place
  bool failed = false;     // a put failed: finishing fails
  int error = 0;           // the errno of the last failure
  SafeGuard guard;
};

void safe_file_close(SafeFile* f);

SafeResult open_fail(SafeFile* f, SafeResult r, int error) {
  safe_file_close(f);
  f->error = error;
  return r;
}

bool dir_takes_new_files(int dir_fd) { return faccessat(dir_fd, ".", W_OK | X_OK, AT_EACCESS) == 0; }

// The directory of the open old file as the kernel reached it (through any links), when its
// entry there is that very file still; else dir_fd stays -1 and the file is written in place.
void find_directory(SafeFile* f, const std::string& path, bool linked) {
  std::string real = linked ? safe_fd_path(f->fd) : path, dir;
  if (real.empty()) return;
  safe_split_path(real, &dir, &f->name);
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st;
  if (dir_fd >= 0 && fstatat(dir_fd, f->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      st.st_dev == f->old.st_dev && st.st_ino == f->old.st_ino) {
    f->dir_fd = dir_fd;
  } else if (dir_fd >= 0) {
    close(dir_fd);
  }
}

SafeResult open_existing(SafeFile* f, const char* path, bool linked) {
  struct stat st;
  if (stat(path, &st) != 0) return open_fail(f, SAFE_CANNOT_OPEN, errno);
  if (!S_ISREG(st.st_mode)) return open_fail(f, SAFE_NOT_REGULAR, EINVAL);
  // Opened as the kernel follows the path, so that its protections of links hold; opening it
  // now also tells whether it may be written at all: a read-only file stays so.
  const int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = open(path, O_RDWR | flags);
  if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | flags);
  if (fd < 0) return open_fail(f, SAFE_CANNOT_OPEN, errno);
  f->fd = fd;
  if (fstat(fd, &f->old) != 0 || !S_ISREG(f->old.st_mode)) return open_fail(f, SAFE_NOT_REGULAR, EINVAL);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f->exists = true;
  find_directory(f, path, linked);
  return SAFE_DONE;
}

SafeResult open_new(SafeFile* f, const char* path) {
  std::string dir;
  safe_split_path(path, &dir, &f->name);
  if (f->name.empty()) return open_fail(f, SAFE_NOT_REGULAR, EISDIR);
  f->dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (f->dir_fd < 0) return open_fail(f, SAFE_CANNOT_OPEN, errno);
  if (!dir_takes_new_files(f->dir_fd)) return open_fail(f, SAFE_CANNOT_OPEN, errno);
  return SAFE_DONE;
}

void temp_discard(SafeFile* f) {
  if (f->temp_fd >= 0) close(f->temp_fd);
  f->temp_fd = -1;
  if (!f->temp_name.empty()) unlinkat(f->dir_fd, f->temp_name.c_str(), 0);
  f->temp_name.clear();
}

// The temporary for the rename route: unnamed where the file system allows it, else named. An
// existing file's temporary must carry all it is (safe_carry), or there is none.
bool temp_open(SafeFile* f) {
  int fd = safe_temp_create(f->dir_fd, true, &f->temp_name);
  if (fd < 0) fd = safe_temp_create(f->dir_fd, false, &f->temp_name);
  if (fd < 0) {
    f->error = errno;
    return false;
  }
  f->temp_fd = fd;
  if (f->exists && !safe_carry(f->fd, f->old, fd)) {
    temp_discard(f);
    return false;
  }
  return true;
}

// An unnamed temporary that cannot be named (no /proc, say): its contents go to a named one.
bool temp_rename_able(SafeFile* f) {
  std::string bytes;
  struct stat st;
  if (fstat(f->temp_fd, &st) != 0 || !safe_read_all(f->temp_fd, &bytes, st.st_size)) return false;
  std::string name;
  int fd = safe_temp_create(f->dir_fd, false, &name);
  if (fd < 0) return false;
  close(f->temp_fd);
  f->temp_fd = fd;
  f->temp_name = name;
  return (!f->exists || safe_carry(f->fd, f->old, fd)) && safe_write_all(fd, bytes.data(), bytes.size(), 0, &f->error) &&
         fsync(fd) == 0;
}

// A named temporary takes a name that must stay free: a link refuses to replace anything; without
// links (some file systems) a rename of a name seen absent just now.
bool temp_commit_new(SafeFile* f) {
  const char* temp = f->temp_name.c_str();
  int r = linkat(f->dir_fd, temp, f->dir_fd, f->name.c_str(), 0);
  if (r != 0 && errno != EEXIST && faccessat(f->dir_fd, f->name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0 &&
      errno == ENOENT)
    r = renameat(f->dir_fd, temp, f->dir_fd, f->name.c_str());
  else if (r == 0)
    unlinkat(f->dir_fd, temp, 0);
  if (r != 0) {
    f->error = errno;
    return false;
  }
  f->temp_name.clear();
  return true;
}

// Gives a finished temporary the file's name. false with f->error; *in_place: the old file may
// still be rewritten in place.
bool temp_commit(SafeFile* f, bool* in_place) {
  *in_place = false;
  if (fsync(f->temp_fd) != 0 || (f->error = safe_step("rename: temporary written")) != 0) {
    if (f->error == 0) f->error = errno;
    return false;
  }
  if (f->temp_name.empty()) {
    // A new file gets its name in one step, and never over a file that appeared meanwhile.
    if (!f->exists && safe_temp_link(f->temp_fd, f->dir_fd, f->name)) return true;
    if (!f->exists && errno == EEXIST && !f->replace) {
      f->error = EEXIST;
      return false;
    }
    if (!safe_temp_name(f->temp_fd, f->dir_fd, &f->temp_name) && !temp_rename_able(f)) {
      f->error = errno;
      *in_place = f->exists;
      return false;
    }
  }
  if ((f->error = safe_step("rename: temporary named")) != 0) return false;
  if (!f->replace) return temp_commit_new(f);
  if (renameat(f->dir_fd, f->temp_name.c_str(), f->dir_fd, f->name.c_str()) != 0) {
    f->error = errno;
    *in_place = f->exists;
    return false;
  }
  f->temp_name.clear();
  return true;
}

// Replacing by rename keeps the file only when it has no other link and the directory takes a
// new entry.
bool may_rename(const SafeFile* f) {
  if (f->dir_fd < 0) return false;
  if (!f->exists) return true;
  return f->old.st_nlink == 1 && dir_takes_new_files(f->dir_fd);
}

// Anything but SAFE_DONE leaves nothing open, with f->error.
SafeResult safe_file_open(SafeFile* f, const char* path, bool replace) {
  safe_file_close(f);
  f->replace = replace;
  f->exists = false;
  f->failed = false;
  f->error = 0;
  struct stat st;
  SafeResult r;
  if (lstat(path, &st) == 0) {
    if (!replace) return open_fail(f, SAFE_EXISTS, EEXIST);
    r = open_existing(f, path, S_ISLNK(st.st_mode));
  } else if (errno == ENOENT) {
    r = open_new(f, path);
  } else {
    return open_fail(f, SAFE_CANNOT_OPEN, errno);
  }
  if (r != SAFE_DONE) return r;

  safe_guard_begin(&f->guard);
  if (f->dir_fd >= 0 && dir_takes_new_files(f->dir_fd)) safe_temp_remove_stale(f->dir_fd);
  if (may_rename(f) && !temp_open(f) && !f->exists) return open_fail(f, SAFE_CANNOT_OPEN, f->error);
  return SAFE_DONE;
}

bool safe_file_put(SafeFile* f, std::string_view bytes) {
  if (f->failed) return false;
  if (f->temp_fd < 0) {
    f->collected.append(bytes);
    return true;
  }
  off_t at = lseek(f->temp_fd, 0, SEEK_END);
  if (at < 0 || !safe_write_all(f->temp_fd, bytes.data(), bytes.size(), at, &f->error)) {
    if (at < 0) f->error = errno;
    f->failed = true;
  }
  return !f->failed;
}

SafeResult safe_file_finish(SafeFile* f) {
  bool done = false;
  if (!f->failed) {
    bool try_in_place = f->temp_fd < 0;
    if (!try_in_place) {
      done = temp_commit(f, &try_in_place);
      if (!done && try_in_place) {
        // The rename did not go through: the contents come back from the temporary.
        struct stat st;
        try_in_place = fstat(f->temp_fd, &st) == 0 && safe_read_all(f->temp_fd, &f->collected, st.st_size);
      }
    }
    if (done) fsync(f->dir_fd);
    else if (try_in_place && f->fd >= 0) done = safe_in_place(f->fd, f->collected, &f->error);
  }
  SafeResult result = done ? SAFE_DONE : !f->replace && f->error == EEXIST ? SAFE_EXISTS : SAFE_WRITE_FAILED;
  int error = f->error;
  safe_file_close(f);
  f->error = error;
  return result;
}

void safe_file_close(SafeFile* f) {
  temp_discard(f);
  if (f->fd >= 0) close(f->fd);
  f->fd = -1;
  if (f->dir_fd >= 0) close(f->dir_fd);
  f->dir_fd = -1;
  f->collected.clear();
  safe_guard_end(&f->guard);
}

}  // namespace

SafeResult safe_write_file(const char* path, std::string_view bytes, bool replace) {
  SafeFile f;
  SafeResult r = safe_file_open(&f, path, replace);
  if (r == SAFE_DONE && !safe_file_put(&f, bytes)) r = SAFE_WRITE_FAILED;
  if (r == SAFE_DONE) r = safe_file_finish(&f);
  safe_file_close(&f);
  errno = f.error;
  return r;
}
