/*
 * Finds the Linux path behind a DOS-style name, and gives the entries of a directory DOS names.
 * Both path lookups go through dos_resolve, which splits the name and has dos_match_entry find
 * each part within the path built so far. For a part spelt like no entry that could be an alias,
 * dos_match_entry searches the list from dos_directory. Aliases are stored nowhere but worked out
 * afresh from the directory's contents, so they can change when those do.
 */
#include "dos/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "base/chars.h"

static int dos_same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (ch_upper(*a) != ch_upper(*b)) return 0;
  }
  // Equal only if both strings end together: VEK against VEKT stops with 0 against T.
  return *a == *b;
}

static std::string dos_upper_copy(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = ch_upper(c);
  return u;
}

static int dos_is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string dos_join(const std::string& dir, const std::string& part) {
  if (dir.empty()) return part;
  if (dir.back() == '/') return dir + part;
  return dir + "/" + part;
}

static const char dos_refused_chars[] = "\"*+,/:;<=>?[\\]|";

// A character DOS allows in a name or an extension.
static int dos_name_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // The range also shuts out blanks and every byte above 7Eh, and with them all non-ASCII letters.
  return u >= 0x21 && u <= 0x7E && c != '.' && !std::strchr(dos_refused_chars, c);
}

int dos_is_8_3(const std::string& name) {
  size_t dot = name.find('.');
  if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return 0;
  size_t base = dot == std::string::npos ? name.size() : dot;
  size_t ext = dot == std::string::npos ? 0 : name.size() - dot - 1;
  if (base < 1 || base > 8 || ext > 3) return 0;
  if (dot != std::string::npos && ext == 0) return 0;  // "NAME." is NAME to DOS
  for (char c : name) {
    if (c != '.' && !dos_name_char(c)) return 0;
  }
  return 1;
}

// The characters of s that DOS allows, upper case, at most max of them.
static std::string dos_alias_part(const std::string& s, size_t max) {
  std::string out;
  for (char c : s) {
    // Refused characters are dropped and do not count towards max: "my file" with max 6 gives
    // MYFILE.
    if (out.size() == max) break;
    if (dos_name_char(c)) out += ch_upper(c);
  }
  return out;
}

std::vector<DosEntry> dos_directory(const std::string& dir) {
  std::vector<DosEntry> entries;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return entries;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    entries.push_back({"", e->d_name});
  }
  closedir(d);
  // Alias numbers are given out in this order, which makes them independent of the order readdir
  // returns.
  std::sort(entries.begin(), entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.host < b.host; });

  std::set<std::string> taken;
  // Names that are 8.3 already are all claimed before the first alias is made, so an alias cannot
  // take the name of an actual file. Names that differ only in case share one DOS name here.
  for (DosEntry& e : entries) {
    std::string upper = dos_upper_copy(e.host);
    if (dos_is_8_3(upper)) {
      e.dos = upper;
      taken.insert(upper);
    }
  }
  // The next number to try for each stem and extension, so that many long names of one start
  // cost no more than a few.
  std::map<std::string, long> next_number;
  for (DosEntry& e : entries) {
    if (!e.dos.empty()) continue;
    std::string stem = e.host;
    std::string ext;
    size_t dot = e.host.rfind('.');
    if (dot != std::string::npos) {
      stem = e.host.substr(0, dot);
      ext = dos_alias_part(e.host.substr(dot + 1), 3);
    }
    // n refers to the map's own entry, so the number reached is kept for the next name with this
    // stem and extension.
    long& n = next_number[dos_alias_part(stem, 6) + "." + ext];
    for (n = n < 1 ? 1 : n;; ++n) {
      const std::string number = "~" + std::to_string(n);
      // The number eats into the stem to stay within 8 characters: ~1 leaves 6 as in LONGNA~1, ~10
      // leaves 5 as in LONGN~10.
      const size_t room = number.size() < 8 ? 8 - number.size() : 0;
      std::string alias = dos_alias_part(stem, std::min<size_t>(6, room)) + number;
      if (!ext.empty()) alias += "." + ext;
      if (taken.insert(alias).second) {
        e.dos = alias;
        break;
      }
    }
  }
  return entries;
}

// The entry of dir spelt like part: exactly, then in any case (the first in name order, so that
// the choice never depends on the directory's order), then by its short alias. A directory when
// must_be_dir.
static int dos_match_entry(const std::string& dir, const std::string& part, int must_be_dir,
                           std::string* found) {
  std::string exact = dos_join(dir, part);
  struct stat st;
  // lstat lets a link whose target is missing count as an entry; when a directory is wanted, the
  // target is examined.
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
  if (!names.empty()) {
    *found = *std::min_element(names.begin(), names.end());
    return 1;
  }
  if (part.find('~') == std::string::npos) return 0;  // no alias
  const std::string upper = dos_upper_copy(part);
  for (const DosEntry& e : dos_directory(dir)) {
    // A DOS name that is only the entry's own name in upper case was covered by the search above;
    // what is left are made-up aliases.
    if (e.dos != upper || e.dos == dos_upper_copy(e.host)) continue;
    if (must_be_dir && !dos_is_directory(dos_join(dir, e.host))) return 0;
    *found = e.host;
    return 1;
  }
  return 0;
}

static int dos_special_part(const std::string& part) { return part == "." || part == ".."; }

// A last part that DOS could not create: nothing before its extension (".VEK", "..VEK").
static int dos_empty_file_part(const std::string& part) {
  size_t dot = part.rfind('.');
  if (dot == std::string::npos) return part.empty();
  // True when only dots come before the last dot: for ..VEK the first other character is at 2 and
  // the last dot at 1; for A.VEK they are at 0 and 1.
  return part.find_first_not_of('.') >= dot;
}

static int dos_resolve(const char* name, std::string* path, int last_may_be_new, int is_file) {
  if (!name || !*name) return 0;
  if (std::strpbrk(name, ":*?")) return 0;
  const char tail = name[std::strlen(name) - 1];
  if (tail == '/' || tail == '\\') return 0;  // a directory is no file name

  std::vector<std::string> parts;
  std::string part;
  for (const char* p = name;; ++p) {
    // The closing null ends a part just as a separator does; doubled separators give empty parts,
    // which are skipped.
    if (*p == '/' || *p == '\\' || *p == 0) {
      if (!part.empty()) {
        // Trailing dots say "no extension": DOT. is DOT.
        if (!dos_special_part(part)) {
          size_t keep = part.find_last_not_of('.');
          part.erase(keep == std::string::npos ? 0 : keep + 1);
        }
        if (part.empty()) return 0;
        parts.push_back(part);
      }
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  if (parts.empty()) return 0;
  if (is_file && (dos_special_part(parts.back()) || dos_empty_file_part(parts.back()))) return 0;

  std::string result = (name[0] == '/' || name[0] == '\\') ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const int last = i + 1 == parts.size();
    if (dos_special_part(parts[i])) {
      result = dos_join(result, parts[i]);
      continue;
    }
    std::string found;
    // Every part but the last must be a directory, and the last too when no file is asked for.
    if (!dos_match_entry(result, parts[i], !last || !is_file, &found)) {
      if (!last || !last_may_be_new) return 0;
      found = parts[i];
    }
    result = dos_join(result, found);
  }
  *path = result;
  return 1;
}

int dos_host_path(const char* name, std::string* path, int last_may_be_new) {
  return dos_resolve(name, path, last_may_be_new, 1);
}

int dos_host_dir(const char* name, std::string* path) { return dos_resolve(name, path, 0, 0); }
