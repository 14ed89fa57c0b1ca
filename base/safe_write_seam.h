#pragma once
// For tests only: what base/safe_write.h's writes do in place of a step of their own, so that a
// test can reach the paths a file system seldom takes. Reset to the defaults with the program's
// state.
#include <sys/types.h>

struct SafeWriteSeam {
  // false: no O_TMPFILE is tried, as on a file system without it.
  bool unnamed_temporaries = true;
  // Stands in for fallocate when set (returns 0, or -1 with errno, as fallocate does).
  int (*reserve)(int fd, off_t size) = nullptr;
  // Called at each step of a write with the step's name ("in place: new bytes written", ...), so
  // that a test can end the process there, or make the step fail by setting errno.
  void (*step)(const char* step) = nullptr;
};
extern SafeWriteSeam safe_write_seam;
