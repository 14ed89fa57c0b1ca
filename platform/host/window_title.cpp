/*
 * Builds the window's title in the caller's buffer: program name, a printable file name, then
 * marks for unsaved changes and captured mouse.
 */
#include "platform/host/window_title.h"

#include <cstring>

namespace {

struct Writer {
  char* out;
  size_t size, used;
  void put(char c) {
    // Keeps one byte for the terminator: size 4 takes three characters and drops the rest.
    if (used + 1 < size) out[used++] = c;
    out[used] = 0;
  }
  void text(const char* s) {
    for (; *s; s++) put(*s);
  }
};

}  // namespace

void window_title(char* out, size_t size, const char* program, const HostDocument& doc,
                  bool captured) {
  if (size == 0) return;
  Writer w{out, size, 0};
  out[0] = 0;
  w.text(program);
  const char* name = doc.file_name ? doc.file_name : "";
  // A wildcard pattern such as *.TXT names no single file, so it is left out.
  if (*name && !std::strpbrk(name, "*?")) {
    w.text(" - ");
    for (const char* p = name; *p; p++) {
      unsigned char c = static_cast<unsigned char>(*p);
      w.put(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
  }
  if (doc.unsaved) w.text(" *");
  if (captured) w.text(" (mouse captured: Ctrl+F10 releases)");
}
