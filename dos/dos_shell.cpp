// The command interpreter: the user's shell ($SHELL, else /bin/sh), started in the current
// directory and waited for. In the terminal the program was started from, if it has one. A
// program without a terminal (standard input is no tty) that shows a window gives the shell a
// terminal window of its own: $TERMINAL, else x-terminal-emulator, else xterm, each as
// "TERMINAL -e SHELL", the first that starts. Without a terminal or a window the shell reads an
// empty input, so it ends at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "dos/dos.h"
#include "machine/host.h"

namespace {

struct ShellSignals {
  struct sigaction old_int, old_quit;
};

// Starts argv[0] along PATH and waits for it. False when it could not be started at all: the
// child tells through a pipe that closes unwritten when the program started.
bool dos_run_waiting(char* const argv[], bool quiet_input, const ShellSignals& s) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    sigaction(SIGINT, &s.old_int, nullptr);
    sigaction(SIGQUIT, &s.old_quit, nullptr);
    if (quiet_input) {
      int in = open("/dev/null", O_RDONLY);
      if (in >= 0) dup2(in, 0);
    }
    execvp(argv[0], argv);
    int error = errno;
    ssize_t written = write(report[1], &error, sizeof error);
    (void)written;
    _exit(127);
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return false;
  }
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return n == 0;
}

}  // namespace

int dos_run_shell() {
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  bool own_terminal = !isatty(0) && host_shows_window();

  host_shell_begin();
  // Like the interpreter of DOS, Ctrl+C and Ctrl+\ belong to the shell while it runs.
  struct sigaction ignore = {};
  ShellSignals s;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &s.old_int);
  sigaction(SIGQUIT, &ignore, &s.old_quit);

  int ran = 1;
  if (own_terminal) {
    ran = 0;
    const char* terminal = std::getenv("TERMINAL");
    const char* terminals[] = {terminal && *terminal ? terminal : nullptr, "x-terminal-emulator",
                               "xterm"};
    for (const char* t : terminals) {
      if (!t) continue;
      char* argv[] = {const_cast<char*>(t), const_cast<char*>("-e"), const_cast<char*>(shell),
                      nullptr};
      if (dos_run_waiting(argv, true, s)) {
        ran = 1;
        break;
      }
    }
  } else {
    char* argv[] = {const_cast<char*>(shell), nullptr};
    dos_run_waiting(argv, !isatty(0), s);
  }

  sigaction(SIGINT, &s.old_int, nullptr);
  sigaction(SIGQUIT, &s.old_quit, nullptr);
  host_shell_end();
  return ran;
}
