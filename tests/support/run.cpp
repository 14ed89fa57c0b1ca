/*
 * Runs a program in a forked child whose output goes to files, and reads those files back once it
 * has ended. start_program hands the pid and the two paths to finish_program in a Started, so a
 * test can do other work between the two calls; run_in makes both at once. The child changes
 * directory before it opens or executes anything, so relative paths would be looked up from dir
 * there but from the test's own directory here.
 */
#include "support/run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

Started start_program(const std::string& program, const std::string& dir,
                      const std::vector<std::string>& args, const RunSetting& setting) {
  Started s;
  const std::string out_dir = setting.out_dir.empty() ? dir : setting.out_dir;
  s.out_path = out_dir + "/.stdout.txt";
  s.err_path = out_dir + "/.stderr.txt";
  const std::string script_path = dir + "/.script.txt";
  if (setting.script) write_file(script_path, *setting.script);

  std::fflush(nullptr);
  s.pid = fork();
  if (s.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int out = open(s.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(s.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (setting.script) setenv("YARVO_SCRIPT", script_path.c_str(), 1);
    unsetenv("YARVO_NO_MOUSE");
    // A recovery file that finds no room in dir goes beside it, never into the user's home.
    setenv("XDG_STATE_HOME", (dir + "-state").c_str(), 1);
    // Set after the defaults above, so an entry of the same name replaces them. putenv keeps the
    // pointer itself, hence the copy.
    for (const std::string& e : setting.env) putenv(strdup(e.c_str()));
    if (setting.size_limit) {
      // An ignored signal stays ignored across execv, as the limit does, so a write past it
      // returns an error to the program instead of killing it.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit = {setting.size_limit, setting.size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached when execv fails; 127 is also the status of a failed chdir.
    _exit(127);
  }
  return s;
}

RunResult finish_program(const Started& started) {
  RunResult r;
  int status = 0;
  waitpid(started.pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = read_file(started.out_path);
  r.err = read_file(started.err_path);
  return r;
}

RunResult run_in(const std::string& program, const std::string& dir,
                 const std::vector<std::string>& args, const RunSetting& setting) {
  return finish_program(start_program(program, dir, args, setting));
}

int beeps(const std::string& err) {
  int n = 0;
  for (size_t at = err.find("beep\n"); at != std::string::npos; at = err.find("beep\n", at + 1)) ++n;
  return n;
}
