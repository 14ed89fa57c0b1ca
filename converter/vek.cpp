// .VEK files through the editor's own reader and writer, on a pattern of the converter's own.
#include <cstdio>
#include <cstring>

#include "converter/formats.h"
#include "converter/output.h"
#include "pattern/pattern_value.h"
#include "pattern/pattern_file.h"
#include "base/chars.h"

namespace {

PatternChars vek_chars = PATTERN_CHARS_DEFAULT;  // --on and --off

// The reader's own cut: the larger of the two machines' patterns (121 x 101); a smaller limit
// asked for is checked on the pattern read.
constexpr PatternSize VEK_LARGEST = {12, 10};

// Reader and writer share this one buffer and each call overwrites it, so its dots must be copied
// out before the next call, and two calls must not overlap.
Pattern vek_pattern;  // 20 KB: kept off the stack

}  // namespace

void conv_vek_set_chars(PatternChars chars) { vek_chars = chars; }

int conv_vek_read_bytes(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error) {
  const FileReadResult read = file_read_pattern(data, VEK_LARGEST, vek_chars, &vek_pattern);
  if (read.status != FILE_READ_OK) {
    const int refused = read.ch;
    char shown[16];
    // Printable characters from 0x21 to 0x7E are quoted as they are. Others are shown in hex,
    // masked to one byte so that a negative value does not print as a long run of F digits.
    if (refused > 0x20 && refused < 0x7F) std::snprintf(shown, sizeof shown, "\"%c\"", refused);
    else if (refused == 0x20) std::snprintf(shown, sizeof shown, "\" \" (a blank)");
    else std::snprintf(shown, sizeof shown, "0x%02X", refused & 0xFF);
    char text[160];
    std::snprintf(text, sizeof text, "illegal character %s at row %d, column %d (line %d)", shown, read.row,
                  read.column, static_cast<int>(read.line));
    error->what = text;
    return 0;
  }
  const int width = pat_width_of(vek_pattern.size), height = pat_height_of(vek_pattern.size);
  if (!img_check_size(width, height, limits, error)) return 0;
  // Built apart and assigned at the end, so *img keeps its old picture when the read or the size
  // check fails.
  Image out;
  img_init(&out, width, height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) img_set(&out, x, y, pat_dot_in(vek_pattern, x, y));
  *img = out;
  return 1;
}

int conv_vek_read(const char* path, const ImageLimits& limits, Image* img, ConvError* error) {
  std::string data;
  return conv_read_file(path, &data, error) && conv_vek_read_bytes(data, limits, img, error);
}

int conv_vek_write(const Image& img, const char* header_name, std::string* bytes, ConvError* error) {
  const ImageLimits store = {pat_width_of(VEK_LARGEST), pat_height_of(VEK_LARGEST)};
  if (!img_check_size(img.width, img.height, store, error)) return 0;
  // The buffer still holds the last pattern. The size below may round up beyond the image, and the
  // dots there must come out clear.
  std::memset(vek_pattern.dots, 0, sizeof vek_pattern.dots);
  // A size of 12 stands for 121 dots, so this rounds up to the next size that holds the image: 21
  // dots give 29 / 10 = 2, 22 give 30 / 10 = 3.
  vek_pattern.size.xsize = static_cast<int16_t>((img.width + 8) / 10);
  vek_pattern.size.ysize = static_cast<int16_t>((img.height + 8) / 10);
  for (int y = 0; y < img.height; y++)
    for (int x = 0; x < img.width; x++) pat_put_in(&vek_pattern, x, y, img_dot(img, x, y));
  *bytes = file_pattern_text(header_name, vek_pattern, vek_chars);
  return 1;
}

std::string conv_vek_header_name(const char* path) {
  std::string name = path;
  // The directories are dropped only when the whole path is too long; a last element still too
  // long is then cut at its end.
  if (name.size() > static_cast<size_t>(PATTERN_NAME_MAX)) {
    name.erase(0, file_last_element(name));
    if (name.size() > static_cast<size_t>(PATTERN_NAME_MAX)) name.resize(static_cast<size_t>(PATTERN_NAME_MAX));
  }
  for (char& c : name) c = ch_upper(c);
  return name;
}
