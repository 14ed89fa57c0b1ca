#include "file/pattern_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/pattern.h"
#include "platform/chars.h"
#include "platform/dos.h"

uint8_t file_on_char = '*';
uint8_t file_off_char = '.';

constexpr int FILE_LINE_BYTES = 256;  // a line is read in parts of at most 255 characters

// The reader fills this copy and hands it to the store only when the whole input was taken,
// so a file that is refused leaves the pattern in memory as it was.
static uint8_t file_scratch[PATTERN_BYTES];

// The header's copy of the name stands in a comment on one line: a character that would end the
// comment or the line there ("{", "}", CR, LF, Ctrl+Z, any other control character) is written
// as "?", so that every file the writer makes reads back.
static void file_header_name(std::string* name) {
  for (char& c : *name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '{' || c == '}') c = '?';
  }
}

int16_t file_write_pattern(DosFile* stream, const char* name) {
  int width = pat_width();
  int height = pat_height();
  if (width < 0) width = 0;
  if (width > PATTERN_STRIDE) width = PATTERN_STRIDE;
  if (height < 0) height = 0;
  if (height > PATTERN_BYTES / PATTERN_STRIDE) height = PATTERN_BYTES / PATTERN_STRIDE;

  char text[PATTERN_STRIDE + 16];
  std::snprintf(text, sizeof text, "  %d X %d }\n", pat_size.xsize, pat_size.ysize);
  std::string shown = name;
  file_header_name(&shown);
  if (!dos_write(stream, "{ ") || !dos_write(stream, shown.c_str()) || !dos_write(stream, text)) return 0;

  char digits[PATTERN_STRIDE + 1];
  for (int i = 0; i < width; ++i) digits[i] = static_cast<char>('0' + i % 10);
  digits[width] = 0;
  std::snprintf(text, sizeof text, "      {%s}\n", digits);
  if (!dos_write(stream, text)) return 0;

  for (int r = 0; r < height; ++r) {
    const uint8_t* row = pat_store + PATTERN_STRIDE * r;
    char dots[PATTERN_STRIDE + 1];
    for (int c = 0; c < width; ++c) dots[c] = static_cast<char>(row[c] ? file_on_char : file_off_char);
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

int16_t file_read_pattern(DosFile* stream) {
  const int max_width = 10 * pat_max_size.xsize + 1;
  const int max_rows = 10 * pat_max_size.ysize + 1;
  std::memset(file_scratch, 0, sizeof file_scratch);

  char line[FILE_LINE_BYTES];
  int rows = 0;
  int widest = 0;
  while (rows < max_rows && dos_read_line(stream, line, FILE_LINE_BYTES)) {
    file_clean_line(line);
    const char* dots = line;
    while (*dots == ' ') ++dots;
    if (!*dots) continue;  // header, ruler, blank and comment lines are no rows

    uint8_t* row = file_scratch + PATTERN_STRIDE * rows;
    int j = 0;
    for (; dots[j] && j < max_width; ++j) {
      const uint8_t c = static_cast<uint8_t>(dots[j]);
      if (c == file_on_char) {
        row[j] = 1;
      } else if (c == file_off_char) {
        row[j] = 0;
      } else {
        return c;
      }
    }
    if (j > widest) widest = j;
    ++rows;
  }

  std::memcpy(pat_store, file_scratch, PATTERN_BYTES);
  pat_size.xsize = static_cast<int16_t>((widest + 8) / 10);
  pat_size.ysize = static_cast<int16_t>((rows + 8) / 10);
  ed_cursor_x = 0;
  ed_cursor_y = 0;
  ed_limits_reset();
  return 0;
}
