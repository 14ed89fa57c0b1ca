// Screen images: PNG through libpng (8-bit RGB) or binary PPM (P6, maxval 255), chosen by the
// file name's extension in any letter case. One pixel per dot.
#include "platform/host/snapshot.h"

#include <png.h>

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/video.h"

namespace {

constexpr int IMAGE_MAX_SIDE = 16384;  // larger images are refused on reading

enum ImageKind { IMAGE_NONE, IMAGE_PNG, IMAGE_PPM };

// Only the text after the last dot counts: "a.b.PNG" is a PNG, while "a.png/x" yields "png/x" and
// is refused, as is a null path or one with no dot.
ImageKind image_kind(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return IMAGE_NONE;
  std::string ext;
  for (const char* p = dot + 1; *p; ++p) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  if (ext == "png") return IMAGE_PNG;
  if (ext == "ppm") return IMAGE_PPM;
  return IMAGE_NONE;
}

// libpng reports through these: an error ends the call with a jump back to its setjmp, and
// neither says anything on the terminal.
[[noreturn]] void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_quiet(png_structp, png_const_charp) {}

// Owns the stream, so the early returns below need no fclose of their own.
struct File {
  std::FILE* f;
  explicit File(std::FILE* file) : f(file) {}
  ~File() {
    if (f) std::fclose(f);
  }
  // fclose writes out what is still buffered, so a full disk may show up only here; the writers
  // return this result. Clearing f keeps the destructor from closing the stream a second time.
  int close() {
    int ok = std::fclose(f) == 0;
    f = nullptr;
    return ok;
  }
};

// Unpacks 0xRRGGBB into the byte order R, G, B that both formats store: 0xAA5500 becomes AA 55 00.
// The caller passes the same vector for each row, so its storage is reused.
void rgb_row(const uint32_t* rgb, int width, std::vector<png_byte>* row) {
  row->resize(static_cast<size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    (*row)[3 * x] = static_cast<png_byte>(rgb[x] >> 16);
    (*row)[3 * x + 1] = static_cast<png_byte>(rgb[x] >> 8);
    (*row)[3 * x + 2] = static_cast<png_byte>(rgb[x]);
  }
}

int png_write(const char* path, int width, int height, const uint32_t* rgb) {
  File file(std::fopen(path, "wb"));
  if (!file.f) return 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row;  // made before setjmp: a libpng error jumps back over no object
  // setjmp returns 0 when called directly and 1 when png_fail jumps back, so this branch cleans up
  // both after a missing info struct and after an error in the libpng calls below. The File
  // destructor then closes the stream.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return 0;
  }
  png_init_io(png, file.f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    rgb_row(rgb + static_cast<size_t>(y) * width, width, &row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // png_write_end has only handed the last bytes to the stream; success depends on the close.
  return file.close();
}

int png_read(const char* path, int* width, int* height, std::vector<uint32_t>* rgb) {
  File file(std::fopen(path, "rb"));
  if (!file.f) return 0;
  png_byte sig[8];
  // A file that is not a PNG is turned away before libpng allocates anything.
  if (std::fread(sig, 1, 8, file.f) != 8 || png_sig_cmp(sig, 0, 8)) return 0;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> pixels;  // made before setjmp: a libpng error jumps back over no object
  std::vector<png_bytep> rows;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return 0;
  }
  png_init_io(png, file.f);
  // The signature is already consumed, so libpng must be told to go on from byte 8.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Checked before the pixel buffer is sized from these header values; at the limit it takes 16384
  // * 16384 * 3 bytes, about 805 million. Both sides also fit an int.
  if (w == 0 || h == 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  // Whatever the file holds becomes 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  // Alpha is discarded, not blended, so a transparent pixel keeps its stored colour.
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Applies the conversions requested above to info; without it png_get_rowbytes would still
  // describe the file's own format.
  png_read_update_info(png, info);
  // The buffer below allows exactly three bytes per pixel, and libpng fills whole rows, so a
  // longer row would run past its end.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 0;
  }
  pixels.resize(static_cast<size_t>(w) * h * 3);
  rows.resize(h);
  // libpng wants one pointer per row; these all point into the single block, w * 3 bytes apart, so
  // pixels must not be resized from here on.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 3;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's outputs are first touched here, after the whole image has been decoded, so a
  // libpng error leaves them as they were.
  rgb->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb->size(); ++i)
    (*rgb)[i] = static_cast<uint32_t>(pixels[3 * i]) << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2];
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return 1;
}

int ppm_write(const char* path, int width, int height, const uint32_t* rgb) {
  File file(std::fopen(path, "wb"));
  if (!file.f) return 0;
  // The single line feed after 255 ends the header; the pixel bytes follow it directly.
  if (std::fprintf(file.f, "P6\n%d %d\n255\n", width, height) < 0) return 0;
  std::vector<png_byte> row;
  for (int y = 0; y < height; ++y) {
    rgb_row(rgb + static_cast<size_t>(y) * width, width, &row);
    if (std::fwrite(row.data(), 1, row.size(), file.f) != row.size()) return 0;
  }
  return file.close();
}

// One header number of a PPM file: blanks and "#" comments before it, one blank after it.
int ppm_number(std::FILE* f, int* value) {
  int c = std::fgetc(f);
  for (;;) {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(f);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // A comment's closing line feed is also skipped here, after which another comment or more
      // blanks may follow.
      c = std::fgetc(f);
    } else {
      break;
    }
  }
  if (c < '0' || c > '9') return 0;
  long v = 0;
  while (c >= '0' && c <= '9') {
    v = v * 10 + (c - '0');
    // Stops the number before it can overflow: v is at most 1000000 when the next digit is added.
    if (v > 1000000) return 0;
    c = std::fgetc(f);
  }
  // Takes exactly one blank. After maxval the next byte is already pixel data, and a red value of
  // 0Ah or 20h would be lost if blanks were skipped here.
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
  // A maxval of 255 means one byte per sample, already in the range the output needs, so no
  // scaling is done.
  if (w <= 0 || h <= 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE || maxval != 255) return 0;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  // A file with too few pixel bytes is refused before the outputs change; bytes after the last
  // pixel are ignored.
  if (std::fread(pixels.data(), 1, pixels.size(), file.f) != pixels.size()) return 0;
  rgb->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb->size(); ++i)
    (*rgb)[i] = static_cast<uint32_t>(pixels[3 * i]) << 16 | pixels[3 * i + 1] << 8 | pixels[3 * i + 2];
  *width = w;
  *height = h;
  return 1;
}

}  // namespace

// Takes width * height dots, packed row after row without padding; both writers find row y at y *
// width.
int image_write(const char* path, int width, int height, const uint32_t* rgb) {
  if (!rgb || width <= 0 || height <= 0) return 0;
  switch (image_kind(path)) {
    case IMAGE_PNG: return png_write(path, width, height, rgb);
    case IMAGE_PPM: return ppm_write(path, width, height, rgb);
    default: return 0;
  }
}

int image_read(const char* path, int* width, int* height, std::vector<uint32_t>* rgb) {
  if (!width || !height || !rgb) return 0;
  switch (image_kind(path)) {
    case IMAGE_PNG: return png_read(path, width, height, rgb);
    case IMAGE_PPM: return ppm_read(path, width, height, rgb);
    default: return 0;
  }
}

// Renders the current screen afresh from the video model, so it needs no window and works the same
// under either host.
int snapshot_write(const char* path) {
  int width = video_width(), height = video_height();
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  video_render_rgb(rgb.data());
  return image_write(path, width, height, rgb.data());
}
