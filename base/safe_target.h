#pragma once
// The safe write (base/safe_write.h) as a stream: open, then the bytes in parts, then finish.
// For the DOS stream of Save until it hands its bytes to safe_write_file as a whole.
#include <cstddef>

#include "base/safe_write.h"

struct SafeFile;

struct SafeTarget {
  SafeFile* file = nullptr;
  int error = 0;  // the errno of the last failure
};

// Anything but SAFE_DONE leaves nothing open. Between a successful safe_open and safe_finish /
// safe_close the ending signals wait.
SafeResult safe_open(SafeTarget* t, const char* path, bool replace);
// The next bytes of the new contents. false once a write failed (then finishing fails too).
bool safe_put(SafeTarget* t, const void* bytes, size_t size);
// The temporary file itself, for writing through a stream of one's own (-1: none).
int safe_temp_fd(const SafeTarget* t);
// Puts the new contents in the file's place and releases everything.
SafeResult safe_finish(SafeTarget* t);
// Releases everything without writing: the old file stays as it was, no temporary is left.
void safe_close(SafeTarget* t);
