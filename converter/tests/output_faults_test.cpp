// Faults injected into the converter's output, one table: a size limit, a full file system, a
// read-only directory with a writable file, a file of another user and group, a hard link, a
// symbolic link, a FIFO, a device, a FIFO as the input; and each signal that ends it while it
// writes. Each row compares the old file's bytes, mode, owner, group and links before and after,
// the message, and the directory for stray files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/faults.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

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

// Runs yarvo-convert in dir with args; "exit N: standard error". Its output goes to said/ beside
// dir, open to every user, and is removed again, so that the next row may run as another user.
std::string run_convert(const std::string& dir, const std::vector<std::string>& args) {
  RunSetting setting;
  setting.out_dir = dir + "/../said";
  RunResult r = run_in(YARVO_CONVERT, dir, args, setting);
  fs::remove(setting.out_dir + "/.stdout.txt");
  fs::remove(setting.out_dir + "/.stderr.txt");
  return (r.status >= 0 ? "exit " + std::to_string(r.status) : std::string("killed")) + ": " + r.err;
}

// Besides the targets Save's table arranges: a link to a device, and a FIFO as the input.
void conv_device(const Arranged& a) { symlink("/dev/null", (a.dir + "/OLD.pbm").c_str()); }
void conv_fifo_input(const Arranged& a) {
  arrange_plain(a);
  fs::remove(a.dir + "/../in.pbm");
  mkfifo((a.dir + "/../in.pbm").c_str(), 0644);
}

struct ConvertFault {
  FaultRow row;
  const char* said;  // "exit N: standard error"
};

const ConvertFault convert_faults[] = {
    // name, arrange, who, limit, small fs, replaced, same file, other name; what it says
    {{"a size limit below the new file", arrange_plain, ROOT, 4000, 0, false, true, ""},
     "exit 1: yarvo-convert: OLD.pbm: cannot write (File too large)\n"},
    {{"a size limit on a hard-linked file (in place)", arrange_hard_linked, ROOT, 4000, 0, false, true, "OTHER.pbm"},
     "exit 1: yarvo-convert: OLD.pbm: cannot write (File too large)\n"},
    {{"a full file system", arrange_plain, ROOT, 0, 64, false, true, ""},
     "exit 1: yarvo-convert: OLD.pbm: cannot write (No space left on device)\n"},
    {{"a full file system, hard-linked file (in place)", arrange_hard_linked, ROOT, 0, 64, false, true, "OTHER.pbm"},
     "exit 1: yarvo-convert: OLD.pbm: cannot write (No space left on device)\n"},
    {{"a writable file in a read-only directory", arrange_user_file_read_only_dir, OTHER_USER, 0, 0, true, true, ""},
     "exit 0: "},
    {{"a file of another user and group, writable through the group", arrange_root_file_group_writable, OTHER_USER, 0,
      0, true, true, ""},
     "exit 0: "},
    {{"a user's own file (replaced by rename, no fault)", arrange_user_file_own_dir, OTHER_USER, 0, 0, true, false, ""},
     "exit 0: "},
    {{"a hard link", arrange_hard_linked, ROOT, 0, 0, true, true, "OTHER.pbm"}, "exit 0: "},
    {{"a symbolic link", arrange_symbolic_link, ROOT, 0, 0, true, false, ""}, "exit 0: "},
    {{"a FIFO", arrange_fifo, ROOT, 0, 0, false, true, ""},
     "exit 1: yarvo-convert: OLD.pbm: is not a regular file (-f replaces files only)\n"},
    {{"a link to a device", conv_device, ROOT, 0, 0, false, true, ""},
     "exit 1: yarvo-convert: OLD.pbm: is not a regular file (-f replaces files only)\n"},
    {{"a FIFO as the input", conv_fifo_input, ROOT, 0, 0, false, true, ""},
     "exit 1: yarvo-convert: ../in.pbm: cannot open (not a regular file)\n"},
    {{"a file with an ACL and a user attribute (replaced by rename)", arrange_with_acl, ROOT, 0, 0, true, false, ""},
     "exit 0: "},
};

TEST(output_faults, the_converter_keeps_the_old_file_in_every_fault) {
  const std::string root = make_test_dir("convert_fault");
  const std::string dir = root + "/out";
  const std::string input = big_pbm();
  write_file(root + "/in.pbm", input);
  fs::create_directory(dir);
  fs::create_directory(root + "/said");
  chmod((root + "/said").c_str(), 0777);
  ASSERT_EQ(run_convert(dir, {"--plain", "../in.pbm", "REF.pbm"}), "exit 0: ");
  const std::string new_bytes = read_file(dir + "/REF.pbm");
  ASSERT_GT(new_bytes.size(), 4000u);

  std::vector<FaultRow> rows;
  for (const ConvertFault& f : convert_faults) rows.push_back(f.row);
  FaultTable table;
  table.target = "OLD.pbm";
  table.old_bytes = OLD_PBM;
  table.new_bytes = new_bytes;
  table.fresh_dir = [&] {
    chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::remove(root + "/in.pbm");
    write_file(root + "/in.pbm", input);
    return dir;
  };
  table.write = [](std::size_t, const std::string& d) {
    return run_convert(d, {"-f", "--plain", "../in.pbm", "OLD.pbm"});
  };
  table.said = [](std::size_t i) { return std::string(convert_faults[i].said); };
  expect_fault_rows(rows, table);
}

// A signal while the converter writes: it ends as the signal ends it, with the old file or the
// new one, whole, and nothing left beside it.
TEST(output_faults, a_signal_during_a_conversion_leaves_a_whole_file_and_nothing_else) {
  const std::string root = make_test_dir("convert_fault_signal");
  const std::string dir = root + "/out";
  write_file(root + "/in.pbm", big_pbm());
  fs::create_directory(dir);
  RunSetting setting;
  setting.out_dir = root;
  ASSERT_EQ(run_in(YARVO_CONVERT, dir, {"--plain", "../in.pbm", "REF.pbm"}, setting).status, 0);
  const std::string new_bytes = read_file(dir + "/REF.pbm");
  fs::remove(dir + "/REF.pbm");
  SignalRuns s;
  s.runs = 10;
  s.target = "OLD.pbm";
  s.old_bytes = OLD_PBM;
  s.new_bytes = new_bytes;
  s.entries = {"OLD.pbm"};
  s.status_tells_the_signal = false;
  s.arrange = [&] {
    write_file(dir + "/OLD.pbm", OLD_PBM);
    return dir;
  };
  s.start = [&](const std::string& d) {
    return start_program(YARVO_CONVERT, d, {"-f", "--plain", "../in.pbm", "OLD.pbm"}, setting);
  };
  s.wait = [](const std::string&, int run) { std::this_thread::sleep_for(std::chrono::microseconds(300 * run)); };
  expect_signals_leave_a_whole_file(s);
}

}  // namespace
