#include "file/file_names.h"

#include <sys/stat.h>

#include <cstring>

#include "base/chars.h"
#include "dos/dos.h"
#include "editor/document.h"

static const char file_default_ext[] = ".VEK";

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

// The Linux path of a name: an existing entry's own spelling, else the name as given.
static std::string file_path_of(const std::string& name) {
  char path[FILE_NAME_BYTES + 256];
  return dos_real_path(name.c_str(), path, sizeof path) ? path : "";
}

// Whether path names a regular file (following links); false for "".
static bool file_is_regular(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string file_load_path(const FileName& name) {
  const std::string path = file_path_of(name.spelling);
  return file_is_regular(path) ? path : "";
}

FileSaveTarget file_save_target(const FileName& name) {
  // Only a file that is still there, at a path that still names itself (no part of it reads
  // differently as a DOS name).
  if (!doc.disk_path.empty() && doc.disk_name == name.held && file_is_regular(doc.disk_path) &&
      file_path_of(doc.disk_path) == doc.disk_path)
    return {doc.disk_path, true};
  const std::string existing = file_path_of(name.spelling);
  if (file_is_regular(existing)) return {existing, true};
  // The held spelling finds no other entry than the typed one did (the lookup tries every letter
  // case), so the same path is no regular file either.
  const std::string made = name.held == name.spelling ? existing : file_path_of(name.held);
  return {made, made != existing && file_is_regular(made)};
}
