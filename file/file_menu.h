#pragma once
// The File menu: Load (with a wildcard list), Save, Ms-dos, Quit and Initialize.
#include <cstdint>

constexpr int FILE_NAME_MAX = 63;      // what the name field and the command line give
constexpr int FILE_MAX_MATCHES = 256;
// Room for the longest typed name plus ".VEK", or a typed directory plus a chosen 8.3 name.
constexpr int FILE_NAME_BYTES = FILE_NAME_MAX + 4 + 13 + 1;

extern char file_name[FILE_NAME_BYTES];
extern char* file_match_table[FILE_MAX_MATCHES];
extern int16_t file_match_count;

int16_t file_menu();
int16_t file_load();
int16_t file_save();
void file_shell();
int16_t file_has_wildcard(const char* name);
int16_t file_find_matches(const char* pattern, char* block);
