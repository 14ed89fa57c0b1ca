#pragma once
// How the program is ended from outside. SIGTERM, SIGINT and SIGHUP only record the signal (the
// handlers are installed without SA_RESTART, so a wait returns early); the host looks at
// ending_signal() in its poll and waits and, when one is pending, ends the program through
// ending_finish(128 + signal, nullptr) at a point where nothing is half done. SIGXFSZ is ignored:
// a write past the file-size limit fails with EFBIG like a full disk instead of killing the
// program.
void ending_install();
// The pending signal, or 0.
int ending_signal();
// Ends the program for a pending signal, if any: status 128 + the signal number.
void ending_check();
// poll(2) on fds, ms at most (-1: no bound), with the ending signals let in only while it sleeps:
// one that came before the call ends the sleep at once (-1, EINTR), so that none is lost between
// a look at ending_signal() and the sleep.
struct pollfd;
int ending_poll(pollfd* fds, int count, int ms);
// Prints why (if not null) on standard error, runs the recovery writer (host_recover()) and ends
// the program with status.
[[noreturn]] void ending_finish(int status, const char* why);
