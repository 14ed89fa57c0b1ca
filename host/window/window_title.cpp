#include "host/window/window_title.h"

#include <cstring>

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

}  // namespace

void window_shown_name(char* out, size_t size, const char* name) {
  if (size == 0) return;
  Writer w{out, size, 0};
  out[0] = 0;
  if (!name || std::strpbrk(name, "*?")) return;
  for (const char* p = name; *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    w.put(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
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
