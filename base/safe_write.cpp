#include "base/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

bool safe_unnamed_temporaries = true;
int (*safe_reserve_hook)(int fd, off_t size) = nullptr;

namespace {

constexpr off_t SAFE_KEEP_OLD_MAX = 64L * 1024 * 1024;  // larger old files are not kept for undoing a failed rewrite

void safe_split(SafeTarget* t) {
  std::string::size_type slash = t->path.rfind('/');
  t->dir = slash == std::string::npos ? "." : t->path.substr(0, slash + 1);
}

bool write_all(int fd, const void* bytes, size_t size, off_t at, int* error) {
  const char* p = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, p + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool read_all(int fd, std::string* bytes, off_t size) {
  bytes->assign(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < bytes->size()) {
    ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void sync_dir(const std::string& dir) {
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  fsync(dfd);
  close(dfd);
}

// A name in dir that is most likely free: ".yarvo-" and six random letters (creating or linking
// it tells for sure).
std::string fresh_name(const std::string& dir) {
  static unsigned counter = 0;
  unsigned long v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    v = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 20) ^ (++counter * 2654435761u);
  }
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = dir == "." ? "" : dir;
  name += ".yarvo-";
  for (int i = 0; i < 6; i++) {
    name += letters[v % 36];
    v /= 36;
  }
  return name;
}

// The temporary file: unnamed where the file system allows it, else named (in *named).
int temp_create(const std::string& dir, bool unnamed, std::string* named) {
  named->clear();
  if (unnamed) {
    if (!safe_unnamed_temporaries) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  }
  for (int tries = 0; tries < 100; tries++) {
    std::string name = fresh_name(dir);
    int fd = open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      *named = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the unnamed temporary the name to (which must not exist). false with errno.
bool temp_link(int fd, const std::string& to) {
  if (linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, proc, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The temporary under a fresh name of its own, to be renamed over the old file.
bool temp_name(int fd, const std::string& dir, std::string* named) {
  for (int tries = 0; tries < 100; tries++) {
    std::string name = fresh_name(dir);
    if (temp_link(fd, name)) {
      *named = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The temporary file carries the old file's owner, group and mode.
bool temp_carries(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    struct stat now;
    if (fstat(fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid) return false;
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) return false;
  struct stat now;
  return fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}

void temp_discard(SafeTarget* t) {
  if (t->temp_fd >= 0) close(t->temp_fd);
  t->temp_fd = -1;
  if (!t->temp_name.empty()) unlink(t->temp_name.c_str());
  t->temp_name.clear();
}

// The temporary file for the rename route: unnamed where the file system allows it, else named.
// An existing file's temporary must carry its owner, group and mode, or there is none.
bool temp_open(SafeTarget* t) {
  int fd = temp_create(t->dir, true, &t->temp_name);
  if (fd < 0) fd = temp_create(t->dir, false, &t->temp_name);
  if (fd < 0) {
    t->error = errno;
    return false;
  }
  t->temp_fd = fd;
  if (t->exists && !temp_carries(fd, t->old)) {
    temp_discard(t);
    return false;
  }
  return true;
}

// An unnamed temporary that cannot be named (no /proc, say): its contents go to a named one.
bool temp_rename_able(SafeTarget* t) {
  std::string bytes;
  struct stat st;
  if (fstat(t->temp_fd, &st) != 0 || !read_all(t->temp_fd, &bytes, st.st_size)) return false;
  std::string name;
  int fd = temp_create(t->dir, false, &name);
  if (fd < 0) return false;
  close(t->temp_fd);
  t->temp_fd = fd;
  t->temp_name = name;
  if ((t->exists && !temp_carries(fd, t->old)) || !write_all(fd, bytes.data(), bytes.size(), 0, &t->error) ||
      fsync(fd) != 0)
    return false;
  return true;
}

// Gives a finished temporary the target's name. false with t->error; *in_place: the old file
// may still be rewritten in place.
bool temp_commit(SafeTarget* t, bool* in_place) {
  *in_place = false;
  if (fsync(t->temp_fd) != 0) {
    t->error = errno;
    return false;
  }
  if (t->temp_name.empty()) {
    // A new file gets its name in one step, and never over a file that appeared meanwhile.
    if (!t->exists && temp_link(t->temp_fd, t->path)) {
      sync_dir(t->dir);
      return true;
    }
    if (!t->exists && errno == EEXIST && !t->replace) {
      t->error = EEXIST;
      return false;
    }
    if (!temp_name(t->temp_fd, t->dir, &t->temp_name) && !temp_rename_able(t)) {
      t->error = errno;
      *in_place = t->exists;
      return false;
    }
  }
  if (!t->replace) {
    // A link refuses to replace anything; without links (some file systems) a rename of a name
    // seen absent just now.
    int r = link(t->temp_name.c_str(), t->path.c_str());
    if (r != 0 && errno != EEXIST && access(t->path.c_str(), F_OK) != 0 && errno == ENOENT)
      r = rename(t->temp_name.c_str(), t->path.c_str());
    else if (r == 0)
      unlink(t->temp_name.c_str());
    if (r != 0) {
      t->error = errno;
      return false;
    }
    t->temp_name.clear();
    sync_dir(t->dir);
    return true;
  }
  if (rename(t->temp_name.c_str(), t->path.c_str()) != 0) {
    t->error = errno;
    *in_place = t->exists;
    return false;
  }
  t->temp_name.clear();
  sync_dir(t->dir);
  return true;
}

// Puts the old bytes back after a rewrite that failed half way (the space is reserved, so this
// normally succeeds).
void in_place_undo(int fd, const std::string& old_bytes, bool have_old, off_t old_size) {
  if (have_old) {
    int ignored;
    write_all(fd, old_bytes.data(), old_bytes.size(), 0, &ignored);
  }
  if (ftruncate(fd, old_size) == 0) fsync(fd);
}

bool in_place(SafeTarget* t, const void* bytes, size_t size) {
  int fd = t->fd;
  struct stat now;
  if (fstat(fd, &now) != 0) {
    t->error = errno;
    return false;
  }
  const off_t old_size = now.st_size;
  const off_t new_size = static_cast<off_t>(size);
  std::string old_bytes;
  bool have_old = old_size <= SAFE_KEEP_OLD_MAX && read_all(fd, &old_bytes, old_size);

  // Reserve the space first: growing the file is what can run out of room or hit the size limit.
  if (new_size > 0 && (safe_reserve_hook ? safe_reserve_hook(fd, new_size) : fallocate(fd, 0, 0, new_size)) != 0) {
    int e = errno;
    if (e == EOPNOTSUPP || e == ENOSYS || e == EINVAL) {
      // No reservation on this file system: writing the new tail with zeros reserves it as well.
      if (new_size > old_size) {
        std::string zeros(static_cast<size_t>(new_size - old_size), '\0');
        if (!write_all(fd, zeros.data(), zeros.size(), old_size, &t->error) || fsync(fd) != 0) {
          if (t->error == 0) t->error = errno;
          if (ftruncate(fd, old_size) == 0) fsync(fd);
          return false;
        }
      }
    } else {
      t->error = e;
      struct stat after;
      if (fstat(fd, &after) == 0 && after.st_size != old_size && ftruncate(fd, old_size) == 0) fsync(fd);
      return false;
    }
  }
  if (!write_all(fd, bytes, size, 0, &t->error)) {
    in_place_undo(fd, old_bytes, have_old, old_size);
    return false;
  }
  if (ftruncate(fd, new_size) != 0 || fsync(fd) != 0) {
    t->error = errno;
    in_place_undo(fd, old_bytes, have_old, old_size);
    return false;
  }
  return true;
}

// Replacing by rename keeps the file only when it has no other link and the directory takes
// a new entry.
bool may_rename(const SafeTarget* t) {
  if (!t->exists) return true;
  if (t->old.st_nlink != 1) return false;
  return faccessat(AT_FDCWD, t->dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void guard_begin(SafeTarget* t) {
  if (t->guarded) return;
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, &t->signals_before);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &t->xfsz_before);
  t->guarded = true;
}

// A signal that came meanwhile is taken now, with nothing left behind.
void guard_end(SafeTarget* t) {
  if (!t->guarded) return;
  t->guarded = false;
  sigaction(SIGXFSZ, &t->xfsz_before, nullptr);
  pthread_sigmask(SIG_SETMASK, &t->signals_before, nullptr);
}

SafeResult open_fail(SafeTarget* t, SafeResult r, int error) {
  t->error = error;
  safe_close(t);
  t->error = error;
  return r;
}

}  // namespace

SafeResult safe_open(SafeTarget* t, const char* path, bool replace) {
  safe_close(t);
  t->path = path;
  t->replace = replace;
  t->exists = false;
  t->failed = false;
  t->error = 0;
  t->collected.clear();
  struct stat st;
  if (lstat(path, &st) == 0) {
    if (!replace) return open_fail(t, SAFE_EXISTS, EEXIST);
    if (S_ISLNK(st.st_mode)) {
      // Written through: the link stays, the file it leads to gets the new contents.
      char* real = realpath(path, nullptr);
      if (!real) return open_fail(t, SAFE_CANNOT_OPEN, errno);
      t->path = real;
      std::free(real);
    }
  } else if (errno != ENOENT) {
    return open_fail(t, SAFE_CANNOT_OPEN, errno);
  }
  safe_split(t);

  if (stat(t->path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return open_fail(t, SAFE_NOT_REGULAR, EINVAL);
    // Opening it now also tells whether it may be written at all: a read-only file stays so.
    int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = open(t->path.c_str(), O_RDWR | flags);
    if (fd < 0 && errno == EACCES) fd = open(t->path.c_str(), O_WRONLY | flags);
    if (fd < 0) return open_fail(t, SAFE_CANNOT_OPEN, errno);
    t->fd = fd;
    if (fstat(fd, &t->old) != 0 || !S_ISREG(t->old.st_mode)) return open_fail(t, SAFE_NOT_REGULAR, EINVAL);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    t->exists = true;
  } else if (errno != ENOENT) {
    return open_fail(t, SAFE_CANNOT_OPEN, errno);
  } else if (faccessat(AT_FDCWD, t->dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return open_fail(t, SAFE_CANNOT_OPEN, errno);
  }

  guard_begin(t);
  if (may_rename(t) && !temp_open(t) && !t->exists) return open_fail(t, SAFE_CANNOT_OPEN, t->error);
  return SAFE_DONE;
}

bool safe_put(SafeTarget* t, const void* bytes, size_t size) {
  if (t->failed) return false;
  if (t->temp_fd < 0) {
    t->collected.append(static_cast<const char*>(bytes), size);
    return true;
  }
  off_t at = lseek(t->temp_fd, 0, SEEK_END);
  if (at < 0 || !write_all(t->temp_fd, bytes, size, at, &t->error)) {
    if (at < 0) t->error = errno;
    t->failed = true;
  }
  return !t->failed;
}

int safe_temp_fd(const SafeTarget* t) { return t->temp_fd; }

SafeResult safe_finish(SafeTarget* t) {
  bool done = false;
  if (!t->failed) {
    bool try_in_place = t->temp_fd < 0;
    if (!try_in_place) {
      done = temp_commit(t, &try_in_place);
      if (!done && try_in_place) {
        // The rename did not go through: the contents come back from the temporary.
        struct stat st;
        try_in_place = fstat(t->temp_fd, &st) == 0 && read_all(t->temp_fd, &t->collected, st.st_size);
      }
    }
    if (!done && try_in_place && t->fd >= 0) done = in_place(t, t->collected.data(), t->collected.size());
  }
  SafeResult result = done ? SAFE_DONE : !t->replace && t->error == EEXIST ? SAFE_EXISTS : SAFE_WRITE_FAILED;
  int error = t->error;
  safe_close(t);
  t->error = error;
  return result;
}

void safe_close(SafeTarget* t) {
  temp_discard(t);
  if (t->fd >= 0) close(t->fd);
  t->fd = -1;
  t->collected.clear();
  guard_end(t);
}
