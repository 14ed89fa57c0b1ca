#include "host/notices.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/ending.h"
#include "host/shown_path.h"
#include "host/window/window_box.h"
#include "machine/host.h"

namespace {

constexpr size_t NOTICES_MAX_BYTES = 2000;  // a message box of a few lines

struct {
  bool keeping = false;
  bool at_exit = false;     // the box is shown in the program's end
  bool line_begun = false;  // the kept text ends inside a line
  std::string text;
} notices;

// A kept line written while the program reads a file is led by the file and its directory:
// "YARVO.CFG in ~/glyphs: Unknown keyword : YSIZ".
void keep(const char* buf, size_t size) {
  for (size_t i = 0; i < size && notices.text.size() < NOTICES_MAX_BYTES; i++) {
    if (!notices.line_begun && *host_output_source()) {
      notices.text += shown_file_in_dir_here(host_output_source()) + ": ";
    }
    notices.text += buf[i];
    notices.line_begun = buf[i] != '\n';
  }
  if (notices.text.size() > NOTICES_MAX_BYTES) notices.text.resize(NOTICES_MAX_BYTES);
}

// Standard output as it was, and a copy into the notices while they are kept.
ssize_t tee_write(void*, const char* buf, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(STDOUT_FILENO, buf + done, size - done);
    if (n <= 0) break;  // nowhere to write: the copy still counts
    done += static_cast<size_t>(n);
  }
  if (notices.keeping) keep(buf, size);
  return static_cast<ssize_t>(size);
}

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

void notices_at_exit() {
  notices.at_exit = true;
  notices_show();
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
  host_set_notice_copy(notices_add);  // the program's start-up notices
  std::atexit(notices_at_exit);
}

void notices_add(const char* line) {
  if (!notices.keeping) return;
  std::fflush(stdout);  // what came before it first
  keep(line, std::strlen(line));
  keep("\n", 1);
}

void notices_show() { notices_show_over(nullptr); }

void notices_show_over(SDL_Window* parent) {
  if (!notices.keeping) return;
  std::fflush(stdout);
  notices.keeping = false;
  std::string text;
  text.swap(notices.text);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty()) return;
  const SDL_MessageBoxButtonData ok = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, parent, host_program_name(), text.c_str(),
                                  1, &ok, nullptr};
  int button = 0;
  if (window_box_show(box, &button) != WINDOW_BOX_ENDING) return;
  // A signal while the box is up ends the program as it would anywhere; in its end already (the
  // recovery behind it) only the status is the signal's.
  if (!notices.at_exit) ending_check();
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(128 + ending_signal());
}
