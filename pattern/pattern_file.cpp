#include "pattern/pattern_file.h"

#include <cstdio>
#include <cstring>

#include "base/chars.h"

constexpr char FILE_CTRL_Z = 0x1A;

// The header's copy of the name stands in a comment on one line: a character that would end the
// comment or the line there ("{", "}", CR, LF, Ctrl+Z, any other control character) is written
// as "?", so that every file the writer makes reads back.
static void file_header_name(std::string* name) {
  for (char& c : *name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '{' || c == '}') c = '?';
  }
}

size_t file_last_element(std::string_view name) {
  const size_t last = name.find_last_of("/\\:");
  return last == std::string_view::npos ? 0 : last + 1;
}

std::string file_pattern_text(const char* name, const Pattern& p, PatternChars chars) {
  int width = pat_width_of(p.size);
  int height = pat_height_of(p.size);
  if (width < 0) width = 0;
  if (width > PATTERN_STRIDE) width = PATTERN_STRIDE;
  if (height < 0) height = 0;
  if (height > PATTERN_BYTES / PATTERN_STRIDE) height = PATTERN_BYTES / PATTERN_STRIDE;

  std::string shown = name;
  file_header_name(&shown);
  char text[PATTERN_STRIDE + 16];
  std::snprintf(text, sizeof text, "  %d X %d }\r\n", p.size.xsize, p.size.ysize);
  std::string out = "{ " + shown + text + "      {";
  for (int i = 0; i < width; ++i) out += static_cast<char>('0' + i % 10);
  out += "}\r\n";
  for (int r = 0; r < height; ++r) {
    std::snprintf(text, sizeof text, "{%03d}  ", r);
    out += text;
    for (int c = 0; c < width; ++c) out += static_cast<char>(pat_dot_in(p, c, r) ? chars.on : chars.off);
    out += "\r\n";
  }
  return out;
}

std::string file_clean_line(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = ch_upper(line[i]);
    if (c == '\n') break;
    if (c == '\r') continue;
    if (c == '{') {
      i = line.find('}', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    out += c == '\t' ? ' ' : c;
  }
  return out;
}

FileReadResult file_read_pattern(std::string_view bytes, PatternSize largest, PatternChars chars, Pattern* out) {
  // Never more than the store holds, whatever the caller asks for.
  int max_width = pat_width_of(largest);
  int max_rows = pat_height_of(largest);
  if (max_width > PATTERN_STRIDE) max_width = PATTERN_STRIDE;
  if (max_rows > PATTERN_BYTES / PATTERN_STRIDE) max_rows = PATTERN_BYTES / PATTERN_STRIDE;
  std::memset(out->dots, 0, sizeof out->dots);

  // The text ends at a Ctrl+Z.
  const size_t end = bytes.find(FILE_CTRL_Z);
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  int rows = 0;
  int widest = 0;
  int32_t line_number = 0;
  for (size_t at = 0; at < bytes.size() && rows < max_rows;) {
    size_t next = bytes.find('\n', at);
    next = next == std::string_view::npos ? bytes.size() : next + 1;
    const std::string clean = file_clean_line(bytes.substr(at, next - at));
    at = next;
    ++line_number;
    const size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) continue;  // header, ruler, blank and comment lines are no rows
    // A row's dots past the largest width are not looked at.
    int j = 0;
    for (size_t i = first; i < clean.size() && j < max_width; ++i, ++j) {
      const uint8_t c = static_cast<uint8_t>(clean[i]);
      if (c == chars.on) {
        pat_put_in(out, j, rows, 1);
      } else if (c != chars.off) {
        return {FILE_READ_ILLEGAL, c, static_cast<int16_t>(rows), static_cast<int16_t>(j), line_number};
      }
    }
    if (j > widest) widest = j;
    ++rows;
  }
  out->size.xsize = static_cast<int16_t>((widest + 8) / 10);
  out->size.ysize = static_cast<int16_t>((rows + 8) / 10);
  return {FILE_READ_OK, 0, 0, 0, 0};
}
