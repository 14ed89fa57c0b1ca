#pragma once
// The steps of writing one file safely (base/safe_write.h), for the callers in base/: open finds
// the file as the kernel reaches it and its directory, and prepares the temporary; put adds bytes;
// finish puts them in the file's place; close releases everything without writing.
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/safe_guard.h"
#include "base/safe_write.h"

struct SafeFile {
  std::string name;        // the file's name in its directory
  int dir_fd = -1;         // its directory (the one of a symbolic link's target), -1: unknown
  bool replace = false;    // an existing file may be replaced
  bool exists = false;     // a file was there at open
  struct stat old = {};    // what it was then
  int fd = -1;             // the old file, open for writing in place
  int temp_fd = -1;        // the temporary file (rename route), else -1: in place
  std::string temp_name;   // its name, empty while it has none
  std::string collected;   // the new contents, collected for writing in place
  bool failed = false;     // a put failed: finishing fails
  int error = 0;           // the errno of the last failure
  SafeGuard guard;
};

// Anything but SAFE_DONE leaves nothing open, with f->error.
SafeResult safe_file_open(SafeFile* f, const char* path, bool replace);
bool safe_file_put(SafeFile* f, std::string_view bytes);
SafeResult safe_file_finish(SafeFile* f);
void safe_file_close(SafeFile* f);
