#pragma once
// The DOS services the editor uses, realised on Linux:
// - text streams: DOS text on every system (CR LF written; CR dropped and Ctrl+Z ends the input on reading);
// - names without regard to letter case: every part of a path is resolved case-insensitively,
//   "/" and "\" both separate directories, a drive part ("B:") names nothing that can be opened;
// - directory search with "*" and "?" (ordinary files, upper-case 8.3 names, in name order);
// - the command interpreter (the user's shell), a millisecond delay.
#include <cstdint>

struct DosFile;

DosFile* dos_open_read(const char* name);
DosFile* dos_open_write(const char* name);  // create or truncate
// Like fgets in text mode: at most n - 1 characters, the line feed included; nullptr at the end.
char* dos_read_line(DosFile* f, char* buf, int n);
int dos_write(DosFile* f, const char* text);  // '\n' becomes CR LF; 1 written, 0 failed
int dos_close(DosFile* f);                    // 1 closed cleanly (all data written), 0 failed
int dos_exists(const char* name);             // 1 when a file of that name can be opened for reading

// Directory search: find first / find next. Names are copied into name (13 bytes, "NAME.EXT").
struct DosFind;
DosFind* dos_find_first(const char* pattern, char* name);  // nullptr when nothing matches
int dos_find_next(DosFind* f, char* name);                 // 1 found, 0 no more
void dos_find_close(DosFind* f);

void dos_run_shell();  // the command interpreter, waited for
void dos_delay_ms(int ms);
