/*
 * Checks DOS-style file access against real host files: text lines, names in any letter case,
 * wildcard searches with short aliases, and the shell. Most tests build files in a test directory
 * and enter it, because the names they pass are relative to it. read_lines and names_found run a
 * reader or a search to its end, so that a test can compare whole lists. Written text is buffered,
 * so a file is compared only after dos_close.
 */
#include "dos/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"

namespace {

using namespace std::literals;
namespace fs = std::filesystem;

// n is the buffer size with the closing zero, so a piece holds at most n - 1 characters. The line
// returned is the caller's own buffer, which the next call overwrites; hence the copy into a
// string.
std::vector<std::string> read_lines(DosFile* f, int n) {
  std::vector<std::string> lines;
  std::vector<char> buf(n + 8, '#');
  while (char* line = dos_read_line(f, buf.data(), n)) {
    EXPECT_EQ(line, buf.data());
    lines.emplace_back(line);
    EXPECT_LE(static_cast<int>(lines.back().size()), n - 1);
  }
  EXPECT_EQ(dos_read_line(f, buf.data(), n), nullptr);  // and it stays at the end
  return lines;
}

// The first name arrives with dos_find_first, so the loop stores before it asks for the next. A
// pattern without a match gives nullptr, and then there is no search to close.
std::vector<std::string> names_found(const char* pattern) {
  std::vector<std::string> names;
  char name[DOS_FIND_NAME_BYTES];
  DosFind* f = dos_find_first(pattern, name);
  if (!f) return names;
  do names.emplace_back(name);
  while (dos_find_next(f, name));
  dos_find_close(f);
  return names;
}

// With n = 4 a piece holds three characters, so abcdefgh comes as abc, def and gh with its line
// feed. A dropped CR takes no room: abc fills the piece and the line feed comes alone. The
// literals are split after \x1A because the letters that follow would be read as further hex
// digits.
TEST(dos, reads_dos_text_lines) {
  struct Case {
    const char* name;
    std::string_view input;
    int n;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF and bare LF", "ab\r\ncd\nef", 16, {"ab\n", "cd\n", "ef"}},
      {"a CR anywhere is dropped", "a\rb\r\r\n\rc", 16, {"ab\n", "c"}},
      {"Ctrl+Z ends the input", "ab\ncd\x1A" "ef\ngh\n", 16, {"ab\n", "cd"}},
      {"Ctrl+Z at the start", "\x1A" "ab\n", 16, {}},
      {"a long line comes in parts", "abcdefgh\nij\n", 4, {"abc", "def", "gh\n", "ij\n"}},
      {"dropped CRs do not count", "\r\r\rabc\r\n", 4, {"abc", "\n"}},
      {"empty input", "", 16, {}},
      {"only a line feed", "\n", 16, {"\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosFile* f = dos_open_memory(c.input.data(), c.input.size());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_lines(f, c.n), c.lines);
    // Reaching the end or a Ctrl+Z is no error, so closing still reports success.
    EXPECT_EQ(dos_close(f), 1);
  }
}

// Each line feed gets its own CR, also when two stand together. Reading drops the CRs again, so
// the text survives the round trip.
TEST(dos, writes_line_feeds_as_cr_lf) {
  std::string path = make_test_dir("dos_write") + "/OUT.TXT";
  DosFile* f = dos_open_write(path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos_write(f, "one\ntwo"), 1);
  EXPECT_EQ(dos_write(f, "\n\n"), 1);
  EXPECT_EQ(dos_close(f), 1);
  EXPECT_EQ(read_file(path), "one\r\ntwo\r\n\r\n");

  // and reads back as it was written
  f = dos_open_read(path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_lines(f, 80), (std::vector<std::string>{"one\n", "two\n", "\n"}));
  dos_close(f);
}

TEST(dos, close_reports_data_that_did_not_reach_the_file) {
  std::string path = make_test_dir("dos_write_fails") + "/OUT.TXT";
  DosFile* f = dos_open_write(path.c_str());
  ASSERT_NE(f, nullptr);
  // Set after the file is open, so that only the writing of the data can fail.
  FileSizeLimit limit(10);
  EXPECT_EQ(dos_write(f, "a line longer than ten bytes\n"), 1);  // still in the buffer
  // The write above reported 1 although the text does not fit in ten bytes. Only the result of
  // dos_close tells whether a file was saved, so callers have to look at it.
  EXPECT_EQ(dos_close(f), 0);
}

// Directories and file names are both matched without regard to case, with either slash between
// them. Drive letters and wildcards are refused. Twice.Txt has no exact match and gets TWICE.TXT,
// since capitals sort before small letters.
TEST(dos, opens_names_without_regard_to_letter_case) {
  std::string dir = make_test_dir("dos_names");
  fs::create_directories(dir + "/Sub.Dir/deeper");
  write_file(dir + "/foo.vek", "lower");
  write_file(dir + "/Sub.Dir/deeper/Bar.Vek", "mixed");
  write_file(dir + "/twice.txt", "lower twice");
  write_file(dir + "/TWICE.TXT", "upper twice");
  write_file(dir + "/dot", "no extension");
  // This file is really there, so the refusal of .VEK below comes from the name and not from a
  // missing file.
  write_file(dir + "/.VEK", "hidden");
  write_file(dir + "/.hidden.vek", "hidden too");
  InDirectory in(dir);
  struct Case {
    const char* name;
    const char* contents;  // nullptr: cannot be opened
  } cases[] = {
      {"FOO.VEK", "lower"},
      {"foo.VEK", "lower"},
      {"SUB.DIR\\DEEPER\\BAR.VEK", "mixed"},
      {"sub.dir/Deeper/bar.vek", "mixed"},
      {"SUB.DIR\\\\DEEPER/BAR.VEK", "mixed"},
      {"./SUB.DIR/../FOO.VEK", "lower"},
      {"TWICE.TXT", "upper twice"},  // the exact spelling first
      {"twice.txt", "lower twice"},
      {"Twice.Txt", "upper twice"},  // else the first in name order
      {"B:FOO.VEK", nullptr},
      {"C:\\FOO.VEK", nullptr},
      {"*.VEK", nullptr},
      {"FO?.VEK", nullptr},
      {"SUB.DIR", nullptr},  // a directory is no file
      {"SUB.DIR\\", nullptr},
      {"FOO.VEK\\BAR.VEK", nullptr},
      {"MISSING.VEK", nullptr},
      {"", nullptr},
      {"DOT.", "no extension"},  // a name ending in a dot has no extension
      {"dot..", "no extension"},
      {"FOO.VEK.", "lower"},
      {".VEK", nullptr},  // nothing before the extension: no name DOS could hold
      {"SUB.DIR/..VEK", nullptr},
      {".", nullptr},
      {".hidden.vek", "hidden too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosFile* f = dos_open_read(c.name);
    // dos_exists has to agree with dos_open_read in each case.
    EXPECT_EQ(dos_exists(c.name), c.contents != nullptr);
    if (!c.contents) {
      EXPECT_EQ(f, nullptr);
      continue;
    }
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(dos_read_line(f, line, sizeof line), nullptr);
    EXPECT_STREQ(line, c.contents);
    dos_close(f);
  }
}

// The directory part takes the spelling found on disk, while a new file keeps the one it was
// given: PATS/NEW.VEK becomes Pats/NEW.VEK. Missing directories are not created.
TEST(dos, writing_keeps_an_existing_files_spelling_and_creates_new_names_as_given) {
  std::string dir = make_test_dir("dos_write_names");
  fs::create_directories(dir + "/Pats");
  write_file(dir + "/Pats/Old.Vek", "old");
  InDirectory in(dir);
  struct Case {
    const char* name;
    const char* on_disk;
  } cases[] = {
      {"PATS\\OLD.VEK", "Pats/Old.Vek"},
      {"PATS/NEW.VEK", "Pats/NEW.VEK"},
      {"pats/Other.vek", "Pats/Other.vek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosFile* f = dos_open_write(c.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos_write(f, c.name), 1);
    EXPECT_EQ(dos_close(f), 1);
    // Reads through the host's own spelling, which shows where the text went and that nothing of
    // the old contents is left.
    EXPECT_EQ(read_file(c.on_disk), c.name);
  }
  EXPECT_EQ(directory_entries("Pats"),
            (std::vector<std::string>{"NEW.VEK", "Old.Vek", "Other.vek"}));

  EXPECT_EQ(dos_open_write("B:NEW.VEK"), nullptr);
  EXPECT_EQ(dos_open_write("NODIR\\NEW.VEK"), nullptr);
  EXPECT_EQ(dos_open_write("PATS"), nullptr);  // a directory stands there
  // names whose file part is empty name nothing: nothing is created
  for (const char* empty : {".VEK", "PATS/.VEK", "PATS\\..VEK", "/.VEK", "...", "PATS/."}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(dos_open_write(empty), nullptr);
  }
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"Pats"}));
  EXPECT_EQ(directory_entries("Pats"),
            (std::vector<std::string>{"NEW.VEK", "Old.Vek", "Other.vek"}));

  // "DOT." is DOT, whether it is new or there already
  DosFile* f = dos_open_write("PATS/DOT.");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos_close(f), 1);
  // Typed in small letters it must find the DOT just made, so the listing below still has one such
  // entry.
  f = dos_open_write("pats/dot.");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos_write(f, "again"), 1);
  EXPECT_EQ(dos_close(f), 1);
  EXPECT_EQ(directory_entries("Pats"),
            (std::vector<std::string>{"DOT", "NEW.VEK", "Old.Vek", "Other.vek"}));
  EXPECT_EQ(read_file("Pats/DOT"), "again");
}

TEST(dos, a_read_only_directory_or_file_cannot_be_written) {
  // Root may write in spite of the permission bits, so the checks below would fail for that user.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  std::string dir = make_test_dir("dos_read_only");
  write_file(dir + "/RO.VEK", "read-only file");
  chmod((dir + "/RO.VEK").c_str(), 0444);
  InDirectory in(dir);
  EXPECT_EQ(dos_open_write("RO.VEK"), nullptr);
  // Without write permission on the directory no new file can be created in it.
  chmod(".", 0555);
  EXPECT_EQ(dos_open_write("NEW.VEK"), nullptr);
  // Gives the permission back, so that the directory can be emptied later.
  chmod(".", 0755);
  EXPECT_EQ(read_file("RO.VEK"), "read-only file");
}

// Hidden files and directories are left out. A name that does not fit eight plus three characters
// appears under an alias: abcdefghi.vek as ABCDEF~1.VEK and a.veks as A~1.VEK. The order is that
// of the names shown, and since ~ sorts after the letters, ABCDEFGH comes before ABCDEF~1. A lone
// * matches only names without an extension, and wildcards in the directory part find nothing.
TEST(dos, finds_ordinary_files_in_name_order_long_names_under_their_aliases) {
  std::string dir = make_test_dir("dos_find");
  for (const char* name : {"b.vek", "A.VEK", "ab.Vek", "abcdefgh.vek", "c.txt", "README", ".hidden.vek",
                           "abcdefghi.vek", "two.dots.vek", "a.veks", "with space.vek"}) {
    write_file(dir + "/" + name, "x");
  }
  fs::create_directories(dir + "/dir.vek");
  fs::create_directories(dir + "/Sub");
  write_file(dir + "/Sub/in.vek", "x");
  InDirectory in(dir);
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.VEK", {"A.VEK", "AB.VEK", "ABCDEFGH.VEK", "ABCDEF~1.VEK", "A~1.VEK", "B.VEK", "TWODOT~1.VEK", "WITHSP~1.VEK"}},
      {"*.vek", {"A.VEK", "AB.VEK", "ABCDEFGH.VEK", "ABCDEF~1.VEK", "A~1.VEK", "B.VEK", "TWODOT~1.VEK", "WITHSP~1.VEK"}},
      {"A*.VEK", {"A.VEK", "AB.VEK", "ABCDEFGH.VEK", "ABCDEF~1.VEK", "A~1.VEK"}},
      {"?.VEK", {"A.VEK", "B.VEK"}},
      {"A?.VEK", {"A.VEK", "AB.VEK"}},  // "?" also matches the blank after a short name
      {"*.*", {"A.VEK", "AB.VEK", "ABCDEFGH.VEK", "ABCDEF~1.VEK", "A~1.VEK", "B.VEK", "C.TXT", "README",
               "TWODOT~1.VEK", "WITHSP~1.VEK"}},
      {"*", {"README"}},
      {"*.T*", {"C.TXT"}},
      {"B.VEK", {"B.VEK"}},
      {"SUB\\*.VEK", {"IN.VEK"}},
      {"./sub/*.VEK", {"IN.VEK"}},
      {"S*\\*.VEK", {}},
      {"B:*.VEK", {}},
      {"NOSUCH\\*.VEK", {}},
      {"*.XYZ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(names_found(c.pattern), c.names);
  }
}

// Numbers go out in the sorted order of the host names, capitals first: Longname_b gets 1, 2 is
// taken by a real file, and longname_a and longname_c get 3 and 4. Adding or removing a file can
// therefore change the alias of another.
TEST(dos, short_aliases_are_unique_and_stable_and_name_the_real_file) {
  std::string dir = make_test_dir("dos_aliases");
  // the aliases in the sorted order of the long names; an 8.3 name already there is passed over
  const std::vector<std::pair<std::string, std::string>> files = {
      {"LONGNA~2.VEK", "LONGNA~2.VEK"},  // an 8.3 name of its own: its number is taken
      {"Longname_b.vek", "LONGNA~1.VEK"},
      {"dot.", "DOT~1"},
      {"longname_a.vek", "LONGNA~3.VEK"},
      {"longname_c.vek", "LONGNA~4.VEK"},
      {"m+n,o[p].vek", "MNOP~1.VEK"},  // characters DOS refuses are left out
      {"na\xC3\xAFve.text", "NAVE~1.TEX"},
      {"x.y.z.VEK", "XYZ~1.VEK"},
  };
  // Each file holds its own host name, so that reading through an alias shows which file was
  // opened.
  for (const auto& [host, alias] : files) write_file(dir + "/" + host, host);
  for (int i = 0; i < 9; ++i) write_file(dir + "/Another_" + std::to_string(i) + ".vek", "a");
  write_file(dir + "/Another_9.vek", "tenth");
  fs::create_directories(dir + "/sub_directory");
  InDirectory in(dir);

  std::vector<std::string> expected;
  for (const auto& [host, alias] : files) expected.push_back(alias);
  for (int i = 1; i <= 9; ++i) expected.push_back("ANOTHE~" + std::to_string(i) + ".VEK");
  expected.push_back("ANOTH~10.VEK");  // two digits leave room for five characters
  // The search gives its names sorted, so the expected list is sorted the same way.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_found("*.*"), expected);
  EXPECT_EQ(names_found("*.*"), expected) << "the same directory gives the same aliases";

  // an alias, typed in any case, opens the real file; writing to it writes the real file
  for (const auto& [host, alias] : files) {
    SCOPED_TRACE(alias);
    DosFile* f = dos_open_read(alias.c_str());
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(dos_read_line(f, line, sizeof line), nullptr);
    EXPECT_EQ(line, host);
    dos_close(f);
  }
  EXPECT_TRUE(dos_exists("anoth~10.vek"));
  EXPECT_TRUE(dos_exists("./LONGNA~1.VEK"));
  EXPECT_FALSE(dos_exists("LONGNA~5.VEK"));
  EXPECT_FALSE(dos_exists("SUB_DI~1")) << "a directory is no file";
  // An alias in small letters has to reach longname_a.vek and not create a file called
  // longna~3.vek.
  DosFile* f = dos_open_write("longna~3.vek");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos_write(f, "saved"), 1);
  EXPECT_EQ(dos_close(f), 1);
  EXPECT_EQ(read_file("longname_a.vek"), "saved");
  char real[256];
  ASSERT_EQ(dos_real_path("ANOTH~10.VEK", real, sizeof real), 1);
  EXPECT_STREQ(real, "Another_9.vek");
  // A last part that does not exist yet is kept as typed, while the directory before it takes its
  // real spelling.
  ASSERT_EQ(dos_real_path("SUB_DIRECTORY/New.vek", real, sizeof real), 1);
  EXPECT_STREQ(real, "sub_directory/New.vek");
  // The path needs 22 bytes with its closing zero, so a buffer of 10 gives 0 and not a shortened
  // path.
  EXPECT_EQ(dos_real_path("SUB_DIRECTORY/New.vek", real, 10), 0);
  EXPECT_EQ(names_found("*.*"), expected) << "writing through an alias makes no new name";
}

TEST(dos, runs_the_shell_in_the_current_directory_and_waits_for_it) {
  std::string dir = make_test_dir("dos_shell");
  std::string shell = dir + "/shell.sh";
  // The pause makes the waiting visible: if dos_run_shell returned at once, where.txt would not be
  // there yet when it is read.
  write_file(shell, "#!/bin/sh\nsleep 0.2\npwd > where.txt\n");
  chmod(shell.c_str(), 0755);
  const char* old = std::getenv("SHELL");
  // setenv may make the pointer from getenv invalid, so the text is copied first; afterwards old
  // only tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("SHELL", shell.c_str(), 1);
  {
    InDirectory in(dir);
    dos_run_shell();
  }
  if (old) setenv("SHELL", saved.c_str(), 1);
  else unsetenv("SHELL");
  // pwd prints an absolute path, so dir is brought to its canonical form before the two are
  // compared.
  EXPECT_EQ(read_file(dir + "/where.txt"), fs::canonical(dir).string() + "\n");
}

}  // namespace
