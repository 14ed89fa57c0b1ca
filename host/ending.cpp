/*
 * Turns SIGTERM, SIGINT and SIGHUP into an orderly end: the handler only records the first signal,
 * and ordinary code then calls for recovery and exits.
 */
#include "host/ending.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

#include "machine/host.h"

static volatile std::sig_atomic_t ending_pending = 0;

static void ending_record(int sig) {
  if (ending_pending == 0) ending_pending = sig;
}

void ending_install() {
  struct sigaction sa = {};
  sa.sa_handler = ending_record;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a sleeping wait wakes up and the host sees the signal
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // A write past the file size limit then fails with EFBIG instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
}

int ending_signal() { return ending_pending; }

void ending_check() {
  int sig = ending_pending;
  // SIGTERM (15) gives exit status 143.
  if (sig != 0) ending_finish(128 + sig, nullptr);
}

int ending_poll(pollfd* fds, int count, int ms) {
  sigset_t ending, open;
  sigemptyset(&ending);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, sig);
  // Blocked before the test below, a signal arriving after it stays pending until ppoll restores
  // the old mask, and so interrupts the wait.
  pthread_sigmask(SIG_BLOCK, &ending, &open);
  int ready = -1;
  // A signal already recorded is reported like an interrupted wait.
  errno = EINTR;
  if (ending_pending == 0) {
    const timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    ready = ppoll(fds, static_cast<nfds_t>(count), ms < 0 ? nullptr : &t, &open);
  }
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &open, nullptr);
  errno = saved;
  return ready;
}

void ending_finish(int status, const char* why) {
  if (why && *why) std::fprintf(stderr, "%s\n", why);
  std::fflush(stderr);
  host_recover();
  host_exit(status);
}
