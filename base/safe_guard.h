#pragma once
// While a safe write runs, the signals that end the program (SIGTERM, SIGINT, SIGHUP) wait and a
// size limit is a write error (EFBIG) instead of SIGXFSZ; when the guard ends, a signal that came
// meanwhile is taken, with nothing left behind.
#include <signal.h>

struct SafeGuard {
  bool on = false;
  sigset_t before;
  struct sigaction xfsz_before;
};

void safe_guard_begin(SafeGuard* g);
void safe_guard_end(SafeGuard* g);
// An ending signal waits: a long write gives up, so that the program ends soon.
bool safe_guard_ending(const SafeGuard* g);
