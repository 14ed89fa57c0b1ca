// Faults met by Load, one table: a Load that fails for any reason (no such file, one the user may
// not read, a FIFO, a directory, an illegal character, NUL bytes, a file too large) leaves the
// pattern, its name and its saved state as they were, and the file and its directory untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "support/editor.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/watch.h"

namespace {

namespace fs = std::filesystem;

const std::string OLD_TEXT = "{ OLD.VEK  1 X 1 }\r\n*.*\r\n";

// The pattern in memory: OLD.VEK as loaded, then one dot set (unsaved).
std::string load_old(const std::string& dir) {
  if (!pat_dots()) pat_alloc();
  pat_clear();
  hist_reset();
  if (chdir(dir.c_str()) != 0) return "cannot enter the directory; ";
  if (file_load_named("OLD.VEK") != 1) return "OLD.VEK did not load; ";
  hist_begin();
  pat_put(5, 5, 1);
  hist_end();
  return "";
}

struct LoadFault {
  FaultRow row;
  const char* message;
};

void old_only(const Arranged& a) { write_file(a.dir + "/OLD.VEK", OLD_TEXT); }
void with(const Arranged& a, const std::string& bytes) {
  old_only(a);
  write_file(a.dir + "/IN.VEK", bytes);
}
void unreadable(const Arranged& a) {
  with(a, "*\r\n");
  chmod((a.dir + "/IN.VEK").c_str(), 0200);
  chown((a.dir + "/IN.VEK").c_str(), a.user.uid, a.user.gid);
  chmod(a.dir.c_str(), 0777);
}
void illegal(const Arranged& a) { with(a, "{ IN.VEK }\r\n**x*\r\n"); }
void nul_debris(const Arranged& a) { with(a, std::string(8192, '\0')); }
void nul_between_dots(const Arranged& a) { with(a, std::string("**\0##\r\n", 7)); }
void over_the_cap(const Arranged& a) {
  with(a, "*\r\n");
  truncate((a.dir + "/IN.VEK").c_str(), (16L << 20) + 1);
}
void fifo(const Arranged& a) {
  old_only(a);
  mkfifo((a.dir + "/IN.VEK").c_str(), 0644);
}
void directory(const Arranged& a) {
  old_only(a);
  fs::create_directory(a.dir + "/IN.VEK");
}

const char* const CANNOT_OPEN = "Can not open File \"IN.VEK\".";

const LoadFault load_faults[] = {
    // name, arrange, who, limit, small fs, replaced, same file, other name; message
    {{"no such file", old_only, ROOT, 0, 0, false, true, ""}, CANNOT_OPEN},
    {{"a file the user may not read (mode 200)", unreadable, OTHER_USER, 0, 0, false, true, ""}, CANNOT_OPEN},
    {{"a FIFO (not waited on)", fifo, ROOT, 0, 0, false, true, ""}, CANNOT_OPEN},
    {{"a directory", directory, ROOT, 0, 0, false, true, ""}, CANNOT_OPEN},
    {{"an illegal character", illegal, ROOT, 0, 0, false, true, ""}, "Illegal character \"X\""},
    {{"8 KiB of NULs (crash debris)", nul_debris, ROOT, 0, 0, false, true, ""}, "Illegal character \"\\x00\""},
    {{"a NUL between dots", nul_between_dots, ROOT, 0, 0, false, true, ""}, "Illegal character \"\\x00\""},
    {{"over 16 MiB (sparse)", over_the_cap, ROOT, 0, 0, false, true, ""}, "File \"IN.VEK\" is too large."},
};

// In the child: OLD.VEK loaded and edited, then Load of IN.VEK from the File menu; the problems
// seen ("" none).
std::string load_in(const std::string& dir, const std::string& want_message) {
  std::string problems = load_old(dir);
  if (!problems.empty()) return problems;
  test_start_file_menu();
  std::vector<uint8_t> before(pat_dots(), pat_dots() + PATTERN_BYTES);
  const int steps_before = hist_steps();
  std::vector<WatchStep> steps = {w_char('l')};
  for (int i = 0; i < 5; i++) steps.push_back(w_key(HK_BACKSPACE));
  for (char c : std::string("in")) steps.push_back(w_char(c));
  steps.push_back(w_key(HK_ENTER));
  const int at = static_cast<int>(steps.size());
  steps.push_back(w_key(HK_ENTER));  // the message box's key
  steps.push_back(w_key(HK_ESC));
  Shot line;
  watch_start(steps, [&](int i) {
    if (i == at) line = shot(0, 10, 511, 19);
  });
  file_menu();
  if (watch_overrun() || watch_pending()) problems += "the File menu did not take the keys as a Load does; ";
  watch_stop();
  if (!same_shot(message_shot(want_message), line)) problems += "not the message \"" + want_message + "\"; ";
  if (!std::equal(before.begin(), before.end(), pat_dots())) problems += "the pattern changed; ";
  if (doc.name != "OLD.VEK") problems += std::string("the name became ") + doc.name + "; ";
  if (!hist_unsaved()) problems += "the pattern became saved; ";
  if (hist_steps() != steps_before) problems += "a step was added; ";
  return problems;
}

TEST(load_faults, a_failed_load_changes_nothing) {
  std::vector<FaultRow> rows;
  for (const LoadFault& f : load_faults) rows.push_back(f.row);
  FaultTable table;
  table.target = "IN.VEK";
  table.fresh_dir = [] { return make_test_dir("load_fault"); };
  table.write = [](std::size_t i, const std::string& dir) { return load_in(dir, load_faults[i].message); };
  table.said = [](std::size_t) { return std::string(); };
  expect_fault_rows(rows, table);
}

// A file of 3 GiB is refused from its size, before a byte of it is read.
TEST(load_faults, a_huge_file_is_refused_at_once) {
  const std::string dir = make_test_dir("load_fault_huge");
  write_file(dir + "/OLD.VEK", OLD_TEXT);
  const int fd = open((dir + "/IN.VEK").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 3L << 30), 0);
  close(fd);
  const fs::path old = fs::current_path();
  EXPECT_EQ(in_child({}, [&] { return load_in(dir, "File \"IN.VEK\" is too large."); }), "");
  EXPECT_EQ(fs::file_size(dir + "/IN.VEK"), 3ull << 30);
  fs::current_path(old);
}

}  // namespace
