// The command interpreter: the user's shell ($SHELL, else /bin/sh), started in the terminal the
// program was started from and in the current directory, and waited for. Without a terminal
// (standard input is no tty) it reads an empty input, so it ends at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/host/host.h"

void dos_run_shell() {
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";

  host_shell_begin();
  // Like the interpreter of DOS, Ctrl+C and Ctrl+\ belong to the shell while it runs.
  struct sigaction ignore = {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (!isatty(0)) {
      int in = open("/dev/null", O_RDONLY);
      if (in >= 0) dup2(in, 0);
    }
    char* argv[] = {const_cast<char*>(shell), nullptr};
    execvp(shell, argv);
    _exit(127);
  }
  if (pid > 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  host_shell_end();
}
