// Screen images: PNG (8-bit RGB, through the shared codec) or binary PPM (P6, maxval 255), chosen
// by the file name's extension in any letter case. One pixel per dot.
#include "host/headless/snapshot.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/png_codec.h"
#include "machine/video.h"

namespace {

constexpr int IMAGE_MAX_SIDE = 16384;  // larger images are refused on reading

enum ImageKind { IMAGE_NONE, IMAGE_PNG, IMAGE_PPM };

// Takes the text after the last dot, so shot.old.PNG is a PNG. A null path, a name without a dot,
// and a dot only in a directory name, as in a.b/shot, give IMAGE_NONE.
ImageKind image_kind(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return IMAGE_NONE;
  std::string ext;
  for (const char* p = dot + 1; *p; ++p) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (ext == "png") return IMAGE_PNG;
  if (ext == "ppm") return IMAGE_PPM;
  return IMAGE_NONE;
}

// Owns the open file, so an early return closes it; f is null after a failed open. It must not be
// copied, or both copies would close the same file.
struct File {
  std::FILE* f;
  explicit File(std::FILE* file) : f(file) {}
  ~File() {
    if (f) std::fclose(f);
  }
  // Buffered bytes may reach the disk only in fclose, so a full disk can show up here first; the
  // writers return this result as their own. f is cleared so the destructor does not close it
  // again.
  int close() {
    int ok = std::fclose(f) == 0;
    f = nullptr;
    return ok;
  }
};

// Splits each 0xRRGGBB value into three bytes: 0x102030 gives 10h, 20h, 30h. The top eight bits
// are dropped.
void rgb_row(const uint32_t* rgb, int width, uint8_t* row) {
  for (int x = 0; x < width; ++x) {
    row[3 * x] = static_cast<uint8_t>(rgb[x] >> 16);
    row[3 * x + 1] = static_cast<uint8_t>(rgb[x] >> 8);
    row[3 * x + 2] = static_cast<uint8_t>(rgb[x]);
  }
}

int png_write(const char* path, int width, int height, const uint32_t* rgb) {
  PngcPicture pic;
  pic.width = width;
  pic.height = height;
  pic.form = PNGC_RGB;
  pic.samples.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    rgb_row(rgb + static_cast<size_t>(y) * width, width, pic.samples.data() + static_cast<size_t>(y) * width * 3);
  std::string bytes;
  // Encoding finishes in memory before the file is opened, so a failed encode leaves an existing
  // file as it was.
  if (!pngc_encode(pic, 8, &bytes)) return 0;
  File file(std::fopen(path, "wb"));
  if (!file.f) return 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.f) != bytes.size()) return 0;
  return file.close();
}

int png_read(const char* path, int* width, int* height, std::vector<uint32_t>* rgb) {
  File file(std::fopen(path, "rb"));
  if (!file.f) return 0;
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file.f)) > 0) bytes.append(buf, n);
  // fread returns 0 both at the end and on an error; ferror tells the two apart.
  if (std::ferror(file.f)) return 0;
  std::string error;
  int w = 0, h = 0;
  // The size is checked before the decode, so an image with a side over the limit is refused
  // before its pixels are unpacked.
  if (!pngc_size(bytes, &w, &h, &error) || w == 0 || h == 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) return 0;
  PngcPicture pic;
  if (!pngc_decode(bytes, PNGC_RGB, &pic, &error)) return 0;
  const std::vector<uint8_t>& s = pic.samples;
  rgb->resize(static_cast<size_t>(pic.width) * pic.height);
  for (size_t i = 0; i < rgb->size(); ++i)
    (*rgb)[i] = static_cast<uint32_t>(s[3 * i]) << 16 | s[3 * i + 1] << 8 | s[3 * i + 2];
  *width = pic.width;
  *height = pic.height;
  return 1;
}

int ppm_write(const char* path, int width, int height, const uint32_t* rgb) {
  File file(std::fopen(path, "wb"));
  if (!file.f) return 0;
  if (std::fprintf(file.f, "P6\n%d %d\n255\n", width, height) < 0) return 0;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  // One row buffer serves the whole picture. A failed write returns 0 and leaves the partly
  // written file behind.
  for (int y = 0; y < height; ++y) {
    rgb_row(rgb + static_cast<size_t>(y) * width, width, row.data());
    if (std::fwrite(row.data(), 1, row.size(), file.f) != row.size()) return 0;
  }
  return file.close();
}

// One header number of a PPM file: blanks and "#" comments before it, one blank after it.
int ppm_number(std::FILE* f, int* value) {
  int c = std::fgetc(f);
  for (;;) {
    // Skipping a comment stops on its newline, which the next pass drops as a blank; at the end of
    // the file the loop ends and the digit test fails.
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(f);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      c = std::fgetc(f);
    } else {
      break;
    }
  }
  if (c < '0' || c > '9') return 0;
  long v = 0;
  while (c >= '0' && c <= '9') {
    v = v * 10 + (c - '0');
    // Stops long before v can overflow; ppm_read applies the tighter limits.
    if (v > 1000000) return 0;
    c = std::fgetc(f);
  }
  // Just one blank is consumed: after maxval the next byte is already the first pixel sample and
  // may itself have the value of a blank.
  if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return 0;
  *value = static_cast<int>(v);
  return 1;
}

int ppm_read(const char* path, int* width, int* height, std::vector<uint32_t>* rgb) {
  File file(std::fopen(path, "rb"));
  if (!file.f) return 0;
  char magic[2];
  if (std::fread(magic, 1, 2, file.f) != 2 || magic[0] != 'P' || magic[1] != '6') return 0;
  int w = 0, h = 0, maxval = 0;
  if (!ppm_number(file.f, &w) || !ppm_number(file.f, &h) || !ppm_number(file.f, &maxval)) return 0;
  if (w <= 0 || h <= 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE || maxval != 255) return 0;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  if (std::fread(pixels.data(), 1, pixels.size(), file.f) != pixels.size()) return 0;
  rgb->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb->size(); ++i)
    (*rgb)[i] = static_cast<uint32_t>(pixels[3 * i]) << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2];
  *width = w;
  *height = h;
  return 1;
}

}  // namespace

int image_write(const char* path, int width, int height, const uint32_t* rgb) {
  if (!rgb || width <= 0 || height <= 0) return 0;
  switch (image_kind(path)) {
    case IMAGE_PNG: return png_write(path, width, height, rgb);
    case IMAGE_PPM: return ppm_write(path, width, height, rgb);
    default: return 0;
  }
}

// Both readers set the outputs only once the whole picture has been read, so a refused file leaves
// them unchanged.
int image_read(const char* path, int* width, int* height, std::vector<uint32_t>* rgb) {
  if (!width || !height || !rgb) return 0;
  switch (image_kind(path)) {
    case IMAGE_PNG: return png_read(path, width, height, rgb);
    case IMAGE_PPM: return ppm_read(path, width, height, rgb);
    default: return 0;
  }
}

int snapshot_write(const char* path) {
  int width = video_width(), height = video_height();
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  video_render_rgb(rgb.data());
  return image_write(path, width, height, rgb.data());
}
