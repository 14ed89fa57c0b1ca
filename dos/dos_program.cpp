/*
 * Finds an executable and runs it to its end, collecting what it prints. Both searches give a path
 * containing a slash, or an empty string when nothing fits. Such a path suits the run as argv[0],
 * since posix_spawn does no PATH search of its own.
 */
#include "dos/dos_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

extern char** environ;

namespace {

bool dos_is_program(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string dos_find_program(const char* name) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string beside(self, static_cast<size_t>(n));
    // Keeps the slash, so /opt/x/ed leaves /opt/x/ and the name is appended directly.
    beside.erase(beside.rfind('/') + 1);
    if (dos_is_program(beside + name)) return beside + name;
  }
  return dos_path_program(name);
}

std::string dos_path_program(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  // The bound includes the end so that an empty last field counts, and an empty field means the
  // current directory: "/bin:" has size 5, and its second pass starts at 5.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (dos_is_program(dir + "/" + name)) return dir + "/" + name;
    start = end + 1;
  }
  return "";
}

int dos_run_program(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty()) return -1;
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 stay open across the exec, while O_CLOEXEC closes the pipe's own two
  // descriptors in the child.
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never report the end of
  // the output.
  close(pipe_ends[1]);
  char buf[4096];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output->append(buf, static_cast<size_t>(got));
  }
  close(pipe_ends[0]);
  // Tested only after the pipe is drained and closed, so a failed start leaves no descriptor open.
  if (started != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int dos_is_directory(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int dos_entry_exists(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0 ? 1 : 0;
}
