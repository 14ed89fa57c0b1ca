// Faults injected into Save and into the converter's output, one table each: a size limit, a full
// file system, a read-only directory with a writable file, a file of another user and group, a
// hard link, a symbolic link, a FIFO, and each signal that ends the program while it saves over
// and over. Each row compares the old file's bytes, mode, owner, group and links before and after,
// the message shown, the pattern kept, and the directory for stray files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "file/pattern_file.h"
#include "input/mouse.h"
#include "dos/dos.h"
#include "machine/mouse_driver.h"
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
  pat_size = pat_max_size;
  pat_put(0, 0, 1);
  pat_put(30, 7, 1);
  pat_put(120, static_cast<int16_t>(10 * pat_max_size.ysize), 1);
}

std::string saved_text(const char* name) {
  static Pattern current;
  pat_get(&current);
  std::string text;
  DosFile* f = dos_open_memory_write(&text);
  file_write_pattern(f, name, current);
  dos_close(f);
  return text;
}

// Line 1 as a message box draws text there.
Shot message_line(const std::string& text) {
  Shot before = shot(0, 10, 511, 19);
  gr_reset_clip();
  gr_fill_box(0, 10, 511, 19, 0, GR_PSET);
  gr_set_color(15);
  gr_puts(0, 10, text.c_str(), GR_PSET);
  gr_puts(8 * static_cast<int16_t>(text.size()) + 20, 10, "Hit any key.", GR_PSET);
  Shot drawn = shot(0, 10, 511, 19);
  for (int y = before.y1; y <= before.y2; ++y)
    for (int x = before.x1; x <= before.x2; ++x) gr_pset(x, y, before.at(x, y), GR_PSET);
  return drawn;
}

// The editor in this (child) process saves its pattern as OLD.VEK from the File menu in dir;
// returns the problems seen: a message other than want_message ("" for none), a pattern changed.
std::string save_in(const std::string& dir, bool asks_overwrite, const std::string& want_message) {
  if (chdir(dir.c_str()) != 0) return "cannot enter the directory";
  arrange_pattern();
  std::vector<uint8_t> before(pat_dots(), pat_dots() + PATTERN_BYTES);
  std::strcpy(file_name, "OLD.VEK");
  mouse_driver_install(false);
  ms_init();
  gr_init();
  gr_reset_clip();
  ms_pointer_shown = 0;
  ed_cursor_home();
  grid_redraw_all();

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
  } else if (!same_shot(message_line(want_message), line)) {
    problems += "not the message \"" + want_message + "\"; ";
  }
  if (!std::equal(before.begin(), before.end(), pat_dots())) problems += "the pattern changed; ";
  if (pat_size.xsize != pat_max_size.xsize || pat_size.ysize != pat_max_size.ysize) problems += "the size changed; ";
  if (std::strcmp(file_name, "OLD.VEK") != 0) problems += std::string("file_name became ") + file_name + "; ";
  return problems;
}

enum Who { ROOT, OTHER_USER };

// The old file as a row arranges it in dir (as root); the user the save then runs as.
struct Arranged {
  std::string dir;
  TestUser user;
};

struct SaveFault {
  const char* name;
  void (*arrange)(const Arranged& a);
  Who who;
  rlim_t size_limit;
  long small_fs_kib;            // > 0: dir is a full tmpfs of that size
  bool asks;                    // Save finds the old file and asks "Overwrite OK?"
  const char* message;          // "" none
  bool replaced;                // the file then holds the new pattern
  bool same_file;               // the old file is written in place (same inode)
  const char* other_name;       // a second name for the same file ("" none)
};

void plain(const Arranged& a) { write_file(a.dir + "/OLD.VEK", OLD_TEXT); }
void hard_linked(const Arranged& a) {
  plain(a);
  link((a.dir + "/OLD.VEK").c_str(), (a.dir + "/OTHER.VEK").c_str());
}
void user_file_read_only_dir(const Arranged& a) {
  plain(a);
  chown((a.dir + "/OLD.VEK").c_str(), a.user.uid, a.user.gid);
  chmod((a.dir + "/OLD.VEK").c_str(), 0640);
  chmod(a.dir.c_str(), 0555);
}
void root_file_group_writable(const Arranged& a) {
  plain(a);
  chown((a.dir + "/OLD.VEK").c_str(), 0, a.user.gid);
  chmod((a.dir + "/OLD.VEK").c_str(), 0664);
  chown(a.dir.c_str(), a.user.uid, a.user.gid);  // the directory would take a new file
}
void user_file_read_only(const Arranged& a) {
  plain(a);
  chown((a.dir + "/OLD.VEK").c_str(), a.user.uid, a.user.gid);
  chmod((a.dir + "/OLD.VEK").c_str(), 0444);
  chown(a.dir.c_str(), a.user.uid, a.user.gid);
}
void user_file_own_dir(const Arranged& a) {
  plain(a);
  chown((a.dir + "/OLD.VEK").c_str(), a.user.uid, a.user.gid);
  chmod((a.dir + "/OLD.VEK").c_str(), 0604);
  chown(a.dir.c_str(), a.user.uid, a.user.gid);
}
void symbolic_link(const Arranged& a) {
  fs::create_directory(a.dir + "/real");
  write_file(a.dir + "/real/old.vek", OLD_TEXT);
  symlink("real/old.vek", (a.dir + "/OLD.VEK").c_str());
}
void fifo(const Arranged& a) { mkfifo((a.dir + "/OLD.VEK").c_str(), 0644); }

const char* const WRITE_ERROR = "File \"OLD.VEK\" write error.";
const char* const OPEN_ERROR = "File \"OLD.VEK\" open error.";

const SaveFault save_faults[] = {
    // name, arrange, who, limit, small fs, asks, message, replaced, same file, other name
    {"a size limit below the new file", plain, ROOT, 4000, 0, true, WRITE_ERROR, false, true, ""},
    {"a size limit on a hard-linked file (in place)", hard_linked, ROOT, 4000, 0, true, WRITE_ERROR, false, true,
     "OTHER.VEK"},
    {"a full file system", plain, ROOT, 0, 64, true, WRITE_ERROR, false, true, ""},
    {"a full file system, hard-linked file (in place)", hard_linked, ROOT, 0, 64, true, WRITE_ERROR, false, true,
     "OTHER.VEK"},
    {"a writable file in a read-only directory", user_file_read_only_dir, OTHER_USER, 0, 0, true, "", true, true, ""},
    {"a file of another user and group, writable through the group", root_file_group_writable, OTHER_USER, 0, 0,
     true, "", true, true, ""},
    {"a user's own file (replaced by rename, no fault)", user_file_own_dir, OTHER_USER, 0, 0, true, "", true, false,
     ""},
    {"a read-only file", user_file_read_only, OTHER_USER, 0, 0, true, OPEN_ERROR, false, true, ""},
    {"a hard link", hard_linked, ROOT, 0, 0, true, "", true, true, "OTHER.VEK"},
    {"a symbolic link", symbolic_link, ROOT, 0, 0, true, "", true, false, ""},
    {"a FIFO", fifo, ROOT, 0, 0, false, OPEN_ERROR, false, true, ""},
};

TEST(save_faults, save_keeps_the_old_file_in_every_fault) {
  std::string no_user_why;
  std::optional<TestUser> user = test_user(&no_user_why);
  arrange_pattern();
  const std::string new_text = saved_text("OLD.VEK");
  std::vector<std::string> skipped;
  for (const SaveFault& f : save_faults) {
    SCOPED_TRACE(f.name);
    if (f.who == OTHER_USER && !user) {
      skipped.push_back(std::string(f.name) + " (" + no_user_why + ")");
      continue;
    }
    std::string dir = make_test_dir("save_fault");
    std::optional<SmallFs> small;
    if (f.small_fs_kib) {
      small.emplace(dir, f.small_fs_kib);
      if (!small->mounted) {
        skipped.push_back(std::string(f.name) + " (needs root to mount a small tmpfs)");
        continue;
      }
    }
    f.arrange({dir, user.value_or(TestUser{0, 0})});
    if (small) small->fill(0);
    const FileFacts before = file_facts(dir + "/OLD.VEK");
    const std::vector<std::string> entries = directory_entries(dir);

    ChildSetting setting;
    if (f.who == OTHER_USER) setting.user = user;
    setting.size_limit = f.size_limit;
    EXPECT_EQ(in_child(setting, [&] { return save_in(dir, f.asks, f.message); }), "");

    const FileFacts after = file_facts(dir + "/OLD.VEK");
    EXPECT_EQ(facts_differ(before, after, f.same_file), "");
    EXPECT_EQ(after.bytes, f.replaced ? new_text : before.bytes);
    if (*f.other_name) {
      EXPECT_TRUE(read_file(dir + "/" + f.other_name) == after.bytes) << f.other_name << " is another file now";
    }
    EXPECT_EQ(directory_entries(dir), entries) << "a file left behind or lost";
    chmod(dir.c_str(), 0755);
  }
  if (!skipped.empty()) {
    std::string list;
    for (const std::string& s : skipped) list += "\n  " + s;
    GTEST_SKIP() << "rows not run:" << list;
  }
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
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (int run = 0; run < 8; run++) {
      SCOPED_TRACE(std::string(strsignal(sig)) + ", run " + std::to_string(run));
      std::string dir = make_test_dir("save_fault_signal");
      write_file(dir + "/OLD.VEK", OLD_TEXT);
      chmod((dir + "/OLD.VEK").c_str(), 0604);
      const FileFacts before = file_facts(dir + "/OLD.VEK");
      write_file(dir + "/.script.txt", loop);
      std::fflush(nullptr);
      pid_t pid = fork();
      if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        int out = open(".stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(".stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        setenv("YARVO_SCRIPT", ".script.txt", 1);
        execl(YARVO_PROGRAM, YARVO_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
      }
      // Once the loop runs (the first save is there), at a different point each run: its saves
      // take about a millisecond each.
      for (int wait = 0; wait < 20000 && read_file(dir + "/OLD.VEK") != new_text; wait++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::microseconds(700 * run));
      kill(pid, sig);
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig)
          << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status)) : "killed") << "; "
          << read_file(dir + "/.stderr.txt");
      const FileFacts after = file_facts(dir + "/OLD.VEK");
      EXPECT_EQ(facts_differ(before, after, false), "");
      EXPECT_TRUE(after.bytes == OLD_TEXT || after.bytes == new_text) << after.bytes;
      EXPECT_EQ(directory_entries(dir), ours);
    }
  }
}

// --- The converter ------------------------------------------------------------------------------

const std::string OLD_PBM = "P1 1 1 1\n";

// A plain PBM of the largest pattern with a few dots: written back plain it is some 24 KB.
std::string big_pbm() {
  std::string s = "P1\n121 101\n";
  for (int y = 0; y < 101; y++) {
    for (int x = 0; x < 121; x++) s += (x + y) % 7 == 0 ? "1 " : "0 ";
    s += "\n";
  }
  return s;
}

// Runs yarvo-convert in dir with args (in this process's child); "exit N: standard error".
std::string run_convert(const std::string& dir, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    std::string prog = std::string(YARVO_BINARY_DIR) + "/yarvo-convert";
    std::vector<char*> argv = {prog.data()};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string err;
  char buf[1024];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string said = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed";
  return said + ": " + err;
}

// The converter's rows arrange OLD.pbm (the same fixtures as Save's, another name).
void conv_plain(const Arranged& a) { write_file(a.dir + "/OLD.pbm", OLD_PBM); }
void conv_hard_linked(const Arranged& a) {
  conv_plain(a);
  link((a.dir + "/OLD.pbm").c_str(), (a.dir + "/OTHER.pbm").c_str());
}
void conv_user_file_read_only_dir(const Arranged& a) {
  conv_plain(a);
  chown((a.dir + "/OLD.pbm").c_str(), a.user.uid, a.user.gid);
  chmod(a.dir.c_str(), 0555);
}
void conv_root_file_group_writable(const Arranged& a) {
  conv_plain(a);
  chown((a.dir + "/OLD.pbm").c_str(), 0, a.user.gid);
  chmod((a.dir + "/OLD.pbm").c_str(), 0664);
  chown(a.dir.c_str(), a.user.uid, a.user.gid);
}
void conv_user_file_own_dir(const Arranged& a) {
  conv_plain(a);
  chown((a.dir + "/OLD.pbm").c_str(), a.user.uid, a.user.gid);
  chown(a.dir.c_str(), a.user.uid, a.user.gid);
}
void conv_symbolic_link(const Arranged& a) {
  fs::create_directory(a.dir + "/real");
  write_file(a.dir + "/real/old.pbm", OLD_PBM);
  symlink("real/old.pbm", (a.dir + "/OLD.pbm").c_str());
}
void conv_fifo(const Arranged& a) { mkfifo((a.dir + "/OLD.pbm").c_str(), 0644); }
void conv_device(const Arranged& a) { symlink("/dev/null", (a.dir + "/OLD.pbm").c_str()); }
void conv_fifo_input(const Arranged& a) {
  conv_plain(a);
  fs::remove(a.dir + "/../in.pbm");
  mkfifo((a.dir + "/../in.pbm").c_str(), 0644);
}

struct ConvertFault {
  const char* name;
  void (*arrange)(const Arranged& a);
  Who who;
  rlim_t size_limit;
  long small_fs_kib;
  const char* said;  // "exit N: standard error"
  bool replaced;
  bool same_file;
  const char* other_name;
};

const ConvertFault convert_faults[] = {
    {"a size limit below the new file", conv_plain, ROOT, 4000, 0,
     "exit 1: yarvo-convert: OLD.pbm: cannot write (File too large)\n", false, true, ""},
    {"a size limit on a hard-linked file (in place)", conv_hard_linked, ROOT, 4000, 0,
     "exit 1: yarvo-convert: OLD.pbm: cannot write (File too large)\n", false, true, "OTHER.pbm"},
    {"a full file system", conv_plain, ROOT, 0, 64,
     "exit 1: yarvo-convert: OLD.pbm: cannot write (No space left on device)\n", false, true, ""},
    {"a full file system, hard-linked file (in place)", conv_hard_linked, ROOT, 0, 64,
     "exit 1: yarvo-convert: OLD.pbm: cannot write (No space left on device)\n", false, true, "OTHER.pbm"},
    {"a writable file in a read-only directory", conv_user_file_read_only_dir, OTHER_USER, 0, 0, "exit 0: ", true,
     true, ""},
    {"a file of another user and group, writable through the group", conv_root_file_group_writable, OTHER_USER, 0,
     0, "exit 0: ", true, true, ""},
    {"a user's own file (replaced by rename, no fault)", conv_user_file_own_dir, OTHER_USER, 0, 0, "exit 0: ", true,
     false, ""},
    {"a hard link", conv_hard_linked, ROOT, 0, 0, "exit 0: ", true, true, "OTHER.pbm"},
    {"a symbolic link", conv_symbolic_link, ROOT, 0, 0, "exit 0: ", true, false, ""},
    {"a FIFO", conv_fifo, ROOT, 0, 0,
     "exit 1: yarvo-convert: OLD.pbm: is not a regular file (-f replaces files only)\n", false, true, ""},
    {"a link to a device", conv_device, ROOT, 0, 0,
     "exit 1: yarvo-convert: OLD.pbm: is not a regular file (-f replaces files only)\n", false, true, ""},
    {"a FIFO as the input", conv_fifo_input, ROOT, 0, 0,
     "exit 1: yarvo-convert: ../in.pbm: cannot open (not a regular file)\n", false, true, ""},
};

TEST(save_faults, the_converter_keeps_the_old_file_in_every_fault) {
  std::string no_user_why;
  std::optional<TestUser> user = test_user(&no_user_why);
  const std::string root = make_test_dir("convert_fault");
  const std::string dir = root + "/out";
  const std::string input = big_pbm();
  write_file(root + "/in.pbm", input);
  fs::create_directory(dir);
  ASSERT_EQ(run_convert(dir, {"--plain", "../in.pbm", "REF.pbm"}), "exit 0: ");
  const std::string new_bytes = read_file(dir + "/REF.pbm");
  ASSERT_GT(new_bytes.size(), 4000u);

  std::vector<std::string> skipped;
  for (const ConvertFault& f : convert_faults) {
    SCOPED_TRACE(f.name);
    if (f.who == OTHER_USER && !user) {
      skipped.push_back(std::string(f.name) + " (" + no_user_why + ")");
      continue;
    }
    chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::remove(root + "/in.pbm");
    write_file(root + "/in.pbm", input);
    std::optional<SmallFs> small;
    if (f.small_fs_kib) {
      small.emplace(dir, f.small_fs_kib);
      if (!small->mounted) {
        skipped.push_back(std::string(f.name) + " (needs root to mount a small tmpfs)");
        continue;
      }
    }
    f.arrange({dir, user.value_or(TestUser{0, 0})});
    if (small) small->fill(0);
    const FileFacts before = file_facts(dir + "/OLD.pbm");
    const std::vector<std::string> entries = directory_entries(dir);

    ChildSetting setting;
    if (f.who == OTHER_USER) setting.user = user;
    setting.size_limit = f.size_limit;
    EXPECT_EQ(in_child(setting, [&] { return run_convert(dir, {"-f", "--plain", "../in.pbm", "OLD.pbm"}); }), f.said);

    const FileFacts after = file_facts(dir + "/OLD.pbm");
    EXPECT_EQ(facts_differ(before, after, f.same_file), "");
    EXPECT_TRUE(after.bytes == (f.replaced ? new_bytes : before.bytes)) << "OLD.pbm holds " << after.bytes.size() << " bytes";
    if (*f.other_name) {
      EXPECT_TRUE(read_file(dir + "/" + f.other_name) == after.bytes) << f.other_name << " is another file now";
    }
    EXPECT_EQ(directory_entries(dir), entries) << "a file left behind or lost";
  }
  chmod(dir.c_str(), 0755);
  if (!skipped.empty()) {
    std::string list;
    for (const std::string& s : skipped) list += "\n  " + s;
    GTEST_SKIP() << "rows not run:" << list;
  }
}

// A signal while the converter writes: it ends as the signal ends it, with the old file or the
// new one, whole, and nothing left beside it.
TEST(save_faults, a_signal_during_a_conversion_leaves_a_whole_file_and_nothing_else) {
  const std::string root = make_test_dir("convert_fault_signal");
  const std::string dir = root + "/out";
  write_file(root + "/in.pbm", big_pbm());
  fs::create_directory(dir);
  ASSERT_EQ(run_convert(dir, {"--plain", "../in.pbm", "REF.pbm"}), "exit 0: ");
  const std::string new_bytes = read_file(dir + "/REF.pbm");
  fs::remove(dir + "/REF.pbm");
  const std::string prog = std::string(YARVO_BINARY_DIR) + "/yarvo-convert";
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (int run = 0; run < 10; run++) {
      SCOPED_TRACE(std::string(strsignal(sig)) + ", run " + std::to_string(run));
      write_file(dir + "/OLD.pbm", OLD_PBM);
      const FileFacts before = file_facts(dir + "/OLD.pbm");
      std::fflush(nullptr);
      pid_t pid = fork();
      if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(prog.c_str(), prog.c_str(), "-f", "--plain", "../in.pbm", "OLD.pbm", static_cast<char*>(nullptr));
        _exit(127);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300 * run));
      kill(pid, sig);
      int status = 0;
      waitpid(pid, &status, 0);
      const FileFacts after = file_facts(dir + "/OLD.pbm");
      EXPECT_EQ(facts_differ(before, after, false), "");
      EXPECT_TRUE(after.bytes == OLD_PBM || after.bytes == new_bytes) << after.bytes.size() << " bytes";
      EXPECT_EQ(directory_entries(dir), std::vector<std::string>{"OLD.pbm"});
    }
  }
}

}  // namespace
