#include "support/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

RunResult run_program(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& program) {
  RunResult r;
  std::string prog = program.empty() ? std::string(YARVO_PROGRAM) : program;
  std::string script_path = dir + "/.script.txt";
  std::string out_path = dir + "/.stdout.txt";
  std::string err_path = dir + "/.stderr.txt";
  write_file(script_path, script);

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("YARVO_SCRIPT", script_path.c_str(), 1);
    unsetenv("YARVO_NO_MOUSE");
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(prog.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  return r;
}
