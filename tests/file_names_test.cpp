// The name rules of Load and Save, with no screen: a typed name as held and as looked up, and the
// file Load reads and Save writes for it in a directory of files spelt in several ways.
#include "editor/document.h"
#include "file/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"

namespace {

TEST(file_names, a_typed_name_as_held_and_as_looked_up) {
  struct Case {
    const char* typed;
    bool ext;
    const char* held;
    const char* spelling;
  } cases[] = {
      {"name", true, "NAME.VEK", "name.vek"},
      {"Name", true, "NAME.VEK", "Name.VEK"},
      {"NAME.", true, "NAME.", "NAME."},
      {"low.pat", true, "LOW.PAT", "low.pat"},
      {"sub\\x", true, "SUB\\X.VEK", "sub\\x.vek"},
      {"dir.x/name", true, "DIR.X/NAME.VEK", "dir.x/name.vek"},
      {"a*", true, "A*.VEK", "a*.vek"},
      {"", true, ".VEK", ".VEK"},
      {"pats\\longna~1.vek", false, "PATS\\LONGNA~1.VEK", "pats\\longna~1.vek"},
      {"LIST", false, "LIST", "LIST"},  // a name from the list keeps what it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const FileName n = file_name_of(c.typed, c.ext);
    EXPECT_EQ(n.held, c.held);
    EXPECT_EQ(n.spelling, c.spelling);
  }
}

TEST(file_names, the_files_load_reads_and_save_writes) {
  const std::string dir = make_test_dir("file_names_paths");
  InDirectory in(dir);
  std::filesystem::create_directories("Sub");
  std::filesystem::create_directories("pats.vek");
  for (const char* f : {"a.vek", "A.VEK", "Mixed.vek", "longname_glyph.vek", "Sub/X.VEK"}) write_file(f, "*");
  doc_remember("", "");
  struct Case {
    const char* typed;
    const char* load;  // "" nothing to read
    const char* save;  // "" nowhere to write
    bool replaces;     // a file is there for Save to replace
  } cases[] = {
      {"a", "a.vek", "a.vek", true},                 // the exact spelling first
      {"A", "A.VEK", "A.VEK", true},
      {"a.VEK", "A.VEK", "A.VEK", true},             // else the first in name order
      {"mixed", "Mixed.vek", "Mixed.vek", true},     // an existing file keeps its spelling
      {"longna~1", "longname_glyph.vek", "longname_glyph.vek", true},  // a short alias
      {"sub\\x", "Sub/X.VEK", "Sub/X.VEK", true},
      {"sub/new", "", "Sub/NEW.VEK", false},         // a new file: upper case, in the directory found
      {"missing", "", "MISSING.VEK", false},
      {"pats", "", "pats.vek", false},               // no file to read; the write refuses a directory
      {"nodir\\x", "", "", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const FileName n = file_name_of(c.typed, true);
    EXPECT_EQ(file_load_path(n), c.load);
    const FileSaveTarget target = file_save_target(n);
    EXPECT_EQ(target.path, c.save);
    EXPECT_EQ(target.exists, c.replaces);
  }

  // The file Load opened is the one Save writes while the name is unchanged, and only then.
  doc_remember("A.VEK", "a.vek");
  EXPECT_EQ(file_save_target(file_name_of("A.VEK", true)).path, "a.vek");
  EXPECT_EQ(file_save_target(file_name_of("a.VEK", true)).path, "a.vek");
  EXPECT_EQ(file_save_target(file_name_of("MIXED.VEK", true)).path, "Mixed.vek");
  // a remembered file that is gone is not written again under the old spelling
  std::filesystem::remove("a.vek");
  const FileSaveTarget gone = file_save_target(file_name_of("A.VEK", true));
  EXPECT_EQ(gone.path, "A.VEK");
  EXPECT_TRUE(gone.exists);
  doc_remember("", "");
}

}  // namespace
