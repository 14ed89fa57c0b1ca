#pragma once
// yarvo-convert run as a program in a fresh directory, for the tests that convert files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run.h"

namespace fs = std::filesystem;

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string message;  // the whole of standard error
};

// A fresh directory for the files of one test, with the program's output kept beside it.
class convert_program : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs yarvo-convert in the work directory; file_size_limit > 0 makes writes past it fail.
  RunResult run(const std::vector<std::string>& args, long file_size_limit = 0);

  std::string file(const std::string& name) { return read_file(dir_ / name); }
  void put(const std::string& name, const std::string& bytes) { write_file(dir_ / name, bytes); }
  // What the work directory holds, all the way down, sorted.
  std::vector<std::string> listing();

  // Each case refused with its exit status and whole message, nothing on standard output, and
  // the files of the work directory still those listed.
  template <size_t N>
  void expect_refusals(const Refusal (&cases)[N], const std::vector<std::string>& files) {
    for (const Refusal& c : cases) {
      SCOPED_TRACE(c.name);
      RunResult r = run(c.args);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.err, c.message);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(listing(), files);
    }
  }

  fs::path root_, dir_;
};

// What a shell command writes on standard output; fails the test when it cannot be run or fails.
std::string output_of(const std::string& command);
// Whether a tool is on PATH.
bool have_tool(const char* tool);

inline std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }
