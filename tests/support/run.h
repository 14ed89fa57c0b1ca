#pragma once
// Runs one of the programs (an editor or the converter) as a child process in a directory, and
// what it left: exit status, standard output and standard error.
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/files.h"  // the test directories and files the programs run in

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not end normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// How a program is run besides its arguments. Standard input is /dev/null; standard output and
// error go to .stdout.txt and .stderr.txt in out_dir (the directory it runs in when empty).
struct RunSetting {
  std::optional<std::string> script;  // an input script, written to .script.txt beside it
  std::vector<std::string> env;       // extra NAME=VALUE
  std::string out_dir;
  rlim_t size_limit = 0;  // > 0: writes past this many bytes fail (and raise no signal)
};

// The program started in dir and not waited for; finish_program waits for it.
struct Started {
  pid_t pid = -1;
  std::string out_path, err_path;
};
Started start_program(const std::string& program, const std::string& dir,
                      const std::vector<std::string>& args, const RunSetting& setting = {});
// Waits for the program to end; its exit status, output and error.
RunResult finish_program(const Started& started);
// Both: the program run to its end.
RunResult run_in(const std::string& program, const std::string& dir,
                 const std::vector<std::string>& args, const RunSetting& setting = {});

// The path of the editor of this test program's machine (build/yarvo98 or build/yarvovga).
const char* test_editor_path();
// The editor of this test program's machine, headless: program: test_editor_path() unless given;
// script: the text of the input script; args: the command-line arguments; env: extra NAME=VALUE.
// The state directory of recovery files ($XDG_STATE_HOME) is dir + "-state" unless env says.
RunResult run_program(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args = {},
                      const std::vector<std::string>& env = {}, const std::string& program = "");

// How many beeps a headless run wrote on its standard error.
int beeps(const std::string& err);
