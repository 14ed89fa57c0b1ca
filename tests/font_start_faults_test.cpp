// The start on a font file with a name that means something to a shell or to an option reader:
// the font is taken apart all the same, and the command the program prints to put it together
// again, pasted into a shell as it is, rebuilds exactly that font and runs nothing else. The
// program the command names is the one that took the font apart: by its bare name only when PATH
// gives that very program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

namespace fs = std::filesystem;

const std::string CONVERT = std::string(YARVO_BINARY_DIR) + "/yarvo-convert";
const std::string SYSTEM_PATH = "/usr/bin:/bin";

// A console font of 256 glyphs, each two rows high.
std::string tiny_psf() { return std::string("\x36\x04\x00\x02", 4) + std::string(512, '\x5A'); }

enum PathHas { PATH_WITHOUT, PATH_WITH_IT, PATH_WITH_ANOTHER };

struct StartRow {
  const char* name;
  const char* font;  // the file the editor is started on
  bool gzipped;
  PathHas path;
  const char* hint;  // what follows "To put them together again: " (CONVERT: the full path)
};

const StartRow start_rows[] = {
    {"a command separator and a comment", "x;touch PWNED;#.psf.gz", true, PATH_WITHOUT,
     "CONVERT 'x;touch PWNED;#/' 'x;touch PWNED;#.psf'"},
    {"blanks and a command substitution", "a b $(touch PWNED).psf", false, PATH_WITHOUT,
     "CONVERT -f 'a b $(touch PWNED)/' 'a b $(touch PWNED).psf'"},
    {"a name like an option", "-x.psf.gz", true, PATH_WITHOUT, "CONVERT -- -x/ -x.psf"},
    {"a single quote", "it's.psf.gz", true, PATH_WITHOUT, "CONVERT 'it'\\''s/' 'it'\\''s.psf'"},
    {"bytes that are no ASCII", "caf\xC3\xA9`touch PWNED`.psf.gz", true, PATH_WITHOUT,
     "CONVERT $'caf\\xC3\\xA9`touch PWNED`/' $'caf\\xC3\\xA9`touch PWNED`.psf'"},
    {"the converter on PATH", "Lat.psf.gz", true, PATH_WITH_IT, "yarvo-convert Lat/ Lat.psf"},
    {"another converter on PATH", "Lat.psf.gz", true, PATH_WITH_ANOTHER, "CONVERT Lat/ Lat.psf"},
};

std::string path_for(PathHas has, const std::string& dir) {
  if (has == PATH_WITH_IT) return YARVO_BINARY_DIR + (":" + SYSTEM_PATH);
  if (has == PATH_WITHOUT) return SYSTEM_PATH;
  const std::string other = dir + "-bin";
  fs::create_directories(other);
  write_file(other + "/yarvo-convert", "#!/bin/sh\ntouch PWNED\n");
  chmod((other + "/yarvo-convert").c_str(), 0755);
  return other + ":" + SYSTEM_PATH;
}

TEST(font_start_faults, the_hint_puts_the_font_back_as_printed_and_runs_nothing_else) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "bash is needed to run the printed command";
  for (const StartRow& row : start_rows) {
    SCOPED_TRACE(row.name);
    const std::string dir = make_test_dir("font_start_fault");
    const std::string font = row.font;
    const std::string plain = row.gzipped ? font.substr(0, font.size() - 3) : font;
    const std::string base = plain.substr(0, plain.size() - 4);
    if (row.gzipped) {
      write_file(dir + "/font.psf", tiny_psf());
      ASSERT_EQ(std::system(("gzip -n '" + dir + "/font.psf'").c_str()), 0);
      fs::rename(dir + "/font.psf.gz", dir + "/" + font);
    } else {
      write_file(dir + "/" + font, tiny_psf());
    }
    const std::string path = path_for(row.path, dir);

    const RunResult r = run_program(dir, "key F Q Y\n", {font}, {"PATH=" + path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir + "/" + base + "/FONT.TXT")) << r.err;
    const std::string lead = "To put them together again: ";
    const size_t at = r.err.find(lead);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string hint = r.err.substr(at + lead.size(), r.err.find('\n', at) - at - lead.size());
    std::string expected = row.hint;
    if (expected.rfind("CONVERT", 0) == 0) expected.replace(0, 7, CONVERT);
    EXPECT_EQ(hint, expected);

    // The command pasted into a shell, with the same PATH.
    RunSetting shell;
    shell.env = {"PATH=" + path};
    const RunResult back = run_in("/bin/bash", dir, {"-c", hint}, shell);
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(read_file(dir + "/" + plain), tiny_psf()) << back.err;
    std::vector<std::string> entries = {".script.txt", ".stderr.txt", ".stdout.txt", base, plain};
    if (row.gzipped) entries.push_back(font);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(directory_entries(dir), entries) << "nothing else is made, nothing else is run";
  }
}

}  // namespace
