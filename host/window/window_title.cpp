#include "host/window/window_title.h"

#include <cstring>
#include <string>

#include "host/shown_path.h"

namespace {

struct Writer {
  char* out;
  size_t size, used;
  void put(char c) {
    if (used + 1 < size) out[used++] = c;
    out[used] = 0;
  }
  void text(const char* s) {
    for (; *s; s++) put(*s);
  }
};

// The length of the UTF-8 character at s (2 to 4 bytes), 0 when none starts there.
size_t utf8_length(const unsigned char* s) {
  size_t n = 0;
  if (s[0] >= 0xC2 && s[0] <= 0xDF) n = 2;
  if (s[0] >= 0xE0 && s[0] <= 0xEF) n = 3;
  if (s[0] >= 0xF0 && s[0] <= 0xF4) n = 4;
  // Stops at the terminator, which is no continuation byte.
  for (size_t i = 1; i < n; i++) {
    if ((s[i] & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

void window_shown_name(char* out, size_t size, const char* name) {
  if (size == 0) return;
  Writer w{out, size, 0};
  out[0] = 0;
  if (!name || std::strpbrk(name, "*?")) return;
  const std::string shown = shown_path_here(name);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(shown.c_str());
  while (*s) {
    // A character of a Linux name in UTF-8 goes whole or not at all.
    if (size_t n = utf8_length(s); n > 0) {
      if (w.used + n >= size) break;
      for (size_t i = 0; i < n; i++) w.put(static_cast<char>(s[i]));
      s += n;
      continue;
    }
    w.put(*s >= 0x20 && *s < 0x7F ? static_cast<char>(*s) : '?');
    s++;
  }
}

void window_title(char* out, size_t size, const char* program, const HostDocument& doc,
                  bool captured) {
  if (size == 0) return;
  Writer w{out, size, 0};
  out[0] = 0;
  w.text(program);
  char name[256];
  window_shown_name(name, sizeof name, doc.file_name);
  if (*name) {
    w.text(" - ");
    w.text(name);
    // Whole or not at all: a cut would leave half a character of UTF-8.
    if (doc.glyph && *doc.glyph && w.used + 1 + std::strlen(doc.glyph) < size) {
      w.put(' ');
      w.text(doc.glyph);
    }
  }
  if (doc.unsaved) w.text(" *");
  if (captured) w.text(" (mouse captured: Ctrl+F10 releases)");
}

void window_shell_title(char* out, size_t size, const char* program) {
  if (size == 0) return;
  Writer w{out, size, 0};
  out[0] = 0;
  w.text(program);
  w.text(" - running the shell (exit to return)");
}
