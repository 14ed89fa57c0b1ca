/*
 * Between begin and end, holds back the ending signals in the calling thread and lets a write over
 * the file size limit fail with EFBIG instead of ending the process.
 */
#include "base/safe_guard.h"

#include <pthread.h>

#include <initializer_list>

namespace {

sigset_t ending_signals() {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGHUP);
  return ending;
}

}  // namespace

void safe_guard_begin(SafeGuard* g) {
  if (g->on) return;
  sigset_t ending = ending_signals();
  pthread_sigmask(SIG_BLOCK, &ending, &g->before);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &g->xfsz_before);
  g->on = true;
}

void safe_guard_end(SafeGuard* g) {
  if (!g->on) return;
  g->on = false;
  sigaction(SIGXFSZ, &g->xfsz_before, nullptr);
  // Last, since a signal held back may be delivered before this call returns.
  pthread_sigmask(SIG_SETMASK, &g->before, nullptr);
}

bool safe_guard_ending(const SafeGuard* g) {
  if (!g->on) return false;
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  // A signal the caller had already blocked before begin does not count.
  for (int sig : {SIGTERM, SIGINT, SIGHUP})
    if (sigismember(&pending, sig) && !sigismember(&g->before, sig)) return true;
  return false;
}
