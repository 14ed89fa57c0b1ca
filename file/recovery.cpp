#include "file/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/document.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "file/file_names.h"
#include "base/safe_write.h"
#include "dos/dos_path.h"
#include "machine/host.h"
#include "base/printable.h"

constexpr int FILE_RECOVERY_NAMES = 10;  // RECOVER.VEK, RECOVER1.VEK .. RECOVER9.VEK

static std::string file_recovery_name(int i) {
  return i == 0 ? "RECOVER.VEK" : "RECOVER" + std::to_string(i) + ".VEK";
}

// The state directory, "" when there is no home to put it in.
static std::string file_state_dir() {
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state && state[0] == '/') base = state;  // a relative one is to be ignored
  else if (home && home[0] == '/') base = std::string(home) + "/.local/state";
  else return "";
  return base + "/yarvo";
}

// Makes dir with its parents, for the user alone; false with errno when it is no directory then.
static bool file_make_dirs(const std::string& dir) {
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
    mkdir(dir.substr(0, at).c_str(), 0700);
  if (mkdir(dir.c_str(), 0700) == 0) return true;
  struct stat st;
  if (errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  if (errno == EEXIST) errno = ENOTDIR;
  return false;
}

// The places in the order they are tried for a pattern that goes with the file at loaded ("" for
// none), as prefixes of the names: "" the current directory.
static std::vector<std::string> file_recovery_places(const std::string& loaded) {
  std::vector<std::string> places = {""};
  const size_t slash = loaded.rfind('/');
  if (slash != std::string::npos) places.push_back(loaded.substr(0, slash + 1));
  const std::string state = file_state_dir();
  if (!state.empty()) places.push_back(state + "/");
  return places;
}

// The entry of the place that Load would find for a recovery name (in any letter case), or "".
static std::string file_recovery_entry(const std::string& place, const std::string& name) {
  for (const DosEntry& e : dos_directory(place)) {
    if (e.dos == name) return e.host;
  }
  return "";
}

void file_recover() {
  if (hist_unsaved()) file_write_recovery();
}

int file_write_recovery() {
  static Pattern current;
  pat_get(&current);
  int error = 0;
  for (const std::string& place : file_recovery_places(doc.disk_path)) {
    if (place == file_state_dir() + "/" && !file_make_dirs(file_state_dir())) {
      error = errno;
      continue;
    }
    for (int i = 0; i < FILE_RECOVERY_NAMES; i++) {
      const std::string name = file_recovery_name(i);
      const std::string path = place + name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 || !file_recovery_entry(place, name).empty()) continue;
      const SafeResult r = safe_write_file(path.c_str(), file_pattern_text(name.c_str(), current, file_state.dot_chars), false);
      if (r == SAFE_DONE) {
        std::fprintf(stderr, "Unsaved pattern written to %s\n", path.c_str());
        return 1;
      }
      if (r == SAFE_EXISTS || r == SAFE_NOT_REGULAR) continue;  // put there meanwhile
      error = errno ? errno : EIO;
      break;  // the next name here would fail alike
    }
  }
  if (error) std::fprintf(stderr, "Unsaved pattern not written: %s\n", std::strerror(error));
  else std::fputs("Unsaved pattern not written: RECOVER.VEK to RECOVER9.VEK are all taken\n", stderr);
  return 0;
}

std::vector<std::string> file_recovery_files(const std::string& opening) {
  std::string loaded;
  if (!opening.empty() && opening.size() <= static_cast<size_t>(FILE_PATH_MAX)) {
    loaded = file_load_path(file_name_of(opening.c_str(), true));
    if (loaded.empty()) loaded = opening;  // a new file: its directory all the same
  }
  std::vector<std::string> found;
  std::vector<std::pair<dev_t, ino_t>> seen;  // a place named twice ("./A.VEK") is looked at once
  for (const std::string& place : file_recovery_places(loaded)) {
    struct stat st;
    if (stat(place.empty() ? "." : place.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    const std::pair<dev_t, ino_t> id = {st.st_dev, st.st_ino};
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    for (int i = 0; i < FILE_RECOVERY_NAMES; i++) {
      const std::string entry = file_recovery_entry(place, file_recovery_name(i));
      if (entry.empty()) continue;
      // Only what the writer could have left: a file of this user, no link planted by the name.
      if (lstat((place + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
        found.push_back(place + entry);
    }
  }
  return found;
}

void file_recovery_notice(const std::string& opening) {
  const std::vector<std::string> found = file_recovery_files(opening);
  if (found.empty()) return;
  std::string text = found.size() == 1 ? "A recovery file from an earlier run: " : "Recovery files from an earlier run: ";
  for (size_t i = 0; i < found.size(); i++) text += (i ? ", " : "") + found[i];
  host_notice(printable_text(text).c_str());
}
