// The pattern file reader on any bytes: it must never crash or touch memory outside its buffers,
// a taken input must leave a pattern the editor can show, and that pattern must read back
// unchanged once written; a refused input must say a place inside the pattern's limits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/pattern.h"
#include "pattern/pattern_file.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Pattern read, back;
  const PatternChars chars = PATTERN_CHARS_DEFAULT;
  const PatternSize largest = pat_max_size;

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FileReadResult result = file_read_pattern(bytes, largest, chars, &read);
  if (result.status != FILE_READ_OK) {
    check(result.ch != chars.on && result.ch != chars.off);
    check(result.row >= 0 && result.row < pat_height_of(largest));
    check(result.column >= 0 && result.column < pat_width_of(largest));
    check(result.line >= result.row + 1);
    return 0;
  }
  check(read.size.xsize >= 0 && read.size.xsize <= largest.xsize);
  check(read.size.ysize >= 0 && read.size.ysize <= largest.ysize);
  for (int i = 0; i < PATTERN_BYTES; ++i) {
    check(read.dots[i] <= 1);
    if (read.dots[i])
      check(i % PATTERN_STRIDE < pat_width_of(read.size) && i / PATTERN_STRIDE < pat_height_of(read.size));
  }

  // Round trip through the writer.
  const std::string text = file_pattern_text("FUZZ.VEK", read, chars);
  check(file_read_pattern(text, largest, chars, &back).status == FILE_READ_OK);
  check(back.size.xsize == read.size.xsize && back.size.ysize == read.size.ysize);
  check(std::memcmp(back.dots, read.dots, PATTERN_BYTES) == 0);
  return 0;
}
