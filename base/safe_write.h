#pragma once
// Giving a file new contents so that no failure loses the old ones, and the file stays the same
// file: its mode, owner, group and every hard link to it are kept, and a symbolic link is
// written through (the link stays a link). Used by Save and by the converter.
//
// The new bytes go to a temporary file in the same directory, which takes the old file's place
// by rename, when that temporary can carry the old mode, owner and group, the old file has one
// link and the directory is writable. The temporary has no name (O_TMPFILE) until the last step
// where the file system allows it; elsewhere it is named and removed on every failure. Otherwise
// the old file is rewritten in place: the new size is reserved first, so that a full disk or a
// size limit fails before the old contents are touched, then the file is rewritten from the start,
// cut to the new length and synced. While the bytes go out the signals that end the program
// (SIGTERM, SIGINT, SIGHUP) wait, so no temporary outlives the write, and a size limit is a write
// error (EFBIG), never SIGXFSZ.
#include <cstddef>
#include <string>
#include <signal.h>
#include <sys/stat.h>

enum SafeResult {
  SAFE_DONE,
  SAFE_CANNOT_OPEN,   // the file cannot be written (or created there); errno in error
  SAFE_NOT_REGULAR,   // something other than an ordinary file has that name
  SAFE_EXISTS,        // the file is there and was not to be replaced
  SAFE_WRITE_FAILED,  // the new contents did not all reach the disk; the old file is as it was
};

struct SafeTarget {
  std::string path;        // the file written: a symbolic link's final target
  std::string dir;         // its directory, "." or ending in "/"
  bool replace = false;    // an existing file may be replaced
  bool exists = false;     // a file was there at safe_open
  struct stat old = {};    // what it was then
  int fd = -1;             // the old file, open for writing in place
  int temp_fd = -1;        // the temporary file (rename route), else -1: in place
  std::string temp_name;   // its name, empty while it has none
  std::string collected;   // the new contents, collected for writing in place
  bool failed = false;     // a put failed: finishing fails
  int error = 0;           // the errno of the last failure
  bool guarded = false;    // the ending signals are held back, SIGXFSZ ignored
  sigset_t signals_before;
  struct sigaction xfsz_before;
};

// Checks that path can take new contents (replace: an existing file may be replaced; else it
// must not exist) and opens what the write needs. Anything but SAFE_DONE leaves nothing open.
// Between a successful safe_open and safe_finish / safe_close the ending signals wait.
SafeResult safe_open(SafeTarget* t, const char* path, bool replace);
// The next bytes of the new contents. false once a write failed (then finishing fails too).
bool safe_put(SafeTarget* t, const void* bytes, size_t size);
// The temporary file itself, for writing through a stream of one's own (-1: none).
int safe_temp_fd(const SafeTarget* t);
// Puts the new contents in the file's place as described above and releases everything.
SafeResult safe_finish(SafeTarget* t);
// Releases everything without writing: the old file stays as it was, no temporary is left.
void safe_close(SafeTarget* t);

// Test hooks for the paths of file systems that lack a feature: with safe_unnamed_temporaries
// false no O_TMPFILE is tried; with safe_reserve_hook set it stands in for fallocate (return 0 or
// -1 with errno, as fallocate does).
extern bool safe_unnamed_temporaries;
extern int (*safe_reserve_hook)(int fd, off_t size);
