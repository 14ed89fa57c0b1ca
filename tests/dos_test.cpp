/*
 * Runs the DOS file layer against real directories on the host: text lines, names in any letter
 * case, short aliases, pattern searches and the shell. A test fills a directory of its own and,
 * where relative names matter, enters it through InDirectory for the rest of the scope. The
 * helpers read_lines and names_found follow a read or a search to its end, so the tables can
 * compare whole lists. The host file system must tell upper from lower case, since one test keeps
 * twice.txt beside TWICE.TXT.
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

// n is the size passed for the buffer and includes the ending zero, so a returned piece has at
// most n - 1 characters. Each piece must come back in the caller's own buffer, which is why it is
// copied before the next read.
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

// An empty list stands for a null result of dos_find_first, in which case there is no search to
// close.
std::vector<std::string> names_found(const char* pattern) {
  std::vector<std::string> names;
  char name[DOS_FIND_NAME_BYTES];
  DosFind* f = dos_find_first(pattern, name);
  if (!f) return names;
  // dos_find_first has already put the first match into name, so it is stored before dos_find_next
  // overwrites it.
  do names.emplace_back(name);
  while (dos_find_next(f, name));
  dos_find_close(f);
  return names;
}

// Whether a file of that name can be opened for reading.
bool opens(const char* name) {
  DosFile* f = dos_open_read(name);
  if (!f) return false;
  dos_close(f);
  return true;
}

// A line feed is kept and counts towards the size, a CR is dropped and does not. With n = 4,
// "abcdefgh\n" comes as "abc", "def" and "gh\n".
TEST(dos, reads_dos_text_lines) {
  // Some inputs are split after \x1A because a hex escape takes in all the hex digits that follow
  // it; joined to "ef" or "ab" it would be a different, too large number.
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
    const std::string path = make_test_dir("dos_read") + "/IN.TXT";
    write_file(path, std::string(c.input));
    DosFile* f = dos_open_read(path.c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_lines(f, c.n), c.lines);
    EXPECT_EQ(dos_close(f), 1);
  }
}

TEST(dos, opens_names_without_regard_to_letter_case) {
  std::string dir = make_test_dir("dos_names");
  fs::create_directories(dir + "/Sub.Dir/deeper");
  write_file(dir + "/foo.vek", "lower");
  write_file(dir + "/Sub.Dir/deeper/Bar.Vek", "mixed");
  write_file(dir + "/twice.txt", "lower twice");
  write_file(dir + "/TWICE.TXT", "upper twice");
  write_file(dir + "/dot", "no extension");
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
    // This opens the file a second time while f still holds it, so two open handles on one file
    // have to work.
    EXPECT_EQ(opens(c.name), c.contents != nullptr);
    if (!c.contents) {
      EXPECT_EQ(f, nullptr);
      continue;
    }
    ASSERT_NE(f, nullptr);
    char line[64];
    // The files hold one line without a line feed, so a single read returns the whole contents to
    // compare.
    ASSERT_NE(dos_read_line(f, line, sizeof line), nullptr);
    EXPECT_STREQ(line, c.contents);
    dos_close(f);
  }
}

// The path a name is written to (Save's): an existing file's own spelling, else the name as given.
TEST(dos, a_name_to_write_keeps_an_existing_files_spelling_and_new_names_as_given) {
  std::string dir = make_test_dir("dos_write_names");
  fs::create_directories(dir + "/Pats");
  write_file(dir + "/Pats/Old.Vek", "old");
  write_file(dir + "/Pats/DOT", "");
  InDirectory in(dir);
  // Directories and existing files take their spelling from the disk, so PATS becomes Pats. A new
  // file name stays as typed, except that a dot at its end is removed: "PATS/NEW." gives Pats/NEW.
  struct Case {
    const char* name;
    const char* on_disk;  // nullptr: the name names nothing
  } cases[] = {
      {"PATS\\OLD.VEK", "Pats/Old.Vek"},
      {"PATS/NEW.VEK", "Pats/NEW.VEK"},
      {"pats/Other.vek", "Pats/Other.vek"},
      {"pats/dot.", "Pats/DOT"},  // "DOT." is DOT
      {"PATS/NEW.", "Pats/NEW"},
      {"B:NEW.VEK", nullptr},
      {"NODIR\\NEW.VEK", nullptr},
      // names whose file part is empty
      {".VEK", nullptr},
      {"PATS/.VEK", nullptr},
      {"PATS\\..VEK", nullptr},
      {"/.VEK", nullptr},
      {"...", nullptr},
      {"PATS/.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char path[4096];
    // The path is compared only for names that are accepted; for a refused name the buffer's
    // contents are not relied on.
    EXPECT_EQ(dos_real_path(c.name, path, sizeof path), c.on_disk ? 1 : 0);
    if (c.on_disk) {
      EXPECT_STREQ(path, c.on_disk);
    }
  }
  // Working out a path must not create the file, so the directory still holds just the two files
  // written above.
  EXPECT_EQ(directory_entries("Pats"), (std::vector<std::string>{"DOT", "Old.Vek"}));
}

// Patterns are matched against the short upper-case names, not the host's. "*" has no extension
// part and finds only README, while "*.*" finds names with and without one. Wildcards work in the
// last part of the path only, so "S*\\*.VEK" finds nothing.
TEST(dos, finds_ordinary_files_in_name_order_long_names_under_their_aliases) {
  std::string dir = make_test_dir("dos_find");
  // The names that do not fit 8.3 do so for different reasons: nine letters, a four-letter
  // extension, two dots or a space. .hidden.vek is not expected in any result.
  for (const char* name : {"b.vek", "A.VEK", "ab.Vek", "abcdefgh.vek", "c.txt", "README", ".hidden.vek",
                           "abcdefghi.vek", "two.dots.vek", "a.veks", "with space.vek"}) {
    write_file(dir + "/" + name, "x");
  }
  // The directory's name matches *.VEK, so its absence from the results shows that directories are
  // passed over.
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

// Numbers go out in byte order of the long names, so Longname_b with its capital L gets ~1 ahead
// of longname_a. ~2 already belongs to a real file, which leaves ~3 and ~4 for longname_a and
// longname_c.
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
  // Each file contains its own host name, so the line read back through an alias tells which file
  // was opened.
  for (const auto& [host, alias] : files) write_file(dir + "/" + host, host);
  for (int i = 0; i < 9; ++i) write_file(dir + "/Another_" + std::to_string(i) + ".vek", "a");
  // Sorts after the nine files above, which use up ~1 to ~9, so this one needs a number of two
  // digits.
  write_file(dir + "/Another_9.vek", "tenth");
  fs::create_directories(dir + "/sub_directory");
  InDirectory in(dir);

  std::vector<std::string> expected;
  for (const auto& [host, alias] : files) expected.push_back(alias);
  for (int i = 1; i <= 9; ++i) expected.push_back("ANOTHE~" + std::to_string(i) + ".VEK");
  expected.push_back("ANOTH~10.VEK");  // two digits leave room for five characters
  // names_found returns its matches in name order, so the expected aliases must be sorted before
  // the lists are compared.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_found("*.*"), expected);
  EXPECT_EQ(names_found("*.*"), expected) << "the same directory gives the same aliases";

  // an alias, typed in any case, opens the real file, and names it for a write
  for (const auto& [host, alias] : files) {
    SCOPED_TRACE(alias);
    DosFile* f = dos_open_read(alias.c_str());
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(dos_read_line(f, line, sizeof line), nullptr);
    EXPECT_EQ(line, host);
    dos_close(f);
  }
  EXPECT_TRUE(opens("anoth~10.vek"));
  EXPECT_TRUE(opens("./LONGNA~1.VEK"));
  // The numbers 1 to 4 are in use for LONGNA, so 5 names no file.
  EXPECT_FALSE(opens("LONGNA~5.VEK"));
  EXPECT_FALSE(opens("SUB_DI~1")) << "a directory is no file";
  char real[256];
  ASSERT_EQ(dos_real_path("longna~3.vek", real, sizeof real), 1);
  EXPECT_STREQ(real, "longname_a.vek");
  ASSERT_EQ(dos_real_path("ANOTH~10.VEK", real, sizeof real), 1);
  EXPECT_STREQ(real, "Another_9.vek");
  ASSERT_EQ(dos_real_path("SUB_DIRECTORY/New.vek", real, sizeof real), 1);
  EXPECT_STREQ(real, "sub_directory/New.vek");
  // The result needs 21 characters and an ending zero. A buffer of 10 is refused with 0, not
  // filled with a shortened path that could name another file.
  EXPECT_EQ(dos_real_path("SUB_DIRECTORY/New.vek", real, 10), 0);
  EXPECT_EQ(names_found("*.*"), expected) << "writing through an alias makes no new name";
}

// The script sleeps before it writes where.txt, so a dos_run_shell that returned without waiting
// would leave no file to read at the end.
TEST(dos, runs_the_shell_in_the_current_directory_and_waits_for_it) {
  std::string dir = make_test_dir("dos_shell");
  std::string shell = dir + "/shell.sh";
  write_file(shell, "#!/bin/sh\nsleep 0.2\npwd > where.txt\n");
  chmod(shell.c_str(), 0755);
  const char* old = std::getenv("SHELL");
  // Copied, because the setenv below may make the pointer from getenv invalid.
  std::string saved = old ? old : "";
  setenv("SHELL", shell.c_str(), 1);
  {
    // The inner block limits the change of directory to the shell's run.
    InDirectory in(dir);
    dos_run_shell();
  }
  // An unset SHELL is not the same as an empty one, so the old pointer, not the saved text,
  // decides which state is put back.
  if (old) setenv("SHELL", saved.c_str(), 1);
  else unsetenv("SHELL");
  // The path is resolved first because the test directory may be reached through a symbolic link,
  // while pwd reports the resolved one; pwd also adds the line feed.
  EXPECT_EQ(read_file(dir + "/where.txt"), fs::canonical(dir).string() + "\n");
}

}  // namespace
