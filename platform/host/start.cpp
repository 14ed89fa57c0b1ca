// The program start: chooses the host and installs the machine's devices, before the editor runs.
#include "platform/host/start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/ending.h"
#include "platform/host/headless.h"
#include "platform/host/window.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace {

[[noreturn]] void start_fail(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::exit(255);
}

// The input script is read whole now, before the editor reads its configuration file.
void start_headless(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) start_fail(std::string("Cannot read input script: ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) start_fail(std::string("Cannot read input script: ") + path);
  std::string error;
  if (!headless_start(text.str(), &error)) start_fail(error);
}

}  // namespace

void plat_start(int argc, char** argv) {
  (void)argc;
  (void)argv;
  ending_install();
  kbd_reset();
  const char* script = std::getenv("YARVO_SCRIPT");
  if (script && *script) {
    start_headless(script);
  } else {
    window_host_install();
  }
  const char* no_mouse = std::getenv("YARVO_NO_MOUSE");
  mouse_driver_install(!(no_mouse && std::strcmp(no_mouse, "1") == 0));
}
