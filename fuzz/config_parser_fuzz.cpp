// The configuration file parser on any bytes, as YARVO.CFG in a directory of its own: it must
// never crash or touch memory outside its buffers, and what it leaves must be settings the
// program can run with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/config.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "input/mouse.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

static char fuzz_dir[] = "/tmp/yarvo-fuzz-cfg-XXXXXX";

static void fuzz_remove_dir() {
  unlink("YARVO.CFG");
  rmdir(fuzz_dir);
}

static bool fuzz_enter_own_directory() {
  if (!mkdtemp(fuzz_dir) || chdir(fuzz_dir) != 0) return false;
  std::atexit(fuzz_remove_dir);
  return std::freopen("/dev/null", "w", stdout) != nullptr;  // the parser's messages
}

static bool dot_char_ok(uint8_t c) { return c >= 0x21 && c <= 0x7E && c != '{' && !(c >= 'a' && c <= 'z'); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz_enter_own_directory();
  check(ready);
  FILE* f = std::fopen("YARVO.CFG", "wb");
  check(f != nullptr);
  check(std::fwrite(data, 1, size, f) == size);
  check(std::fclose(f) == 0);

  pat_state.size = {2, 2};
  file_state.dot_chars = PATTERN_CHARS_DEFAULT;
  ms_set_speed(8);
  int16_t result = cfg_read();
  check(result == 0 || result == 1);
  check(pat_state.size.xsize >= 1 && pat_state.size.xsize <= pat_max_size.xsize);
  check(pat_state.size.ysize >= 1 && pat_state.size.ysize <= pat_max_size.ysize);
  check(ms_state.speed >= 4 && ms_state.speed <= 32);
  check(dot_char_ok(file_state.dot_chars.on) && dot_char_ok(file_state.dot_chars.off));
  if (result == 1) check(file_state.dot_chars.on != file_state.dot_chars.off);
  return 0;
}
