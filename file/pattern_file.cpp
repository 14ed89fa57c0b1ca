#include "file/pattern_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/chars.h"
#include "dos/dos.h"

uint8_t file_on_char = '*';
uint8_t file_off_char = '.';

constexpr int FILE_LINE_BYTES = 256;  // the parts a line is read in

// The header's copy of the name stands in a comment on one line: a character that would end the
// comment or the line there ("{", "}", CR, LF, Ctrl+Z, any other control character) is written
// as "?", so that every file the writer makes reads back.
static void file_header_name(std::string* name) {
  for (char& c : *name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '{' || c == '}') c = '?';
  }
}

int16_t file_write_pattern(DosFile* stream, const char* name, const Pattern& p) {
  int width = pat_width_of(p.size);
  int height = pat_height_of(p.size);
  if (width < 0) width = 0;
  if (width > PATTERN_STRIDE) width = PATTERN_STRIDE;
  if (height < 0) height = 0;
  if (height > PATTERN_BYTES / PATTERN_STRIDE) height = PATTERN_BYTES / PATTERN_STRIDE;

  char text[PATTERN_STRIDE + 16];
  std::snprintf(text, sizeof text, "  %d X %d }\n", p.size.xsize, p.size.ysize);
  std::string shown = name;
  file_header_name(&shown);
  if (!dos_write(stream, "{ ") || !dos_write(stream, shown.c_str()) || !dos_write(stream, text)) return 0;

  char digits[PATTERN_STRIDE + 1];
  for (int i = 0; i < width; ++i) digits[i] = static_cast<char>('0' + i % 10);
  digits[width] = 0;
  std::snprintf(text, sizeof text, "      {%s}\n", digits);
  if (!dos_write(stream, text)) return 0;

  for (int r = 0; r < height; ++r) {
    char dots[PATTERN_STRIDE + 1];
    for (int c = 0; c < width; ++c)
      dots[c] = static_cast<char>(pat_dot_in(p, c, r) ? file_on_char : file_off_char);
    dots[width] = 0;
    std::snprintf(text, sizeof text, "{%03d}  %s\n", r, dots);
    if (!dos_write(stream, text)) return 0;
  }
  return 1;
}

// Cleans one part of a line in place as file_clean_line does, a comment carried over from the
// part before: *in_comment says whether the part starts inside a comment, and afterwards whether
// it ends inside one (a "{" whose "}" has not come yet).
static void file_clean_part(char* part, bool* in_comment) {
  char* in = part;
  if (*in_comment) {
    in = std::strchr(in, '}');
    if (!in) {
      *part = 0;
      return;
    }
    *in_comment = false;
    ++in;
  }
  char* out = part;
  for (; *in; ++in) {
    char c = ch_upper(*in);
    if (c == '\n') break;
    if (c == '{') {
      in = std::strchr(in, '}');
      if (!in) {
        *in_comment = true;
        break;
      }
      continue;
    }
    *out++ = c == '\t' ? ' ' : c;
  }
  *out = 0;
}

void file_clean_line(char* line) {
  bool in_comment = false;
  file_clean_part(line, &in_comment);
}

FileReadResult file_read_pattern(DosFile* stream, PatternSize largest, Pattern* out) {
  // Never more than the store holds, whatever the caller asks for.
  int max_width = pat_width_of(largest);
  int max_rows = pat_height_of(largest);
  if (max_width > PATTERN_STRIDE) max_width = PATTERN_STRIDE;
  if (max_rows > PATTERN_BYTES / PATTERN_STRIDE) max_rows = PATTERN_BYTES / PATTERN_STRIDE;
  std::memset(out->dots, 0, sizeof out->dots);

  // A line is read in parts of the buffer's size and taken whole, whatever its length: a comment
  // may span parts, and a row's dots past the largest width are not looked at.
  char part[FILE_LINE_BYTES];
  int rows = 0;
  int widest = 0;
  int32_t line_number = 1;
  bool in_comment = false;  // the line so far ends inside a comment
  bool is_row = false;      // the line so far holds something other than blanks
  int j = 0;                // dots of the row so far
  while (rows < max_rows) {
    // Cleared first, so that a line feed in the buffer is one that was read (a NUL byte ends
    // what is looked at of a part).
    std::memset(part, 0, sizeof part);
    if (!dos_read_line(stream, part, FILE_LINE_BYTES)) break;
    const int32_t this_line = line_number;
    const bool line_end = std::memchr(part, '\n', sizeof part) != nullptr;
    if (line_end) ++line_number;
    file_clean_part(part, &in_comment);
    const char* dots = part;
    if (!is_row) {
      while (*dots == ' ') ++dots;  // header, ruler, blank and comment lines are no rows
      is_row = *dots != 0;
    }
    for (; *dots && j < max_width; ++dots, ++j) {
      const uint8_t c = static_cast<uint8_t>(*dots);
      if (c == file_on_char) {
        pat_put_in(out, j, rows, 1);
      } else if (c == file_off_char) {
        pat_put_in(out, j, rows, 0);
      } else {
        return {FILE_READ_ILLEGAL, c, static_cast<int16_t>(rows), static_cast<int16_t>(j), this_line};
      }
    }
    if (line_end) {
      if (is_row) {
        if (j > widest) widest = j;
        ++rows;
      }
      in_comment = false;
      is_row = false;
      j = 0;
    }
  }
  if (is_row) {  // the last line, without a line end
    if (j > widest) widest = j;
    ++rows;
  }

  out->size.xsize = static_cast<int16_t>((widest + 8) / 10);
  out->size.ysize = static_cast<int16_t>((rows + 8) / 10);
  return {FILE_READ_OK, 0, 0, 0, 0};
}
