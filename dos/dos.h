#pragma once
// The DOS services the editor uses, realised on Linux:
// - text streams read as DOS text on every system (CR dropped and Ctrl+Z ends the input); files
//   are written through the one safe write (base/safe_write.h);
// - names without regard to letter case: every part of a path is resolved case-insensitively
//   (an entry of exactly the spelling given first), a short alias from the directory search names
//   the file it stands for, a trailing dot means no extension ("DOT." is DOT), "/" and "\" both
//   separate directories; a drive part ("B:"), a name holding "*" or "?" (those are for the
//   directory search) and a name with nothing before its extension (".VEK") name nothing;
// - directory search with "*" and "?" (ordinary files, upper-case 8.3 names, in name order);
// - the command interpreter (the user's shell), a millisecond delay.
#include <cstddef>
#include <cstdint>
#include <string>

struct DosFile;

DosFile* dos_open_read(const char* name);
// Like fgets in text mode: at most n - 1 characters, the line feed included; nullptr at the end.
char* dos_read_line(DosFile* f, char* buf, int n);
int dos_close(DosFile* f);  // 1 closed cleanly, 0 failed
// The Linux path that name stands for (an existing entry's own spelling, else the name as given,
// for a file about to be created) into path (size bytes). 1 done, 0 a name that names nothing or
// a path that does not fit.
int dos_real_path(const char* name, char* path, size_t size);

// Directory search: find first / find next. Names are copied into name (13 bytes, "NAME.EXT").
// A Linux name that is no DOS 8.3 name (too long, more than one dot, characters DOS refuses) is
// given under a short alias (LONGNA~1.VEK), which opens that file.
constexpr int DOS_FIND_NAME_BYTES = 13;
struct DosFind;
DosFind* dos_find_first(const char* pattern, char* name);  // nullptr when nothing matches
int dos_find_next(DosFind* f, char* name);                 // 1 found, 0 no more
void dos_find_close(DosFind* f);

// The command interpreter, waited for: 1 when it ran (or may have: in the program's terminal
// whether it started is not examined), 0 when no terminal window for it could be started.
int dos_run_shell();
void dos_delay_ms(int ms);
