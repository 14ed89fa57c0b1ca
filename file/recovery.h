#pragma once
// The recovery file: when the program is ended from outside (a signal, the display gone) with
// unsaved changes, the pattern is first written as a .VEK file to RECOVER.VEK, or RECOVER1.VEK to
// RECOVER9.VEK when that is taken; never over an existing file. The places tried, in order: the
// current directory, the directory of the file the pattern was loaded from or saved to, and the
// state directory ($XDG_STATE_HOME/yarvo, by default ~/.local/state/yarvo, made when needed).
// Standard error says where: "Unsaved pattern written to RECOVER.VEK" (a path for the other
// places), or why nowhere.
#include <string>
#include <vector>

// The host's recovery writer (host_set_recovery): writes only when the pattern has unsaved
// changes.
void file_recover();
// Writes the pattern to the first free recovery name of the first place that takes it and says
// so on standard error. 1 written, 0 not (standard error says why).
int file_write_recovery();
// The recovery files of every place the writer tries for a pattern opened from the name opening
// ("" none): the current directory, that file's directory and the state directory, as they are
// named in messages; only regular files of this user count (never a link by such a name). And, at
// start-up, one notice naming them when there are any (standard error, and the start-up box when
// the program was started from the desktop).
std::vector<std::string> file_recovery_files(const std::string& opening);
void file_recovery_notice(const std::string& opening);
