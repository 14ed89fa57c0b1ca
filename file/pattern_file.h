#pragma once
// The .VEK text format: a header and a ruler in braces, then one line per row of dots.
// The writer writes the whole pattern at its size; the reader drops everything between braces,
// derives the size from the rows it finds and refuses any other character in a dot line.
#include <cstdint>

#include "editor/pattern.h"

struct DosFile;

extern uint8_t file_on_char;   // '*'
extern uint8_t file_off_char;  // '.'

enum FileReadStatus : int16_t { FILE_READ_OK = 0, FILE_READ_ILLEGAL = 1 };

// What the reader found. With FILE_READ_ILLEGAL: the refused character (upper case, as compared)
// and where it stood: row and column of the pattern from 0, line of the file from 1.
struct FileReadResult {
  FileReadStatus status;
  uint8_t ch;
  int16_t row, column;
  int32_t line;
};

// Writes p at its size with name in the header. 1 all written, 0 a write failed.
int16_t file_write_pattern(DosFile* stream, const char* name, const Pattern& p);
// Reads the stream into *out, rows and columns cut at the largest size given. Only *out is
// written; with FILE_READ_OK it holds the dots (everything outside the file's rows clear) and the
// size derived from them, and the caller installs it.
FileReadResult file_read_pattern(DosFile* stream, PatternSize largest, Pattern* out);
void file_clean_line(char* line);
