// The pattern file reader on any bytes: it must never crash or touch memory outside its buffers,
// a taken input must leave a pattern the editor can show, and that pattern must read back
// unchanged once written; a refused input must say a place inside the pattern's limits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "editor/pattern.h"
#include "file/pattern_file.h"
#include "dos/dos.h"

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
  static const std::string temp = fuzz_temp_file();
  static Pattern read, back;

  DosFile* in = dos_open_memory(data, size);
  check(in != nullptr);
  const FileReadResult result = file_read_pattern(in, pat_max_size, &read);
  dos_close(in);

  if (result.status != FILE_READ_OK) {
    check(result.ch != file_on_char && result.ch != file_off_char);
    check(result.row >= 0 && result.row < pat_height_of(pat_max_size));
    check(result.column >= 0 && result.column < pat_width_of(pat_max_size));
    check(result.line >= result.row + 1);
    return 0;
  }
  check(read.size.xsize >= 0 && read.size.xsize <= pat_max_size.xsize);
  check(read.size.ysize >= 0 && read.size.ysize <= pat_max_size.ysize);
  for (int i = 0; i < PATTERN_BYTES; ++i) {
    check(read.dots[i] <= 1);
    if (read.dots[i])
      check(i % PATTERN_STRIDE < pat_width_of(read.size) && i / PATTERN_STRIDE < pat_height_of(read.size));
  }

  // Round trip through the writer.
  DosFile* out = dos_open_write(temp.c_str());
  check(out != nullptr);
  check(file_write_pattern(out, "FUZZ.VEK", read) == 1);
  check(dos_close(out) == 1);
  DosFile* again = dos_open_read(temp.c_str());
  check(again != nullptr);
  check(file_read_pattern(again, pat_max_size, &back).status == FILE_READ_OK);
  dos_close(again);
  check(back.size.xsize == read.size.xsize && back.size.ysize == read.size.ysize);
  check(std::memcmp(back.dots, read.dots, PATTERN_BYTES) == 0);
  return 0;
}
