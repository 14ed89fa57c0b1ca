#include "host/window/window_box.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>

#include "host/ending.h"
#include "machine/host.h"

namespace {

constexpr int BOX_CLOSE_MS = 2000;  // how long a box whose process is killed may take to go

// One box being shown: what the showing thread is given and gives back.
struct BoxRun {
  const SDL_MessageBoxData* data = nullptr;
  int done_fd = -1;  // written once the box is gone
  int button = -1;
  int result = -1;
  std::atomic<pid_t> thread{0};
};

struct {
  pid_t program = 0;  // the process whose thread shows the boxes
  bool fork_handler = false;
} box;

thread_local bool box_thread_here = false;

// In a process forked for a box (SDL's on X11, a dialog program on Wayland): it dies with the
// thread that shows the box, and so with the program whichever way it ends.
void box_forked() {
  if (!box_thread_here) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != box.program) _exit(1);  // the program is gone already
}

void* box_thread(void* arg) {
  BoxRun* run = static_cast<BoxRun*>(arg);
  box_thread_here = true;
  run->thread = gettid();
  run->result = SDL_ShowMessageBox(run->data, &run->button);
  const char done = 1;
  const ssize_t n = write(run->done_fd, &done, 1);
  (void)n;
  return nullptr;
}

// Kills what the box's thread has started: the box's own process.
void box_kill(pid_t thread) {
  if (thread <= 0) return;
  const std::string path = "/proc/self/task/" + std::to_string(thread) + "/children";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return;
  long pid = 0;
  while (std::fscanf(f, "%ld", &pid) == 1)
    if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL);
  std::fclose(f);
}

// Waits until the box is gone, ms at most (-1: for ever), with the signal mask mask meanwhile
// (nullptr: as it is). True when it is gone.
bool box_gone(int fd, int ms, const sigset_t* mask) {
  pollfd p = {fd, POLLIN, 0};
  const timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  return ppoll(&p, 1, ms < 0 ? nullptr : &t, mask) > 0;
}

long box_now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

WindowBoxResult window_box_show(const SDL_MessageBoxData& data, int* button) {
  if (ending_signal()) return WINDOW_BOX_ENDING;
  if (!box.fork_handler) box.fork_handler = pthread_atfork(nullptr, nullptr, box_forked) == 0;
  box.program = getpid();
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) {
    return SDL_ShowMessageBox(&data, button) == 0 ? WINDOW_BOX_ANSWERED : WINDOW_BOX_FAILED;
  }
  // The ending signals are held back from here on: the box's thread never takes them, and this
  // one takes them only while it waits, so that none comes between its look and its wait.
  sigset_t ending, open;
  sigemptyset(&ending);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, sig);
  pthread_sigmask(SIG_BLOCK, &ending, &open);
  BoxRun* run = new BoxRun;  // the box's thread may outlive this call when it cannot be closed
  run->data = &data;
  run->done_fd = done[1];
  pthread_t thread;
  if (pthread_create(&thread, nullptr, box_thread, run) != 0) {
    pthread_sigmask(SIG_SETMASK, &open, nullptr);
    close(done[0]);
    close(done[1]);
    delete run;
    return SDL_ShowMessageBox(&data, button) == 0 ? WINDOW_BOX_ANSWERED : WINDOW_BOX_FAILED;
  }
  bool gone = false;
  while (!gone && !ending_signal()) gone = box_gone(done[0], -1, &open);
  if (!gone) {
    // Closed for the signal: its process killed (again, should SDL only now have started it).
    const long until = box_now_ms() + BOX_CLOSE_MS;
    do {
      box_kill(run->thread);
      gone = box_gone(done[0], 50, nullptr);
    } while (!gone && box_now_ms() < until);
    if (!gone) {
      // A box in this process that cannot be closed: the program ends under it, as it would.
      std::fflush(stdout);
      std::fflush(stderr);
      host_recover();
      _exit(128 + ending_signal());
    }
  }
  pthread_join(thread, nullptr);
  pthread_sigmask(SIG_SETMASK, &open, nullptr);
  close(done[0]);
  close(done[1]);
  const int result = run->result;
  *button = run->button;
  delete run;
  if (ending_signal()) return WINDOW_BOX_ENDING;
  return result == 0 ? WINDOW_BOX_ANSWERED : WINDOW_BOX_FAILED;
}
