#pragma once
// The plain file work the safe writes share: whole reads and writes at an offset that go on after
// interruptions, a path taken apart into its directory and name, and the place a step of a write
// is reached (where the test hook may end the process or make the step fail).
#include <sys/types.h>

#include <string>

// Writes size bytes at offset at. false with *error (ENOSPC for a write that took nothing).
bool safe_write_all(int fd, const void* bytes, size_t size, off_t at, int* error);
// Reads size bytes from the start of fd into *bytes. false on a read error or a short file.
bool safe_read_all(int fd, std::string* bytes, off_t size);
// "dir/sub/name" -> "dir/sub" and "name"; "name" -> "." and "name"; "/name" -> "/" and "name".
void safe_split_path(const std::string& path, std::string* dir, std::string* name);
// The path the kernel reached for an open descriptor (from /proc/self/fd), "" when unknown.
std::string safe_fd_path(int fd);
// A step of a write is done: 0 to go on, else the errno the step is to fail with (test hook).
int safe_step(const char* step);
