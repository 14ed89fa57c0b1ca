#pragma once
// DOS names to Linux paths, shared by the file and the directory-search services.
#include <string>
#include <vector>

// Turns a DOS name into the path of an entry. Every part is matched without regard to letter
// case: an entry of exactly that spelling first, then one spelt like it in any case (the first
// in name order), then an entry whose short alias it is (see dos_directory). A part ending in
// dots means the part without them ("DOT." is DOT). With last_may_be_new, a last part that
// matches nothing is taken as given (a file about to be created). Returns 1 on success; 0 for a
// name that can name nothing: empty, with a drive part, with "*" or "?", ending in a directory
// separator, with a last part that is empty before its extension (".VEK"), or with a directory
// part that does not exist.
int dos_host_path(const char* name, std::string* path, int last_may_be_new);
// The same for a directory that must exist (the directory part of a search pattern): no
// extension rule, so ".." and hidden directories are names too.
int dos_host_dir(const char* name, std::string* path);

// 1 when a name (upper case) is a DOS 8.3 name: 1 to 8 characters, optionally a dot and 1 to 3
// more, none of them a blank, a control character, a byte above 7Eh or one of "*+,/:;<=>?[\]|.
int dos_is_8_3(const std::string& name);

// One entry of a directory as DOS shows it.
struct DosEntry {
  std::string dos;   // its DOS name: upper case; a short alias for a name that is no 8.3 name
  std::string host;  // its own name
};
// The entries of dir ("" is the current directory), hidden ones (starting with ".") left out,
// in the order of their own names. A Linux name that is no DOS 8.3 name gets a short alias: up
// to six characters of its name (upper case, characters DOS does not allow left out), "~" and
// the first number that makes it unique in the directory, then up to three characters of its
// extension: longname_glyph.vek is LONGNA~1.VEK. The long names are numbered in their sorted
// order, so the same directory always gives the same aliases.
std::vector<DosEntry> dos_directory(const std::string& dir);
