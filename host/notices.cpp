#include "host/notices.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/host.h"

namespace {

constexpr size_t NOTICES_MAX_BYTES = 2000;  // a message box of a few lines

struct {
  bool keeping = false;
  std::string text;
} notices;

// Standard output as it was, and a copy into the notices while they are kept.
ssize_t tee_write(void*, const char* buf, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(STDOUT_FILENO, buf + done, size - done);
    if (n <= 0) break;  // nowhere to write: the copy still counts
    done += static_cast<size_t>(n);
  }
  if (notices.keeping && notices.text.size() < NOTICES_MAX_BYTES) {
    notices.text.append(buf, std::min(size, NOTICES_MAX_BYTES - notices.text.size()));
  }
  return static_cast<ssize_t>(size);
}

// A notice of the program's for the box (it has gone to standard error already).
void keep_notice(const char* text) {
  if (!notices.keeping || notices.text.size() >= NOTICES_MAX_BYTES) return;
  notices.text.append(text).append("\n");
  if (notices.text.size() > NOTICES_MAX_BYTES) notices.text.resize(NOTICES_MAX_BYTES);
}

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool notices_wanted(bool headless) {
  if (headless) return false;
  if (isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO)) return false;
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void notices_begin() {
  cookie_io_functions_t io = {nullptr, tee_write, nullptr, nullptr};
  FILE* tee = fopencookie(nullptr, "w", io);
  if (!tee) return;
  std::fflush(stdout);
  setvbuf(tee, nullptr, _IOLBF, BUFSIZ);
  stdout = tee;
  notices.keeping = true;
  host_set_notice_copy(keep_notice);
  std::atexit(notices_show);
}

void notices_show() {
  if (!notices.keeping) return;
  std::fflush(stdout);
  notices.keeping = false;
  std::string text;
  text.swap(notices.text);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, host_program_name(), text.c_str(), nullptr);
}
