/*
 * Passes each call on to a SafeFile on the heap, whose pointer being set is what marks the target
 * as open. The error is copied out before that file is deleted, so it outlives the close.
 */
#include "base/safe_target.h"

#include <string_view>

#include "base/safe_file.h"

SafeResult safe_open(SafeTarget* t, const char* path, bool replace) {
  // A target still open is closed first, dropping its unfinished contents.
  safe_close(t);
  t->file = new SafeFile;
  SafeResult r = safe_file_open(t->file, path, replace);
  t->error = t->file->error;
  if (r != SAFE_DONE) safe_close(t);
  return r;
}

bool safe_put(SafeTarget* t, const void* bytes, size_t size) {
  if (!t->file) return false;
  bool ok = safe_file_put(t->file, std::string_view(static_cast<const char*>(bytes), size));
  t->error = t->file->error;
  return ok;
}

int safe_temp_fd(const SafeTarget* t) { return t->file ? t->file->temp_fd : -1; }

SafeResult safe_finish(SafeTarget* t) {
  if (!t->file) return SAFE_WRITE_FAILED;
  SafeResult r = safe_file_finish(t->file);
  t->error = t->file->error;
  safe_close(t);
  return r;
}

void safe_close(SafeTarget* t) {
  if (!t->file) return;
  safe_file_close(t->file);
  delete t->file;
  t->file = nullptr;
}
