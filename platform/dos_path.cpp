/*
 * Resolves a DOS name against the real directories, one part at a time. dos_host_path splits the
 * name at either slash, dos_match_entry finds how each part is spelt on disk, and dos_join appends
 * that spelling to the path so far. Each lookup searches the directory the earlier parts led to,
 * so the order must stay left to right.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "platform/chars.h"

static int dos_same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (ch_upper(*a) != ch_upper(*b)) return 0;
  }
  // Equal only when both strings ended together; "AB" against "ABC" compares 0 with 'C'.
  return *a == *b;
}

static int dos_is_directory(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts as one.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string dos_join(const std::string& dir, const std::string& part) {
  // An empty dir stands for the current directory, so a relative name stays relative.
  if (dir.empty()) return part;
  if (dir.back() == '/') return dir + part;
  return dir + "/" + part;
}

// The entry of dir spelt like part in any case; a directory when must_be_dir. The exact spelling
// wins, otherwise the first in name order, so that the choice never depends on the directory's order.
static int dos_match_entry(const std::string& dir, const std::string& part, int must_be_dir,
                           std::string* found) {
  std::string exact = dos_join(dir, part);
  struct stat st;
  // lstat does not follow the link, so a dangling symbolic link still counts as an existing last
  // part.
  if (lstat(exact.c_str(), &st) == 0 && (!must_be_dir || dos_is_directory(exact))) {
    *found = part;
    return 1;
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    if (!dos_same_name(e->d_name, part.c_str())) continue;
    if (must_be_dir && !dos_is_directory(dos_join(dir, e->d_name))) continue;
    names.emplace_back(e->d_name);
  }
  closedir(d);
  if (names.empty()) return 0;
  std::string best = names[0];
  for (const std::string& n : names) {
    if (n < best) best = n;
  }
  *found = best;
  return 1;
}

int dos_host_path(const char* name, std::string* path, int last_may_be_new) {
  if (!name || !*name) return 0;
  if (std::strpbrk(name, ":*?")) return 0;
  const char tail = name[std::strlen(name) - 1];
  if (tail == '/' || tail == '\\') return 0;  // a directory is no file name

  std::vector<std::string> parts;
  std::string part;
  for (const char* p = name;; ++p) {
    if (*p == '/' || *p == '\\' || *p == 0) {
      // Empty parts are dropped, so "a//b" resolves like "a/b".
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  if (parts.empty()) return 0;

  std::string result = (name[0] == '/' || name[0] == '\\') ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const int last = i + 1 == parts.size();
    // These go into the path without a lookup and need no match in the directory.
    if (parts[i] == "." || parts[i] == "..") {
      result = dos_join(result, parts[i]);
      continue;
    }
    std::string found;
    if (!dos_match_entry(result, parts[i], !last, &found)) {
      // Only the last part may be new; a directory that is not found always fails, and *path stays
      // untouched.
      if (!last || !last_may_be_new) return 0;
      found = parts[i];
    }
    result = dos_join(result, found);
  }
  *path = result;
  return 1;
}
