#include "file/pattern_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/chars.h"
#include "platform/dos.h"

uint8_t file_on_char = '*';
uint8_t file_off_char = '.';

constexpr int FILE_LINE_BYTES = 256;  // a line is read in parts of at most 255 characters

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

void file_clean_line(char* line) {
  char* out = line;
  for (char* in = line; *in; ++in) {
    char c = ch_upper(*in);
    if (c == '\n') break;
    if (c == '{') {
      in = std::strchr(in, '}');
      if (!in) break;
      continue;
    }
    *out++ = c == '\t' ? ' ' : c;
  }
  *out = 0;
}

FileReadResult file_read_pattern(DosFile* stream, PatternSize largest, Pattern* out) {
  // Never more than the store holds, whatever the caller asks for.
  int max_width = pat_width_of(largest);
  int max_rows = pat_height_of(largest);
  if (max_width > PATTERN_STRIDE) max_width = PATTERN_STRIDE;
  if (max_rows > PATTERN_BYTES / PATTERN_STRIDE) max_rows = PATTERN_BYTES / PATTERN_STRIDE;
  std::memset(out->dots, 0, sizeof out->dots);

  char line[FILE_LINE_BYTES];
  int rows = 0;
  int widest = 0;
  int32_t line_number = 1;
  while (rows < max_rows && dos_read_line(stream, line, FILE_LINE_BYTES)) {
    // A part of an over-long line stands on the same line of the file as the part before it.
    const int32_t this_line = line_number;
    const size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') ++line_number;
    file_clean_line(line);
    const char* dots = line;
    while (*dots == ' ') ++dots;
    if (!*dots) continue;  // header, ruler, blank and comment lines are no rows

    int j = 0;
    for (; dots[j] && j < max_width; ++j) {
      const uint8_t c = static_cast<uint8_t>(dots[j]);
      if (c == file_on_char) {
        pat_put_in(out, j, rows, 1);
      } else if (c == file_off_char) {
        pat_put_in(out, j, rows, 0);
      } else {
        return {FILE_READ_ILLEGAL, c, static_cast<int16_t>(rows), static_cast<int16_t>(j), this_line};
      }
    }
    if (j > widest) widest = j;
    ++rows;
  }

  out->size.xsize = static_cast<int16_t>((widest + 8) / 10);
  out->size.ysize = static_cast<int16_t>((rows + 8) / 10);
  return {FILE_READ_OK, 0, 0, 0, 0};
}
