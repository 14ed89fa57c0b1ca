// The pattern file reader on any bytes: it must never crash or touch memory outside its buffers,
// a taken input must leave a pattern the editor can show, and that pattern must read back
// unchanged once written; a refused input must leave everything as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "editor/pattern.h"
#include "file/pattern_file.h"
#include "platform/dos.h"

static char fuzz_temp_path[] = "/tmp/yarvo-fuzz-XXXXXX";

static void fuzz_remove_temp() { unlink(fuzz_temp_path); }

static std::string fuzz_temp_file() {
  int fd = mkstemp(fuzz_temp_path);
  if (fd < 0) std::abort();
  close(fd);
  std::atexit(fuzz_remove_temp);
  return fuzz_temp_path;
}

static void check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = pat_alloc() == 1;
  static const std::string temp = fuzz_temp_file();
  static uint8_t before[PATTERN_BYTES];
  check(ready);

  // Something in memory that a refused file must not destroy.
  pat_size = {3, 2};
  ed_cursor_x = 5;
  ed_cursor_y = 6;
  ed_limits_reset();
  std::memset(pat_store, 0, PATTERN_BYTES);
  pat_store[PATTERN_STRIDE * 4 + 9] = 1;
  std::memcpy(before, pat_store, PATTERN_BYTES);

  DosFile* in = dos_open_memory(data, size);
  check(in != nullptr);
  int16_t result = file_read_pattern(in);
  dos_close(in);

  if (result != 0) {
    check(result > 0 && result < 256);
    check(std::memcmp(before, pat_store, PATTERN_BYTES) == 0);
    check(pat_size.xsize == 3 && pat_size.ysize == 2 && ed_cursor_x == 5 && ed_cursor_y == 6);
    return 0;
  }
  check(pat_size.xsize >= 0 && pat_size.xsize <= pat_max_size.xsize);
  check(pat_size.ysize >= 0 && pat_size.ysize <= pat_max_size.ysize);
  check(ed_cursor_x == 0 && ed_cursor_y == 0);
  for (int i = 0; i < PATTERN_BYTES; ++i) {
    check(pat_store[i] <= 1);
    if (pat_store[i]) check(i % PATTERN_STRIDE < pat_width() && i / PATTERN_STRIDE < pat_height());
  }

  // Round trip through the writer.
  std::memcpy(before, pat_store, PATTERN_BYTES);
  const PatternSize size_read = pat_size;
  DosFile* out = dos_open_write(temp.c_str());
  check(out != nullptr);
  check(file_write_pattern(out, "FUZZ.VEK") == 1);
  check(dos_close(out) == 1);
  DosFile* back = dos_open_read(temp.c_str());
  check(back != nullptr);
  check(file_read_pattern(back) == 0);
  dos_close(back);
  check(pat_size.xsize == size_read.xsize && pat_size.ysize == size_read.ysize);
  check(std::memcmp(before, pat_store, PATTERN_BYTES) == 0);
  return 0;
}
