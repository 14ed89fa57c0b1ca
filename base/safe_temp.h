#pragma once
// Temporaries beside the file or directory they stand in for, all relative to the descriptor of
// that directory. A named one is ".yarvo-tmp-", its writer's process id in ten digits, "-" and
// eight letters or digits, the last a check of the others (".yarvo-tmp-0000004711-k3x9qa0n").
// What a kill left is removed by a later write there only when it is provably such a leftover:
// a name of exactly that form, of this user, untouched for an hour, its writer's number no
// running process here, and an ordinary file or a directory of nothing but ordinary files named
// as a directory write names them (".VEK" files and FONT.TXT), all of them as old and this
// user's. Anything else is left alone.
#include <sys/stat.h>

#include <string>
#include <vector>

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
// After an exchange, the old directory now under name in dir_fd: if it is still the one seen
// (its device and inode), the regular files named in it are removed, and then the directory if
// nothing else came into it meanwhile. false, removing nothing, when another stands there.
bool safe_temp_remove_replaced(int dir_fd, const std::string& name, const struct stat& seen,
                               const std::vector<std::string>& files);
// Removes the temporaries in the directory that this user's processes left when killed (above).
void safe_temp_remove_stale(int dir_fd);
