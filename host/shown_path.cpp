/*
 * Splits paths into parts and compares those parts to find a shorter form to show. Relative paths
 * are first joined to the start directory, and an absolute result then falls back from the start
 * directory to home to the root. The functions that take directories as arguments depend on
 * nothing else; the _here ones pass in the process's own working directory and HOME, and the first
 * of these calls fixes the start directory for the whole run.
 */
#include "host/shown_path.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// The parts of an absolute path with "." and ".." taken out ("/.." is "/").
std::vector<std::string> shown_parts(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  // The bound includes size() so that a trailing slash ends in one empty part, which is dropped;
  // at then becomes size() + 1 and the loop stops. "/a/./b/../c/" gives a, c.
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  return parts;
}

std::string shown_join(const std::vector<std::string>& parts, size_t from) {
  std::string out;
  for (size_t i = from; i < parts.size(); i++) {
    if (!out.empty()) out += '/';
    out += parts[i];
  }
  return out;
}

// Whether the parts of inner start with all of outer's.
bool shown_inside(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
  // Keeps inner[i] below in range. Whole parts are compared, so /home/anna is not inside
  // /home/ann.
  if (outer.size() > inner.size()) return false;
  for (size_t i = 0; i < outer.size(); i++) {
    if (inner[i] != outer[i]) return false;
  }
  return true;
}

// From the root, or after "~" when the parts are inside the home directory (a home directory of
// "/" or none is left out).
std::string shown_rooted(const std::vector<std::string>& parts, const std::string& home) {
  if (!home.empty() && home[0] == '/') {
    const std::vector<std::string> home_parts = shown_parts(home);
    if (!home_parts.empty() && shown_inside(parts, home_parts)) {
      const std::string rest = shown_join(parts, home_parts.size());
      return rest.empty() ? "~" : "~/" + rest;
    }
  }
  return "/" + shown_join(parts, 0);
}

}  // namespace

std::string shown_path(const std::string& path, const std::string& start_dir,
                       const std::string& home) {
  const bool start_known = !start_dir.empty() && start_dir[0] == '/';
  if (path.empty() || (path[0] != '/' && !start_known)) return path;
  const std::vector<std::string> parts =
      shown_parts(path[0] == '/' ? path : start_dir + "/" + path);
  if (start_known) {
    const std::vector<std::string> start_parts = shown_parts(start_dir);
    // Strictly longer, because the start directory itself would join to an empty string; it takes
    // the home or root form instead.
    if (parts.size() > start_parts.size() && shown_inside(parts, start_parts)) {
      return shown_join(parts, start_parts.size());
    }
  }
  return shown_rooted(parts, home);
}

std::string shown_dir(const std::string& dir, const std::string& home) {
  return shown_rooted(shown_parts(dir), home);
}

std::string shown_file_in_dir(const std::string& path, const std::string& start_dir,
                              const std::string& home) {
  const bool start_known = !start_dir.empty() && start_dir[0] == '/';
  if (path.empty() || (path[0] != '/' && !start_known)) return path;
  std::vector<std::string> parts = shown_parts(path[0] == '/' ? path : start_dir + "/" + path);
  // The root has no last part to name, and back() needs a non-empty vector.
  if (parts.empty()) return path;
  const std::string name = parts.back();
  parts.pop_back();
  return name + " in " + shown_rooted(parts, home);
}

std::string shown_start_dir() {
  // A failed getcwd is kept too, as an empty string, and relative paths are then shown as given.
  static const std::string start = [] {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
  }();
  return start;
}

namespace {

std::string shown_home() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

}  // namespace

std::string shown_path_here(const std::string& path) {
  return shown_path(path, shown_start_dir(), shown_home());
}

std::string shown_file_in_dir_here(const std::string& path) {
  return shown_file_in_dir(path, shown_start_dir(), shown_home());
}
