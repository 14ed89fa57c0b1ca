/*
 * Reads, writes, dates and lists the files that tests work on, builds pattern text for them and
 * prepares their directories. FileSizeLimit makes writes in the test process itself fail for as
 * long as the object lives.
 */
#include "support/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened yields "", the same as an empty one.
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string vek_text(const std::string& name, int xsize, int ysize, std::vector<std::string> rows) {
  // Size 2 x 2 gives 21 columns and 21 rows. Missing rows and short ones are filled with dots,
  // longer ones cut. Row numbers and the ruler's indent both take 7 characters, so each digit
  // stands above its column.
  const int w = 10 * xsize + 1, h = 10 * ysize + 1;
  std::string s = "{ " + name + "  " + std::to_string(xsize) + " X " + std::to_string(ysize) + " }\r\n      {";
  for (int i = 0; i < w; ++i) s += static_cast<char>('0' + i % 10);
  s += "}\r\n";
  rows.resize(h);
  for (int r = 0; r < h; ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "{%03d}  ", r);
    std::string row = rows[r];
    row.resize(w, '.');
    s += number + row + "\r\n";
  }
  return s;
}

void date_back(const std::string& path, int seconds) {
  std::error_code ec;
  // symlink_status keeps the recursion out of linked directories; the link itself is dated, as
  // utimensat does not follow it either.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
    for (const auto& e : std::filesystem::directory_iterator(path, ec)) date_back(e.path().string(), seconds);
  struct timespec when[2];
  clock_gettime(CLOCK_REALTIME, &when[0]);
  when[0].tv_sec -= seconds;
  when[1] = when[0];
  utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW);
}

std::string make_test_dir(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(YARVO_BINARY_DIR) / "test-dirs" / test_dirs_folder() / name;
  std::error_code ec;
  // An earlier run may have left the directory read-only, and remove_all could not empty it then
  // without root.
  if (std::filesystem::exists(p)) {
    std::filesystem::permissions(p, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(p, ec);
  std::filesystem::remove_all(p.string() + "-state", ec);  // where its recovery files may go
  std::filesystem::create_directories(p);
  return p.string();
}

std::vector<std::string> directory_entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  old_handler = signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit drops; the hard one stays, so the destructor can raise it again without
  // root.
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
}
