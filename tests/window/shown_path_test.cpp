// Paths as the desktop shows them: relative inside the start directory, "~" for the home
// directory, else from the root.
#include "host/shown_path.h"

#include <gtest/gtest.h>

namespace {

TEST(shown_path, is_relative_inside_the_start_directory_and_short_in_the_home_directory) {
  const struct {
    const char* path;
    const char* start;
    const char* home;
    const char* shown;
  } cases[] = {
      {"my glyphs/letter a.vek", "/home/ann/work", "/home/ann", "my glyphs/letter a.vek"},
      {"/home/ann/work/my glyphs/a.vek", "/home/ann/work", "/home/ann", "my glyphs/a.vek"},
      {"./a.vek", "/srv", "/home/ann", "a.vek"},
      {"sub//./x/../a.vek", "/srv", "", "sub/a.vek"},
      {"/home/ann/glyphs/a.vek", "/tmp", "/home/ann", "~/glyphs/a.vek"},
      {"../glyphs/a.vek", "/home/ann/work", "/home/ann", "~/glyphs/a.vek"},
      {"/home/ann/a.vek", "/", "/home/ann/", "home/ann/a.vek"},  // the start directory first
      {"/home/anne/a.vek", "/tmp", "/home/ann", "/home/anne/a.vek"},  // whole parts only
      {"/etc/a.vek", "/tmp", "/", "/etc/a.vek"},                     // a home of "/" is no home
      {"/etc/a.vek", "/tmp", "", "/etc/a.vek"},
      {"../../../../a.vek", "/tmp/x", "", "/a.vek"},
      {"A.VEK", "", "/home/ann", "A.VEK"},  // no start directory: as it is
      {"PAT\\B.VEK", "/tmp", "", "PAT\\B.VEK"},
      {"", "/tmp", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shown_path(c.path, c.start, c.home), c.shown);
  }
}

TEST(shown_path, a_directory_is_never_relative) {
  EXPECT_EQ(shown_dir("/home/ann/glyphs", "/home/ann"), "~/glyphs");
  EXPECT_EQ(shown_dir("/home/ann", "/home/ann"), "~");
  EXPECT_EQ(shown_dir("/srv/fonts/", "/home/ann"), "/srv/fonts");
  EXPECT_EQ(shown_dir("/", ""), "/");
  EXPECT_EQ(shown_file_in_dir("YARVO.CFG", "/home/ann/glyphs", "/home/ann"),
            "YARVO.CFG in ~/glyphs");
  EXPECT_EQ(shown_file_in_dir("yarvo.cfg", "/home/ann", "/home/ann"), "yarvo.cfg in ~");
  EXPECT_EQ(shown_file_in_dir("YARVO.CFG", "/srv", "/home/ann"), "YARVO.CFG in /srv");
  EXPECT_EQ(shown_file_in_dir("YARVO.CFG", "", "/home/ann"), "YARVO.CFG");
}

}  // namespace
