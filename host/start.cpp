// The program start: chooses the host and installs the machine's devices, before the editor runs.
#include "host/start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/ending.h"
#include "machine/host.h"
#include "host/headless/headless.h"
#include "host/notices.h"
#include "base/printable.h"
#include "host/window/window.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"

namespace {

[[noreturn]] void start_fail(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::exit(255);
}

constexpr long START_SCRIPT_MAX_BYTES = 16L << 20;  // 16 MiB

// The input script is read whole now, before the editor reads its configuration file. Only an
// ordinary file is read (a directory would read as nothing, a device without end), and one of
// at most 16 MiB.
void start_headless(const char* path) {
  const std::string shown = plat_printable(path);
  const std::string cannot = "Cannot read input script: " + shown;
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) start_fail(cannot);
  struct stat st;
  if (fstat(fd, &st) != 0) start_fail(cannot);
  if (!S_ISREG(st.st_mode)) start_fail("Input script is not an ordinary file: " + shown);
  if (st.st_size > START_SCRIPT_MAX_BYTES) {
    start_fail("Input script is larger than 16 MiB: " + shown);
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) start_fail(cannot);
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    // The file may grow while it is read.
    if (static_cast<long>(text.size()) > START_SCRIPT_MAX_BYTES) {
      start_fail("Input script is larger than 16 MiB: " + shown);
    }
  }
  close(fd);
  std::string error;
  if (!headless_start(text, &error)) start_fail(error);
}

#ifndef YARVO_VERSION
#define YARVO_VERSION "1.0"
#endif

void print_usage(const char* program) {
  std::printf(
      "Usage: %s [FILE]\n"
      "Edits the dot pattern FILE (.VEK added when it has no extension) in a window.\n"
      "\n"
      "  -h, --help     show this help and end\n"
      "  -V, --version  show the version and end\n"
      "\n"
      "Environment:\n"
      "  YARVO_SCRIPT=FILE  run without a window, driven by the input script FILE\n"
      "  YARVO_NO_MOUSE=1   run without a mouse driver\n"
      "  YARVO_SCALE=N      the window's scale, 1 to 8 (else what fits the desktop)\n"
      "  YARVO_SURFACE=1    draw through SDL's window surface, not straight to X11\n"
      "  TERMINAL           the terminal that Ms-dos opens for the shell when there is none\n"
      "\n"
      "In the window Ctrl+F10 captures the mouse and releases it again.\n"
      "The manual: man %s\n",
      program, program);
}

// --help and --version, in any place on the command line, before anything else happens.
void answer_options(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      print_usage(host_program_name());
    } else if (!std::strcmp(a, "--version") || !std::strcmp(a, "-V")) {
      std::printf("%s %s\n", host_program_name(), YARVO_VERSION);
    } else {
      continue;
    }
    std::fflush(stdout);
    std::exit(0);
  }
}

}  // namespace

void plat_start(int argc, char** argv) {
  answer_options(argc, argv);
  ending_install();
  kbd_reset();
  const char* script = std::getenv("YARVO_SCRIPT");
  bool headless = script && *script;
  if (notices_wanted(headless)) notices_begin();
  if (headless) {
    start_headless(script);
  } else {
    window_host_install();
  }
  const char* no_mouse = std::getenv("YARVO_NO_MOUSE");
  mouse_driver_install(!(no_mouse && std::strcmp(no_mouse, "1") == 0));
}
