#pragma once
// Files and directories for tests: a fresh directory each, whole files read and written, the
// current directory changed for a while, and writes made to fail past a size.
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

// A fresh empty directory under the build tree for one test: test-dirs/FOLDER/name (and no
// name-state beside it, the state directory of the programs run there).
std::string make_test_dir(const std::string& name);
// FOLDER: the one of this test program, which defines it (the machine's name, "convert").
const char* test_dirs_folder();
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// A .VEK file as the writer makes it: rows given as '*' (set) and '.', padded with clear dots.
std::string vek_text(const std::string& name, int xsize, int ysize, std::vector<std::string> rows);
// Dates path back by seconds (its times of access and modification), and first all in it when it is a
// directory; a link itself, never what it leads to.
void date_back(const std::string& path, int seconds);
// The names of what dir holds, sorted.
std::vector<std::string> directory_entries(const std::string& dir);

// Makes dir the current directory for as long as it lives, then goes back.
struct InDirectory {
  std::filesystem::path old = std::filesystem::current_path();
  explicit InDirectory(const std::string& dir) { std::filesystem::current_path(dir); }
  ~InDirectory() { std::filesystem::current_path(old); }
};

// Makes writes to ordinary files fail past a few bytes, for as long as it lives (also as root).
struct FileSizeLimit {
  rlimit old{};
  void (*old_handler)(int);
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
};
