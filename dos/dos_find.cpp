// Directory search (find first / find next) over a Linux directory. DOS compares names in their
// 8 + 3 character fields: "*" fills the rest of its field with "?", and "?" matches any character,
// the blanks that pad a short name included. Ordinary files only; dot-files count as hidden.
// A Linux name that is no DOS 8.3 name is given under its short alias (LONGNA~1.VEK).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/chars.h"
#include "dos/dos.h"
#include "dos/dos_path.h"

struct DosFind {
  std::vector<std::string> names;
  size_t next = 0;
};

// The 11 characters of a name's or a pattern's two fields, blank-padded.
static void dos_fcb_fields(const std::string& s, char out[11]) {
  std::memset(out, ' ', 11);
  size_t dot = s.find('.');
  std::string base = s.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : s.substr(dot + 1);
  auto fill = [](const std::string& part, char* field, size_t width) {
    for (size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::memset(field + i, '?', width - i);
        return;
      }
      field[i] = part[i];
    }
  };
  fill(base, out, 8);
  fill(ext, out + 8, 3);
}

static void dos_copy_name(const std::string& from, char* name) {
  std::strncpy(name, from.c_str(), DOS_FIND_NAME_BYTES - 1);
  name[DOS_FIND_NAME_BYTES - 1] = 0;
}

DosFind* dos_find_first(const char* pattern, char* name) {
  if (!pattern || std::strchr(pattern, ':')) return nullptr;
  const char* cut = nullptr;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '/' || *p == '\\') cut = p;
  }
  std::string dir_part = cut ? std::string(pattern, cut) : "";
  std::string name_part = cut ? std::string(cut + 1) : std::string(pattern);
  for (char& c : name_part) c = ch_upper(c);
  if (name_part.empty()) return nullptr;

  std::string dir;
  if (cut == pattern) {
    dir = "/";
  } else if (cut) {
    if (!dos_host_dir(dir_part.c_str(), &dir)) return nullptr;
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  } else {
    dir = ".";
  }

  char want[11];
  dos_fcb_fields(name_part, want);
  DosFind* f = new DosFind;
  for (const DosEntry& e : dos_directory(dir)) {
    char have[11];
    dos_fcb_fields(e.dos, have);
    int match = 1;
    for (int i = 0; i < 11 && match; ++i) {
      match = want[i] == '?' || want[i] == have[i];
    }
    if (!match) continue;
    std::string path = dir == "/" ? "/" + e.host : dir + "/" + e.host;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    f->names.push_back(e.dos);
  }
  std::sort(f->names.begin(), f->names.end());
  f->names.erase(std::unique(f->names.begin(), f->names.end()), f->names.end());
  if (!dos_find_next(f, name)) {
    delete f;
    return nullptr;
  }
  return f;
}

int dos_find_next(DosFind* f, char* name) {
  if (!f || f->next >= f->names.size()) return 0;
  dos_copy_name(f->names[f->next++], name);
  return 1;
}

void dos_find_close(DosFind* f) { delete f; }
