#pragma once
// The File menu: Load (with a wildcard list), Save, Ms-dos, Quit and Initialize.
// - Names are held upper case as DOS holds them; ".VEK" is added to a name without extension.
// - Save replaces an existing file only once the new one is completely on disk.
// - A Load that stops at an illegal character keeps the pattern in memory, and its name with it.
// - The exact spelling of a name wins over other spellings in another letter case; while the
//   name is unchanged, Save writes the very file that Load opened or Save wrote.
#include <cstddef>
#include <cstdint>

constexpr int FILE_NAME_MAX = 63;     // what the name field holds
constexpr int FILE_PATH_MAX = 4095;   // the longest name the command line gives: a Linux path
constexpr int FILE_MAX_MATCHES = 256;
// Room for the longest name plus ".VEK" (a typed directory plus a chosen 8.3 name is shorter).
constexpr int FILE_NAME_BYTES = FILE_PATH_MAX + 4 + 1;

extern char file_name[FILE_NAME_BYTES];
extern int16_t file_match_count;

int16_t file_menu();  // 1 when Quit was confirmed
int16_t file_load();  // 1 a file was read (also when it was refused), 0 not, -101 no list memory
// Start-up: file_name := the name from the command line, whatever its length, then file_load.
// A name longer than any path is reported as a file that cannot be opened.
int16_t file_load_named(const char* name);
int16_t file_save();  // 1 the file was written completely
// Loads name as the menu's Load does, without asking for it: one step of the history, and the
// pattern keeps its name when the file is refused. The caller redraws.
int16_t file_load_step(const char* name);
// Saves under the pattern's name without asking (the caller has asked): 1 written completely.
int16_t file_save_again();
// The close question's Save: the pattern's own file without a question (another file of its name
// only after the overwrite question), or the Save field first when it has no name. 1 written
// completely; the name is as it was when nothing was written.
int16_t file_save_on_close();
// Run after every Save that wrote its file completely; none by default.
extern void (*file_after_save)();
// The Linux path of the file that goes with the pattern while its name is unchanged (the one Load
// opened or Save wrote), "" when there is none.
const char* file_disk_path();
void file_shell();
int16_t file_has_wildcard(const char* name);
int16_t file_find_matches(const char* pattern, char* block);

// Test hook: when set, Load's 4000-byte list block comes from it (nullptr = no memory); the block
// is given back with free.
extern void* (*file_alloc_hook)(size_t bytes);
