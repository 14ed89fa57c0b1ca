/*
 * Looks through the arguments for a help or version option, prints the answer under the machine's
 * program name and ends the process; with neither present, control goes back to the caller.
 */
#include "app/usage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/machine.h"

namespace {

void print_usage(const char* program) {
  // The name fills two places, the usage line and the manual line, so program is passed twice.
  std::printf(
      "Usage: %s [FILE]\n"
      "Edits a dot pattern in a window. FILE, when given, is one of:\n"
      "  PATTERN        a dot pattern (.VEK added when it has no extension)\n"
      "  DIRECTORY/     a glyph directory (with FONT.TXT): its first glyph opens\n"
      "  FONT           a .psf, .bdf, .pcf or .hex font (also .gz): taken apart first\n"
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
      "In the window Ctrl+F10 captures the mouse and releases it again, F11 (or Alt+Enter)\n"
      "gives it the whole screen and takes it back, and Ctrl+S saves the pattern at once.\n"
      "The manual: man %s\n",
      program, program);
}

}  // namespace

void app_answer_options(int argc, char** argv) {
  // The first match decides: "-V -h" prints only the version.
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      print_usage(machine.program_name);
    } else if (!std::strcmp(a, "--version") || !std::strcmp(a, "-V")) {
      std::printf("%s %s\n", machine.program_name, YARVO_VERSION);
    } else {
      // A file name or an unknown option is passed over, so "font.psf -h" still prints the help.
      continue;
    }
    std::fflush(stdout);
    // Reached only once an answer was printed; main then never gets to host_start.
    std::exit(0);
  }
}
