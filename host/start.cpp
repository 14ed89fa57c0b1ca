// The program start: chooses the host and installs the machine's devices, before the editor runs.
#include "host/start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/ending.h"
#include "machine/host.h"
#include "host/headless/headless.h"
#include "host/notices.h"
#include "base/printable.h"
#include "base/read_file.h"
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
  const std::string shown = printable_text(path);
  std::string text;
  switch (whole_read(path, START_SCRIPT_MAX_BYTES, &text)) {
    case WHOLE_READ_OK: break;
    case WHOLE_READ_DIRECTORY:
    case WHOLE_READ_NOT_REGULAR: start_fail("Input script is not an ordinary file: " + shown);
    case WHOLE_READ_TOO_BIG: start_fail("Input script is larger than 16 MiB: " + shown);
    case WHOLE_READ_CANNOT_OPEN:
    case WHOLE_READ_CANNOT_READ: start_fail("Cannot read input script: " + shown);
  }
  std::string error;
  if (!headless_start(text, &error)) start_fail(error);
}

}  // namespace

void host_start() {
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
