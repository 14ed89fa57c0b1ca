// The editor's --help: each kind of argument the program takes on a line of its own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/run.h"

namespace {

TEST(usage, help_names_each_argument_the_program_takes_on_a_line) {
  const std::string dir = make_test_dir("usage_help");
  const RunResult r = run_in(test_editor_path(), dir, {"--help"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    for (const char* argument : {"  PATTERN ", "  DIRECTORY/ ", "  FONT "}) {
      if (line.rfind(argument, 0) != 0) continue;
      ++found;
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
  EXPECT_EQ(found, 3) << r.out;
}

}  // namespace
