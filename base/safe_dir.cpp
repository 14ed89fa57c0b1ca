// A whole directory written all or nothing (base/safe_write.h): the files are made in a fresh
// directory beside it, made durable with one sync of the file system, and the fresh directory
// takes the old one's place in one rename (for a replace, the two exchanged, and the old one
// removed only then).
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/safe_attrs.h"
#include "base/safe_guard.h"
#include "base/safe_io.h"
#include "base/safe_temp.h"
#include "base/safe_write.h"

// One directory write, from its start to its end.
struct SafeDirStream {
  std::string shown;       // dir as the caller named it, for the culprit
  std::string dir;         // the same without a trailing "/"
  int parent_fd = -1;      // the directory it stands in (as the kernel reached it)
  std::string name;        // its name there
  int old_fd = -1;         // the old directory, -1: none
  struct stat old = {};
  int temp_fd = -1;        // the new one, under temp_name until it takes the name
  std::string temp_name;
  std::string* culprit;
  int error = 0;
  SafeGuard guard;
  bool replace = false;
  SafeResult result = SAFE_DONE;  // the first refusal or failure, kept for every later step
  // Without replace, an old directory that is not empty refuses the write; the culprit is then
  // the first file by name of those written that the old one holds as well.
  std::unordered_set<std::string> old_names;
  std::string first;
  std::vector<std::string> replaced;  // with replace, the old one's files, removed once exchanged
};

namespace {

using DirWrite = SafeDirStream;

SafeResult fail(DirWrite* w, SafeResult r, int error) {
  w->error = error;
  return r;
}

std::string entry_path(const DirWrite* w, const char* name) {
  return w->shown.back() == '/' ? w->shown + name : w->shown + "/" + name;
}

// The old directory is only taken: without replace it must be empty (the culprit is the first
// file of the same name as a new one, if there is one: its names are kept for the files to come);
// with it, it may hold only ordinary files that are part of what is written there (the culprit is
// the first other entry by name).
SafeResult check_old(DirWrite* w, bool replace, const SafePartOf& part_of) {
  int fd = dup(w->old_fd);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return fail(w, SAFE_CANNOT_OPEN, errno);
  }
  SafeResult r = SAFE_DONE;
  std::string first;  // the first of them by name
  int first_error = 0;
  while (dirent* e = readdir(d)) {
    const char* name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (!replace) {
      r = fail(w, SAFE_EXISTS, EEXIST);
      w->old_names.insert(name);
      continue;
    }
    struct stat st;
    const bool seen = fstatat(w->old_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (seen && S_ISREG(st.st_mode) && part_of && part_of(name)) {
      w->replaced.push_back(name);
      continue;
    }
    if (first.empty() || first > name) {
      first = name;
      first_error = seen && S_ISLNK(st.st_mode) ? ELOOP : ENOTEMPTY;
    }
  }
  closedir(d);
  if (replace && !first.empty()) r = fail(w, SAFE_NOT_OURS, first_error);
  if (!first.empty()) *w->culprit = entry_path(w, first.c_str());
  return r;
}

// Finds where dir stands: for an existing one, where the kernel reached it (through links, "."
// and ".."), checked to be that very directory.
SafeResult locate(DirWrite* w, bool replace, const SafePartOf& part_of) {
  while (w->dir.size() > 1 && w->dir.back() == '/') w->dir.pop_back();
  if (safe_planted_link(w->dir)) return fail(w, SAFE_PLANTED_LINK, EACCES);
  struct stat st;
  std::string where = w->dir, parent;
  if (lstat(w->dir.c_str(), &st) == 0) {
    if (stat(w->dir.c_str(), &st) != 0) return fail(w, SAFE_CANNOT_OPEN, errno);
    if (!S_ISDIR(st.st_mode)) return fail(w, SAFE_NOT_REGULAR, ENOTDIR);
    w->old_fd = open(w->dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (w->old_fd < 0 || fstat(w->old_fd, &w->old) != 0) return fail(w, SAFE_CANNOT_OPEN, errno);
    where = safe_fd_path(w->old_fd);
    if (where.empty()) return fail(w, SAFE_CANNOT_OPEN, ENOENT);
  } else if (errno != ENOENT) {
    return fail(w, SAFE_CANNOT_OPEN, errno);
  }
  safe_split_path(where, &parent, &w->name);
  if (w->name.empty() || w->name == "." || w->name == "..") return fail(w, SAFE_CANNOT_OPEN, EBUSY);
  w->parent_fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (w->parent_fd < 0) return fail(w, SAFE_CANNOT_OPEN, errno);
  if (w->old_fd >= 0) {
    if (fstatat(w->parent_fd, w->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != w->old.st_dev ||
        st.st_ino != w->old.st_ino)
      return fail(w, SAFE_CANNOT_OPEN, ENOENT);
    return check_old(w, replace, part_of);
  }
  if (faccessat(w->parent_fd, ".", W_OK | X_OK, AT_EACCESS) != 0) return fail(w, SAFE_CANNOT_OPEN, errno);
  return SAFE_DONE;
}

// An old file carried over as it is: linked again into the new directory, or where no link can
// be made (a file system without them, fs.protected_hardlinks) and it has no other, copied with
// its owner, mode, attributes and times.
bool keep_old_file(DirWrite* w, const std::string& name) {
  if (w->old_fd < 0) {
    w->error = ENOENT;
    return false;
  }
  if (linkat(w->old_fd, name.c_str(), w->temp_fd, name.c_str(), 0) == 0) return true;
  const int link_error = errno;
  int from = openat(w->old_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (from < 0) {
    w->error = errno;
    return false;
  }
  struct stat st;
  std::string bytes;
  bool ok = fstat(from, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && safe_read_all(from, &bytes, st.st_size);
  if (!ok) w->error = link_error;
  int to = ok ? openat(w->temp_fd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
  if (ok && to < 0) ok = false, w->error = errno;
  if (ok) ok = safe_write_all(to, bytes.data(), bytes.size(), 0, &w->error);
  if (ok && !safe_carry(from, st, to)) ok = false, w->error = EPERM;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (ok && futimens(to, times) != 0) ok = false, w->error = errno;
  if (to >= 0 && close(to) != 0 && ok) ok = false, w->error = errno;
  close(from);
  return ok;
}

// A new file given what the old file of its name is: mode, owner and attributes.
bool carry_old_file(DirWrite* w, const std::string& name, int to) {
  int from = w->old_fd < 0 ? -1 : openat(w->old_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  bool ok = from >= 0 && fstat(from, &st) == 0 && S_ISREG(st.st_mode);
  w->error = ok ? 0 : from < 0 ? errno : EINVAL;
  if (ok && !safe_carry(from, st, to)) ok = false, w->error = EPERM;
  if (from >= 0) close(from);
  return ok;
}

bool bad_name(const std::string& name) {
  return name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos;
}

// One file, new in the fresh directory (never through anything found there), or the old one's
// carried over.
SafeResult add_file(DirWrite* w, const SafeDirFile& file) {
  if (safe_guard_ending(&w->guard)) return fail(w, SAFE_WRITE_FAILED, EINTR);
  *w->culprit = entry_path(w, file.name.c_str());
  if (bad_name(file.name)) return fail(w, SAFE_CANNOT_OPEN, EINVAL);
  if (file.keep) {
    if (!keep_old_file(w, file.name)) return fail(w, SAFE_WRITE_FAILED, w->error);
    if (int e = safe_step("directory: a file written")) return fail(w, SAFE_WRITE_FAILED, e);
    return SAFE_DONE;
  }
  int fd = openat(w->temp_fd, file.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fail(w, SAFE_CANNOT_OPEN, errno);
  bool ok = safe_write_all(fd, file.bytes.data(), file.bytes.size(), 0, &w->error);
  if (ok && file.like_old) ok = carry_old_file(w, file.name, fd);
  if (close(fd) != 0 && ok) {
    ok = false;
    w->error = errno;
  }
  if (!ok) return fail(w, SAFE_WRITE_FAILED, w->error);
  if (int e = safe_step("directory: a file written")) return fail(w, SAFE_WRITE_FAILED, e);
  return SAFE_DONE;
}

// Once every file is in: the whole made durable at once and given the old one's mode, owner and
// attributes (or the mode a new directory gets).
SafeResult complete(DirWrite* w) {
  *w->culprit = w->shown;
  if (int e = safe_step("directory: files written")) return fail(w, SAFE_WRITE_FAILED, e);
  if (syncfs(w->temp_fd) != 0 || fsync(w->temp_fd) != 0) return fail(w, SAFE_WRITE_FAILED, errno);
  if (w->old_fd >= 0) {
    if (!safe_carry(w->old_fd, w->old, w->temp_fd)) return fail(w, SAFE_CANNOT_OPEN, EPERM);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(w->temp_fd, 0777 & ~mask) != 0) return fail(w, SAFE_WRITE_FAILED, errno);
  }
  if (int e = safe_step("directory: complete")) return fail(w, SAFE_WRITE_FAILED, e);
  return SAFE_DONE;
}

// The fresh directory takes the name: a new one only where nothing is; over an empty one; in
// exchange for the old one, which is removed then.
SafeResult put_in_place(DirWrite* w, bool replace) {
  const char* temp = w->temp_name.c_str();
  const char* name = w->name.c_str();
  if (w->old_fd < 0) {
    if (renameat2(w->parent_fd, temp, w->parent_fd, name, RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) return fail(w, errno == EEXIST ? SAFE_EXISTS : SAFE_WRITE_FAILED, errno);
      struct stat st;
      if (fstatat(w->parent_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) return fail(w, SAFE_EXISTS, EEXIST);
      if (renameat(w->parent_fd, temp, w->parent_fd, name) != 0) return fail(w, SAFE_WRITE_FAILED, errno);
    }
  } else if (!replace) {
    if (renameat(w->parent_fd, temp, w->parent_fd, name) != 0)
      return fail(w, errno == ENOTEMPTY || errno == EEXIST ? SAFE_EXISTS : SAFE_WRITE_FAILED, errno);
  } else {
    if (renameat2(w->parent_fd, temp, w->parent_fd, name, RENAME_EXCHANGE) != 0)
      return fail(w, SAFE_WRITE_FAILED, errno);
    fsync(w->parent_fd);
    safe_step("directory: exchanged");
    if (!safe_temp_remove_replaced(w->parent_fd, w->temp_name, w->old, w->replaced)) {
      // Another directory took the name while the new one was written: it has it back.
      // Should that fail, what stands under the fresh name is not ours, and stays.
      if (renameat2(w->parent_fd, temp, w->parent_fd, name, RENAME_EXCHANGE) != 0) w->temp_name.clear();
      return fail(w, SAFE_WRITE_FAILED, EBUSY);
    }
  }
  w->temp_name.clear();
  fsync(w->parent_fd);
  return SAFE_DONE;
}

void release(DirWrite* w) {
  if (w->temp_fd >= 0) close(w->temp_fd);
  if (!w->temp_name.empty()) safe_temp_remove_dir(w->parent_fd, w->temp_name);
  if (w->old_fd >= 0) close(w->old_fd);
  if (w->parent_fd >= 0) close(w->parent_fd);
  safe_guard_end(&w->guard);
}

}  // namespace

bool safe_planted_link(std::string path) {
  const uid_t user = geteuid();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (int hops = 0; hops < 40; hops++) {
    struct stat link, in;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
    std::string parent, name;
    safe_split_path(path, &parent, &name);
    if (stat(parent.c_str(), &in) == 0 && (in.st_mode & S_ISVTX) && (in.st_mode & S_IWOTH) && link.st_uid != user &&
        link.st_uid != in.st_uid)
      return true;
    std::string to(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) return false;
    to.resize(static_cast<size_t>(n));
    path = to[0] == '/' ? to : parent + "/" + to;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
  }
  return false;
}

SafeDirStream* safe_dir_begin(const char* dir, bool replace, const SafePartOf& part_of, std::string* culprit) {
  SafeDirStream* s = new SafeDirStream;
  DirWrite& w = *s;
  w.shown = *dir ? dir : ".";
  w.dir = w.shown;
  w.culprit = culprit;
  w.replace = replace;
  *culprit = dir;
  w.result = locate(&w, replace, part_of);
  if (w.result == SAFE_DONE) {
    safe_guard_begin(&w.guard);
    safe_temp_remove_stale(w.parent_fd);
    w.temp_fd = safe_temp_dir(w.parent_fd, &w.temp_name);
    if (w.temp_fd < 0) w.result = fail(&w, SAFE_CANNOT_OPEN, errno);
  }
  return s;
}

SafeResult safe_dir_add(SafeDirStream* s, const SafeDirFile& file) {
  DirWrite& w = *s;
  if (w.result == SAFE_DONE) {
    w.result = add_file(&w, file);
  } else if (!w.old_names.empty() && w.old_names.count(file.name) && (w.first.empty() || w.first > file.name)) {
    w.first = file.name;
    *w.culprit = entry_path(&w, file.name.c_str());
  }
  return w.result;
}

SafeResult safe_dir_end(SafeDirStream* s, bool done) {
  DirWrite& w = *s;
  if (done && w.result == SAFE_DONE) w.result = complete(&w);
  if (done && w.result == SAFE_DONE) w.result = put_in_place(&w, w.replace);
  release(&w);
  const SafeResult r = w.result;
  const int error = w.error;
  delete s;
  errno = error;
  return r;
}

SafeResult safe_write_dir(const char* dir, const std::vector<SafeDirFile>& files, bool replace,
                          const SafePartOf& part_of, std::string* culprit) {
  SafeDirStream* s = safe_dir_begin(dir, replace, part_of, culprit);
  for (const SafeDirFile& file : files) safe_dir_add(s, file);
  return safe_dir_end(s, true);
}
