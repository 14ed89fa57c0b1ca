#include "file/file_names.h"

#include <sys/stat.h>

#include <cstring>

#include "base/chars.h"
#include "dos/dos.h"

static const char file_default_ext[] = ".VEK";

// Remembered by Load and Save: the held name and the Linux path of the file that goes with it.
static std::string file_remembered_name;
static std::string file_remembered_path;

static bool file_is_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

size_t file_last_element(const std::string& name) {
  size_t last = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (file_is_separator(name[i])) last = i + 1;
  return last;
}

int16_t file_has_wildcard(const char* name) { return std::strpbrk(name, "?*") != nullptr; }

FileName file_name_of(const char* typed, bool ext) {
  FileName n;
  n.spelling = typed;
  const size_t base = file_last_element(n.spelling);
  if (ext && n.spelling.find('.', base) == std::string::npos) {
    // The added extension follows a name typed in small letters: "a" looks for a.vek first.
    bool lower = false, upper = false;
    for (size_t i = base; i < n.spelling.size(); ++i) {
      lower = lower || (n.spelling[i] >= 'a' && n.spelling[i] <= 'z');
      upper = upper || (n.spelling[i] >= 'A' && n.spelling[i] <= 'Z');
    }
    n.spelling += lower && !upper ? ".vek" : file_default_ext;
  }
  n.held = n.spelling;
  for (char& c : n.held) c = ch_upper(c);
  return n;
}

void file_names_remember(const std::string& held, const std::string& path) {
  file_remembered_name = held;
  file_remembered_path = path;
}

const std::string& file_names_remembered_path() { return file_remembered_path; }

const std::string& file_names_path_of(const std::string& held) {
  static const std::string none;
  return held == file_remembered_name ? file_remembered_path : none;
}

// The Linux path of a name: an existing entry's own spelling, else the name as given.
static std::string file_path_of(const std::string& name) {
  char path[FILE_NAME_BYTES + 256];
  return dos_real_path(name.c_str(), path, sizeof path) ? path : "";
}

static bool file_is_regular(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string file_load_path(const FileName& name) {
  const std::string path = file_path_of(name.spelling);
  return file_is_regular(path) ? path : "";
}

std::string file_save_path(const FileName& name) {
  // Only a file that is still there, at a path that still names itself (no part of it reads
  // differently as a DOS name).
  if (!file_remembered_path.empty() && file_remembered_name == name.held &&
      file_is_regular(file_remembered_path) && file_path_of(file_remembered_path) == file_remembered_path)
    return file_remembered_path;
  const std::string existing = file_path_of(name.spelling);
  if (file_is_regular(existing)) return existing;
  return file_path_of(name.held);
}
