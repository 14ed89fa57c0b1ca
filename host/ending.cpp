/*
 * Turns a termination signal into an orderly exit: the handler stores only its number, and
 * ordinary code acts on it later through ending_check.
 */
#include "host/ending.h"

#include <csignal>
#include <cstdio>

#include "machine/host.h"

static volatile std::sig_atomic_t ending_pending = 0;

static void ending_record(int sig) {
  // The first signal wins; a later one does not change the exit status.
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
  std::signal(SIGXFSZ, SIG_IGN);
}

int ending_signal() { return ending_pending; }

void ending_check() {
  int sig = ending_pending;
  // SIGTERM, 15 on Linux, gives status 143.
  if (sig != 0) ending_finish(128 + sig, nullptr);
}

void ending_finish(int status, const char* why) {
  if (why && *why) std::fprintf(stderr, "%s\n", why);
  std::fflush(stderr);
  host_recover();
  host_exit(status);
}
