#pragma once
// Temporaries beside the file or directory they stand in for, all relative to the descriptor of
// that directory. A named one is ".yarvo-PID-" and six random letters, PID its writer's process
// id; one whose writer no longer runs was left by a kill and is removed by the next write there.
#include <string>

// A name in the directory that is most likely free (creating or linking it tells for sure).
std::string safe_temp_fresh_name();
// A new temporary file open for reading and writing: unnamed (O_TMPFILE) when unnamed is set and
// the file system allows it, else created under a fresh name given in *named. -1 with errno.
int safe_temp_create(int dir_fd, bool unnamed, std::string* named);
// Gives an open file (an unnamed temporary) the name to, which must not exist. false with errno.
bool safe_temp_link(int fd, int dir_fd, const std::string& to);
// Gives it a fresh name of its own in *named. false with errno.
bool safe_temp_name(int fd, int dir_fd, std::string* named);
// A new empty directory under a fresh name, open; -1 with errno.
int safe_temp_dir(int dir_fd, std::string* named);
// Removes the directory name in dir_fd and the ordinary files in it (what a directory write
// makes). false when something else kept it.
bool safe_temp_remove_dir(int dir_fd, const std::string& name);
// Removes the temporaries in the directory that this user's processes left when killed.
void safe_temp_remove_stale(int dir_fd);
