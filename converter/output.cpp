#include "converter/output.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "converter/formats.h"
#include "base/read_file.h"
#include "base/safe_attrs.h"
#include "base/safe_guard.h"
#include "base/safe_io.h"
#include "base/safe_temp.h"
#include "base/safe_write.h"

namespace {

std::string out_reason(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

}  // namespace

int conv_is_directory(const char* path) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts as one; a path that cannot be
  // examined gives 0.
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int conv_read_file(const char* path, std::string* data, ConvError* error) {
  // Each result but WHOLE_READ_OK sets a reason and leaves the switch for the common return of 0.
  switch (whole_read(path, CONV_INPUT_MAX, data)) {
    case WHOLE_READ_OK: return 1;
    case WHOLE_READ_CANNOT_OPEN: error->what = out_reason("cannot open"); break;
    case WHOLE_READ_DIRECTORY: error->what = "cannot open (it is a directory)"; break;
    case WHOLE_READ_NOT_REGULAR: error->what = "cannot open (not a regular file)"; break;
    case WHOLE_READ_CANNOT_READ: error->what = out_reason("cannot read"); break;
    case WHOLE_READ_TOO_BIG: error->what = "file is over 16 MiB, too big for an image of a pattern"; break;
  }
  return 0;
}

int conv_output_check(const char* path, int overwrite, ConvError* error) {
  struct stat st;
  // lstat sees the link itself, so even a link that leads nowhere counts as existing and needs -f.
  // When lstat fails, for whatever reason, the decision is left to the write.
  if (lstat(path, &st) != 0) return 1;
  if (!overwrite) {
    error->what = "already exists (-f replaces it)";
    return 0;
  }
  // Here stat follows the link to judge its target; if there is no target, the check passes.
  if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    error->what = "is not a regular file (-f replaces files only)";
    return 0;
  }
  return 1;
}

namespace {

// What a refused or failed safe write says (errno as it left it).
int out_refused(SafeResult r, ConvError* error) {
  switch (r) {
    case SAFE_DONE: return 1;
    case SAFE_EXISTS: error->what = "already exists (-f replaces it)"; break;
    case SAFE_NOT_REGULAR:
      error->what = errno == ENOTDIR ? "is not a directory" : "is not a regular file (-f replaces files only)";
      break;
    case SAFE_NOT_OURS:
      error->what = errno == ELOOP ? "is a symbolic link (-f replaces no link in a font directory)"
                                   : "is no glyph that FONT.TXT names, and would be lost (-f replaces a glyph "
                                     "directory only)";
      break;
    case SAFE_PLANTED_LINK: error->what = "is a link of another user in a shared directory (never followed)"; break;
    case SAFE_CANNOT_OPEN: error->what = out_reason("cannot create"); break;
    case SAFE_WRITE_FAILED: error->what = out_reason("cannot write"); break;
  }
  return 0;
}

}  // namespace

int conv_output_write(const char* path, int overwrite, const std::string& bytes, ConvError* error) {
  return out_refused(safe_write_file(path, bytes, overwrite != 0), error);
}

int conv_output_dir_write(const char* dir, int overwrite, const std::vector<SafeDirFile>& files,
                          const SafePartOf& part_of, ConvError* error) {
  return out_refused(safe_write_dir(dir, files, overwrite != 0, part_of, &error->where), error);
}

struct ConvOutputDir {
  SafeDirStream* stream;
  std::string culprit;
};

ConvOutputDir* conv_output_dir_begin(const char* dir, int overwrite, const SafePartOf& part_of) {
  ConvOutputDir* out = new ConvOutputDir;
  out->stream = safe_dir_begin(dir, overwrite != 0, part_of, &out->culprit);
  return out;
}

void conv_output_dir_add(ConvOutputDir* out, const SafeDirFile& file) { safe_dir_add(out->stream, file); }

int conv_output_dir_end(ConvOutputDir* out, bool done, ConvError* error) {
  const SafeResult r = safe_dir_end(out->stream, done);
  const int saved = errno;
  const std::string culprit = std::move(out->culprit);
  delete out;
  if (!done) return 1;
  error->where = culprit;
  errno = saved;
  return out_refused(r, error);
}

struct ConvOutputSet {
  std::string shown;   // dir as the user named it
  std::string dir;     // the same without a trailing "/"
  std::string parent;  // where it stands (as the kernel reached it)
  std::string name;    // its name there
  int parent_fd = -1;
  int old_fd = -1;     // the old directory, -1: none
  struct stat old = {};
  std::vector<std::string> old_subdirs;  // its glyph directories, to be removed once replaced
  std::vector<struct stat> old_seen;       // each as it was seen
  std::vector<std::vector<std::string>> old_files;  // the files each held: FONT.TXT and the named
  int temp_fd = -1;
  std::string temp_name;
  std::vector<std::string> made;  // the directories written into the fresh one so far
  SafeGuard guard;
};

namespace {

// The names of the entries of an open directory, without "." and "..", sorted.
std::vector<std::string> set_entries(int fd) {
  std::vector<std::string> names;
  const int copy = dup(fd);
  DIR* d = copy >= 0 ? fdopendir(copy) : nullptr;
  if (!d) {
    if (copy >= 0) close(copy);
    return names;
  }
  rewinddir(d);
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Whether the entry of the old directory is a glyph directory that -f may take away: a directory
// (no link) holding its facts file and only ordinary files that names.
bool set_glyph_dir(const ConvOutputSet* s, const std::string& entry, struct stat* seen, std::vector<std::string>* files) {
  struct stat& st = *seen;
  if (fstatat(s->old_fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return false;
  const std::string path = s->dir + "/" + entry;
  FontFacts facts;
  std::string why;
  if (font_facts_find(path, &facts, &why) != FACTS_READ) return false;
  std::set<std::string> named = {FONT_FACTS_FILE};
  for (const FontFactsGlyph& g : facts.glyphs) {
    std::string file = g.file + ".VEK";
    for (char& c : file) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    named.insert(file);
  }
  const int fd = openat(s->old_fd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ours = true;
  for (const std::string& entry_name : set_entries(fd)) {
    struct stat f;
    ours = ours && fstatat(fd, entry_name.c_str(), &f, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(f.st_mode);
    std::string name = entry_name;
    if (name != FONT_FACTS_FILE)
      for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    ours = ours && named.count(name) > 0;
    files->push_back(entry_name);
  }
  close(fd);
  return ours;
}

int set_fail(ConvOutputSet* s, ConvError* error, const std::string& where, const std::string& what) {
  error->where = where;
  error->what = what;
  conv_output_set_end(s, false, error);
  return 0;
}

// The old directory of glyph directories, now under the fresh name, if it is still the one seen:
// the files each glyph directory held when it was looked at, each directory then, and the
// directory that held them. false, removing nothing, when another stands there.
bool set_remove_old(const ConvOutputSet* s) {
  const int old = openat(s->parent_fd, s->temp_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat now;
  const bool same = old >= 0 && fstat(old, &now) == 0 && now.st_dev == s->old.st_dev && now.st_ino == s->old.st_ino;
  if (same)
    for (size_t i = 0; i < s->old_subdirs.size(); i++)
      safe_temp_remove_replaced(old, s->old_subdirs[i], s->old_seen[i], s->old_files[i]);
  if (old >= 0) close(old);
  if (same) unlinkat(s->parent_fd, s->temp_name.c_str(), AT_REMOVEDIR);
  return same;
}

}  // namespace

ConvOutputSet* conv_output_set_begin(const char* dir, int overwrite, ConvError* error) {
  ConvOutputSet* s = new ConvOutputSet;
  s->shown = *dir ? dir : ".";
  s->dir = s->shown;
  while (s->dir.size() > 1 && s->dir.back() == '/') s->dir.pop_back();
  if (safe_planted_link(s->dir))
    return set_fail(s, error, s->shown, "is a link of another user in a shared directory (never followed)"), nullptr;
  std::string where = s->dir;
  struct stat st;
  if (lstat(s->dir.c_str(), &st) == 0) {
    if (stat(s->dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return set_fail(s, error, s->shown, "is not a directory"), nullptr;
    s->old_fd = open(s->dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (s->old_fd < 0 || fstat(s->old_fd, &s->old) != 0)
      return set_fail(s, error, s->shown, out_reason("cannot open")), nullptr;
    where = safe_fd_path(s->old_fd);
    FontFacts facts;
    std::string why;
    if (overwrite && font_facts_find(s->dir, &facts, &why) != FACTS_NONE)
      return set_fail(s, error, s->shown,
                      "is the glyph directory of one font (-f replaces a directory of glyph directories only)"),
             nullptr;
    for (const std::string& entry : set_entries(s->old_fd)) {
      if (!overwrite) return set_fail(s, error, s->shown, "already exists (-f replaces it)"), nullptr;
      struct stat seen;
      std::vector<std::string> files;
      if (!set_glyph_dir(s, entry, &seen, &files))
        return set_fail(s, error, s->dir + "/" + entry,
                        "is no glyph directory, and would be lost (-f replaces a directory of glyph directories only)"),
               nullptr;
      s->old_subdirs.push_back(entry);
      s->old_seen.push_back(seen);
      s->old_files.push_back(std::move(files));
    }
  } else if (errno != ENOENT) {
    return set_fail(s, error, s->shown, out_reason("cannot create")), nullptr;
  }
  safe_split_path(where, &s->parent, &s->name);
  if (s->name.empty() || s->name == "." || s->name == "..") {
    errno = EBUSY;
    return set_fail(s, error, s->shown, out_reason("cannot create")), nullptr;
  }
  s->parent_fd = open(s->parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (s->parent_fd >= 0) {
    safe_guard_begin(&s->guard);
    s->temp_fd = safe_temp_dir(s->parent_fd, &s->temp_name);
  }
  if (s->temp_fd < 0) return set_fail(s, error, s->shown, out_reason("cannot create")), nullptr;
  return s;
}

std::string conv_output_set_path(ConvOutputSet* s, const std::string& name) {
  s->made.push_back(name);
  return (s->parent == "/" ? "" : s->parent) + "/" + s->temp_name + "/" + name;
}

void conv_output_set_shown(const ConvOutputSet* s, ConvError* error) {
  const std::string temp = (s->parent == "/" ? "" : s->parent) + "/" + s->temp_name;
  if (error->where.compare(0, temp.size(), temp) == 0) error->where = s->dir + error->where.substr(temp.size());
}

int conv_output_set_end(ConvOutputSet* s, bool done, ConvError* error) {
  int ok = 1;
  if (done && s->temp_fd >= 0) {
    // Durable, given the old one's owner, mode and attributes (or a new directory's mode), and in
    // its place: where nothing is, over an empty one, or in exchange for the old one.
    mode_t mask = umask(0);
    umask(mask);
    const bool carried = s->old_fd >= 0 ? safe_carry(s->old_fd, s->old, s->temp_fd) : fchmod(s->temp_fd, 0777 & ~mask) == 0;
    const char* temp = s->temp_name.c_str();
    const char* name = s->name.c_str();
    int moved = -1;
    if (!carried) errno = EPERM;
    else if (syncfs(s->temp_fd) != 0) moved = -1;
    else if (s->old_fd < 0) moved = renameat2(s->parent_fd, temp, s->parent_fd, name, RENAME_NOREPLACE);
    else if (s->old_subdirs.empty()) moved = renameat(s->parent_fd, temp, s->parent_fd, name);
    else moved = renameat2(s->parent_fd, temp, s->parent_fd, name, RENAME_EXCHANGE);
    if (moved != 0) {
      ok = 0;
      error->where = s->shown;
      error->what = errno == EEXIST || errno == ENOTEMPTY ? "already exists (-f replaces it)" : out_reason("cannot write");
    } else {
      fsync(s->parent_fd);
      if (!s->old_subdirs.empty() && !set_remove_old(s)) {
        // Another directory took the name while the new ones were written: it has it back.
        // Should that fail, what stands under the fresh name is not ours, and stays.
        if (renameat2(s->parent_fd, temp, s->parent_fd, name, RENAME_EXCHANGE) != 0) s->temp_name.clear();
        ok = 0;
        error->where = s->shown;
        error->what = "was changed by another while it was written (left as it was)";
      } else {
        s->temp_name.clear();
      }
    }
  }
  if (s->temp_fd >= 0) close(s->temp_fd);
  if (!s->temp_name.empty()) {
    // Not in place: what was written into the fresh directory goes with it.
    const int temp = openat(s->parent_fd, s->temp_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (temp >= 0) {
      for (const std::string& sub : s->made) safe_temp_remove_dir(temp, sub);
      close(temp);
    }
    safe_temp_remove_dir(s->parent_fd, s->temp_name);
  }
  if (s->old_fd >= 0) close(s->old_fd);
  if (s->parent_fd >= 0) {
    close(s->parent_fd);
    safe_guard_end(&s->guard);
  }
  delete s;
  return ok;
}
