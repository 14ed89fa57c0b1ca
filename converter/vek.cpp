// .VEK files through the editor's own reader and writer, which work on the pattern store.
#include <cstdio>
#include <cstring>

#include "converter/formats.h"
#include "editor/pattern.h"
#include "file/pattern_file.h"
#include "platform/chars.h"
#include "platform/dos.h"

namespace {

constexpr int VEK_LINE_BYTES = 256;  // the reader takes lines in parts of at most 255 characters
constexpr size_t VEK_NAME_MAX = 63;  // the longest name the editor holds

struct VekPlace {
  int row, column, line;  // row and column of the pattern from 0, line of the file from 1
};

// The reader gives back only the character it refused; this goes over the file again the way the
// reader does (same line parts, same cleaning, same limits) to find where it stands.
int vek_find_illegal(const char* path, VekPlace* at) {
  DosFile* f = dos_open_read(path);
  if (!f) return 0;
  const int max_columns = 10 * pat_max_size.xsize + 1;
  const int max_rows = 10 * pat_max_size.ysize + 1;
  char buf[VEK_LINE_BYTES];
  int row = 0, line = 1, found = 0;
  while (!found && row < max_rows && dos_read_line(f, buf, sizeof buf)) {
    const int this_line = line;
    const size_t len = std::strlen(buf);
    if (len > 0 && buf[len - 1] == '\n') line++;
    file_clean_line(buf);
    const char* p = buf;
    while (*p == ' ') p++;
    if (!*p) continue;
    for (int j = 0; p[j]; j++) {
      const uint8_t c = static_cast<uint8_t>(p[j]);
      if (c != file_on_char && c != file_off_char) {
        *at = {row, j, this_line};
        found = 1;
        break;
      }
      if (j + 1 >= max_columns) break;
    }
    row++;
  }
  dos_close(f);
  return found;
}

}  // namespace

int conv_vek_read(const char* path, const ImageLimits& limits, Image* img, std::string* error) {
  DosFile* f = dos_open_read(path);
  if (!f) {
    *error = "cannot open";
    return 0;
  }
  const int16_t refused = file_read_pattern(f);
  dos_close(f);
  if (refused != 0) {
    char shown[16];
    if (refused > 0x20 && refused < 0x7F) std::snprintf(shown, sizeof shown, "\"%c\"", refused);
    else if (refused == 0x20) std::snprintf(shown, sizeof shown, "\" \" (a blank)");
    else std::snprintf(shown, sizeof shown, "0x%02X", refused & 0xFF);
    char text[160];
    VekPlace at;
    if (vek_find_illegal(path, &at))
      std::snprintf(text, sizeof text, "illegal character %s at row %d, column %d (line %d)", shown, at.row,
                    at.column, at.line);
    else
      std::snprintf(text, sizeof text, "illegal character %s", shown);
    *error = text;
    return 0;
  }
  const int width = pat_width(), height = pat_height();
  if (!img_check_size(width, height, limits, error)) return 0;
  Image out;
  img_init(&out, width, height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) img_set(&out, x, y, pat_store[PATTERN_STRIDE * y + x]);
  *img = out;
  return 1;
}

int conv_vek_write(const Image& img, const char* header_name, std::string* bytes, std::string* error) {
  const ImageLimits store = {10 * pat_max_size.xsize + 1, 10 * pat_max_size.ysize + 1};
  if (!img_check_size(img.width, img.height, store, error)) return 0;
  pat_clear();
  pat_size.xsize = static_cast<int16_t>((img.width + 8) / 10);
  pat_size.ysize = static_cast<int16_t>((img.height + 8) / 10);
  for (int y = 0; y < img.height; y++)
    for (int x = 0; x < img.width; x++) pat_store[PATTERN_STRIDE * y + x] = img_dot(img, x, y);
  bytes->clear();
  DosFile* f = dos_open_memory_write(bytes);
  const int16_t written = file_write_pattern(f, header_name);
  const int closed = dos_close(f);
  if (!written || !closed) {
    *error = "cannot write";
    return 0;
  }
  return 1;
}

std::string conv_vek_header_name(const char* path) {
  std::string name = path;
  if (name.size() > VEK_NAME_MAX) {
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    if (name.size() > VEK_NAME_MAX) name.resize(VEK_NAME_MAX);
  }
  for (char& c : name) c = ch_upper(c);
  return name;
}
