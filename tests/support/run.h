#pragma once
// Runs one of the programs as a child process, headless, with an input script, in a directory.
#include <string>
#include <vector>

#include "support/files.h"  // the test directories and files the programs run in

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not end normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// program: YARVO_PROGRAM (this test binary's machine) unless given; script: the text of the
// input script (written to a file in dir); args: the command-line arguments; env: extra NAME=VALUE.
RunResult run_program(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args = {},
                      const std::vector<std::string>& env = {}, const std::string& program = "");
