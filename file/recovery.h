#pragma once
// The recovery file: when the program is ended from outside (a signal, the display gone) with
// unsaved changes, the pattern is first written as a .VEK file to RECOVER.VEK in the current
// directory, or RECOVER1.VEK to RECOVER9.VEK when that is taken; never over an existing file.
// Standard error says where: "Unsaved pattern written to RECOVER.VEK".

// The host's recovery writer (host_set_recovery): writes only when the pattern has unsaved
// changes.
void file_recover();
// Writes the pattern to the first free recovery name and says so on standard error. 1 written,
// 0 not (all ten names taken, or the directory takes no file; standard error says why).
int file_write_recovery();
