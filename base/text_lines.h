#pragma once
// A text taken line by line, for the small line-based files (the input script, a font's facts).
#include <cstddef>
#include <string>

// The line at *pos in *line, without its '\n' and a '\r' before it; *pos moves past it. False
// when the text has no more lines (a last line without '\n' is a line).
inline bool text_next_line(const std::string& text, size_t* pos, std::string* line) {
  if (*pos >= text.size()) return false;
  size_t end = text.find('\n', *pos);
  if (end == std::string::npos) end = text.size();
  line->assign(text, *pos, end - *pos);
  *pos = end + 1;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}
