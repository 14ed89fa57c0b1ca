#pragma once
// Paths as the desktop shows them (the window's title, the close question, the start-up box):
// a file inside the directory the program started in relative to it ("my glyphs/a.vek"), else
// one inside the home directory after "~" ("~/glyphs/a.vek"), else from the root. "." and ".."
// parts and doubled separators are taken out by name alone; links are not followed.
#include <string>

// path as shown, for a program started in start_dir (absolute; "" when unknown: a relative path
// is then shown as it is) with the home directory home ("" for none).
std::string shown_path(const std::string& path, const std::string& start_dir,
                       const std::string& home);
// A directory as shown in words of its own: always from the root or after "~" ("~", "~/glyphs",
// "/srv/fonts"), never relative.
std::string shown_dir(const std::string& dir, const std::string& home);
// A file in words ("YARVO.CFG in ~/glyphs"): its own name and the directory it is in as
// shown_dir shows it.
std::string shown_file_in_dir(const std::string& path, const std::string& start_dir,
                              const std::string& home);

// The same for this run: the directory the program started in (taken at its first use, before
// anything changes it) and $HOME.
std::string shown_path_here(const std::string& path);
std::string shown_file_in_dir_here(const std::string& path);
std::string shown_start_dir();
