// Faults injected into Save, one table: a size limit, a full file system, a read-only directory
// with a writable file, a file of another user and group, a hard link, a symbolic link, a FIFO,
// and each signal that ends the program while it saves over and over. Each row compares the old
// file's bytes, mode, owner, group and links before and after, the message shown, the pattern
// kept, and the directory for stray files. (The converter's table is beside its tests.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/document.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "pattern/pattern_file.h"
#include "input/mouse.h"
#include "dos/dos.h"
#include "machine/mouse_driver.h"
#include "support/editor.h"
#include "support/faults.h"
#include "support/run.h"
#include "support/watch.h"

namespace {

namespace fs = std::filesystem;

const std::string OLD_TEXT = "{ OLD.VEK  0 X 0 }\r\n      {0}\r\n{000}  *\r\n";

// The pattern saved in every row: the largest, so that it needs more room than the old file.
void arrange_pattern() {
  if (!pat_dots()) pat_alloc();
  pat_clear();
  pat_state.size = pat_max_size;
  pat_put(0, 0, 1);
  pat_put(30, 7, 1);
  pat_put(120, static_cast<int16_t>(10 * pat_max_size.ysize), 1);
}

std::string saved_text(const char* name) {
  static Pattern current;
  pat_get(&current);
  return file_pattern_text(name, current, PATTERN_CHARS_DEFAULT);
}

// The editor in this (child) process saves its pattern as OLD.VEK from the File menu in dir;
// returns the problems seen: a message other than want_message ("" for none), a pattern changed.
std::string save_in(const std::string& dir, bool asks_overwrite, const std::string& want_message) {
  if (chdir(dir.c_str()) != 0) return "cannot enter the directory";
  arrange_pattern();
  std::vector<uint8_t> before(pat_dots(), pat_dots() + PATTERN_BYTES);
  doc.name = "OLD.VEK";
  test_start_file_menu();

  std::vector<WatchStep> steps = {w_char('s'), w_key(HK_ENTER)};
  if (asks_overwrite) steps.push_back(w_char('y'));
  const int at = static_cast<int>(steps.size());
  if (!want_message.empty()) steps.push_back(w_key(HK_ENTER));  // the message box's key
  steps.push_back(w_key(HK_ESC));
  Shot line;
  watch_start(steps, [&](int i) {
    if (i == at) line = shot(0, 10, 511, 19);
  });
  file_menu();
  std::string problems;
  if (watch_overrun() || watch_pending()) problems += "the File menu did not take the keys as a save does; ";
  int beeps = watch_beeps();
  watch_stop();
  if (want_message.empty()) {
    if (beeps) problems += "a message was shown; ";
  } else if (!same_shot(message_shot(want_message), line)) {
    problems += "not the message \"" + want_message + "\"; ";
  }
  if (!std::equal(before.begin(), before.end(), pat_dots())) problems += "the pattern changed; ";
  if (pat_state.size.xsize != pat_max_size.xsize || pat_state.size.ysize != pat_max_size.ysize) problems += "the size changed; ";
  if (doc.name != "OLD.VEK") problems += std::string("the name became ") + doc.name + "; ";
  return problems;
}

struct SaveFault {
  FaultRow row;
  bool asks;            // Save finds the old file and asks "Overwrite OK?"
  const char* message;  // "" none
};

const char* const WRITE_ERROR = "File \"OLD.VEK\" write error.";
const char* const OPEN_ERROR = "File \"OLD.VEK\" open error.";

const SaveFault save_faults[] = {
    // name, arrange, who, limit, small fs, replaced, same file, other name; asks, message
    {{"a size limit below the new file", arrange_plain, ROOT, 4000, 0, false, true, ""}, true, WRITE_ERROR},
    {{"a size limit on a hard-linked file (in place)", arrange_hard_linked, ROOT, 4000, 0, false, true,
      "OTHER.VEK"},
     true, WRITE_ERROR},
    {{"a full file system", arrange_plain, ROOT, 0, 64, false, true, ""}, true, WRITE_ERROR},
    {{"a full file system, hard-linked file (in place)", arrange_hard_linked, ROOT, 0, 64, false, true,
      "OTHER.VEK"},
     true, WRITE_ERROR},
    {{"a writable file in a read-only directory", arrange_user_file_read_only_dir, OTHER_USER, 0, 0, true, true,
      ""},
     true, ""},
    {{"a file of another user and group, writable through the group", arrange_root_file_group_writable,
      OTHER_USER, 0, 0, true, true, ""},
     true, ""},
    {{"a user's own file (replaced by rename, no fault)", arrange_user_file_own_dir, OTHER_USER, 0, 0, true, false,
      ""},
     true, ""},
    {{"a write-only file (mode 200): asked about like any other", arrange_user_file_write_only, OTHER_USER, 0, 0,
      true, false, ""},
     true, ""},
    {{"a read-only file", arrange_user_file_read_only, OTHER_USER, 0, 0, false, true, ""}, true, OPEN_ERROR},
    {{"a hard link", arrange_hard_linked, ROOT, 0, 0, true, true, "OTHER.VEK"}, true, ""},
    {{"a symbolic link", arrange_symbolic_link, ROOT, 0, 0, true, false, ""}, true, ""},
    {{"a FIFO", arrange_fifo, ROOT, 0, 0, false, true, ""}, false, OPEN_ERROR},
    {{"a file with an ACL and a user attribute (replaced by rename)", arrange_with_acl, ROOT, 0, 0, true, false,
      ""},
     true, ""},
};

TEST(save_faults, save_keeps_the_old_file_in_every_fault) {
  arrange_pattern();
  std::vector<FaultRow> rows;
  for (const SaveFault& f : save_faults) rows.push_back(f.row);
  FaultTable table;
  table.target = "OLD.VEK";
  table.old_bytes = OLD_TEXT;
  table.new_bytes = saved_text("OLD.VEK");
  table.fresh_dir = [] { return make_test_dir("save_fault"); };
  table.write = [](std::size_t i, const std::string& dir) {
    return save_in(dir, save_faults[i].asks, save_faults[i].message);
  };
  table.said = [](std::size_t) { return std::string(); };
  expect_fault_rows(rows, table);
}

// The real program saves over OLD.VEK again and again until a signal ends it: it ends with 128 +
// the signal, and the file is the old one or the new one, whole, with nothing left beside it.
TEST(save_faults, a_signal_during_a_save_loop_leaves_a_whole_file_and_nothing_else) {
  const std::string first = "key d Enter Esc\nkey f s\ntype OLD\nkey Enter y\n";
  std::string loop = first;
  for (int i = 0; i < 400; i++) loop += "key s Enter y\n";
  const std::vector<std::string> ours = {".script.txt", ".stderr.txt", ".stdout.txt", "OLD.VEK"};
  std::string ref_dir = make_test_dir("save_fault_signal_ref");
  write_file(ref_dir + "/OLD.VEK", OLD_TEXT);
  ASSERT_EQ(run_program(ref_dir, first + "key Esc f q y\n").status, 0);
  const std::string new_text = read_file(ref_dir + "/OLD.VEK");
  ASSERT_NE(new_text, OLD_TEXT);
  SignalRuns s;
  s.runs = 8;
  s.target = "OLD.VEK";
  s.old_bytes = OLD_TEXT;
  s.new_bytes = new_text;
  s.entries = ours;
  s.status_tells_the_signal = true;
  s.arrange = [] {
    std::string dir = make_test_dir("save_fault_signal");
    write_file(dir + "/OLD.VEK", OLD_TEXT);
    chmod((dir + "/OLD.VEK").c_str(), 0604);
    return dir;
  };
  s.start = [&](const std::string& dir) {
    RunSetting setting;
    setting.script = loop;
    return start_program(test_editor_path(), dir, {}, setting);
  };
  // Once the loop runs (the first save is there), at a different point each run: its saves take
  // about a millisecond each.
  s.wait = [&](const std::string& dir, int run) {
    for (int wait = 0; wait < 20000 && read_file(dir + "/OLD.VEK") != new_text; wait++)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(700 * run));
  };
  expect_signals_leave_a_whole_file(s);
}

}  // namespace
