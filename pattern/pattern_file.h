#pragma once
// The .VEK text format: a header and a ruler in braces, then one line per row of dots, as DOS
// text (lines end in CR LF; on reading every CR is dropped and a Ctrl+Z ends the text).
// The writer writes the whole pattern at its size; the reader drops everything between braces,
// derives the size from the rows it finds and refuses any other character in a dot line.
// Both work on bytes: how they reach a file is the caller's.
#include <cstdint>
#include <string>
#include <string_view>

#include "pattern/pattern_value.h"

// The longest name the editor holds for a pattern, and so the longest a header names.
constexpr int PATTERN_NAME_MAX = 63;

// The offset of a name's last path element: what follows its drive and directory parts (the
// last "/", "\" or ":"), 0 for a name without them.
size_t file_last_element(std::string_view name);

// The characters that stand for a set and a clear dot.
struct PatternChars {
  uint8_t on, off;
};
constexpr PatternChars PATTERN_CHARS_DEFAULT = {'*', '.'};

enum FileReadStatus : int16_t { FILE_READ_OK = 0, FILE_READ_ILLEGAL = 1 };

// What the reader found. With FILE_READ_ILLEGAL: the refused character (upper case, as compared)
// and where it stood: row and column of the pattern from 0, line of the file from 1.
struct FileReadResult {
  FileReadStatus status;
  uint8_t ch;
  int16_t row, column;
  int32_t line;
};

// The file's bytes for p at its size, with name in the header.
std::string file_pattern_text(const char* name, const Pattern& p, PatternChars chars);
// Reads the bytes into *out, rows and columns cut at the largest size given. Only *out is
// written; with FILE_READ_OK it holds the dots (everything outside the file's rows clear) and the
// size derived from them, and the caller installs it.
FileReadResult file_read_pattern(std::string_view bytes, PatternSize largest, PatternChars chars, Pattern* out);
// One line as the reader looks at it: without its comments (a "{" without its "}" comments out
// the rest of the line), its line end and CRs, upper case, tabs as blanks.
std::string file_clean_line(std::string_view line);
