#pragma once
// The .VEK text format: a header and a ruler in braces, then one line per row of dots.
// The writer writes the whole pattern at its size; the reader drops everything between braces,
// derives the size from the rows it finds and refuses any other character in a dot line.
#include <cstdint>

struct DosFile;

extern uint8_t file_on_char;   // '*'
extern uint8_t file_off_char;  // '.'

int16_t file_write_pattern(DosFile* stream, const char* name);  // 1 all written, 0 a write failed
// 0 when taken; else the illegal character (upper case), with the store, size, cursor and
// limits exactly as before the call.
int16_t file_read_pattern(DosFile* stream);
void file_clean_line(char* line);
