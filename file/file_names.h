#pragma once
// The rules by which Load and Save turn a typed name into a file, with no screen behind them.
// - Names are held upper case as DOS holds them; ".VEK" is added to a name whose last part has
//   no extension ("NAME." has one: the dot, and is the file NAME).
// - A name is looked up in its exact spelling first: "a" finds a.vek before A.VEK; any other
//   letter case next, then the short aliases of long Linux names (dos/dos.h).
// - The file that goes with the pattern is the document's (editor/document.h): while the pattern's
//   name is the one it was loaded or saved under, Save writes that very file.
#include <cstdint>
#include <string>

#include "pattern/pattern_file.h"

constexpr int FILE_NAME_MAX = PATTERN_NAME_MAX;  // what the name field holds
constexpr int FILE_PATH_MAX = 4095;   // the longest name the command line gives: a Linux path
// Room for the longest name plus ".VEK" (a typed directory plus a chosen 8.3 name is shorter).
constexpr int FILE_NAME_BYTES = FILE_PATH_MAX + 4 + 1;

// A name as typed, as the pattern holds it and as it is looked up.
struct FileName {
  std::string held;      // upper case, with the default extension added
  std::string spelling;  // as typed, an added extension in the letter case of the name
};
// ext: add the default extension where the last part has none (a name from the list has its own).
FileName file_name_of(const char* typed, bool ext);

int16_t file_has_wildcard(const char* name);

// The Linux path Load reads for the name: "" for a name that names no file.
std::string file_load_path(const FileName& name);
// Where Save writes the name, each path resolved and looked at once: the file Load opened or Save
// wrote while the pattern's name is unchanged (and that file still names itself); else an
// existing file of that name, its exact spelling first; else a new file of the held name.
struct FileSaveTarget {
  std::string path;     // its Linux path, "" for a name that can name nothing
  bool exists = false;  // a regular file is there now, which the write replaces
};
FileSaveTarget file_save_target(const FileName& name);
