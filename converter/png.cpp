// PNG through libpng: any PNG is read through the simplified interface as 8-bit grey composed
// over white, a dot being set where the grey is below half (under 128); the header's size is
// checked before any dot is decoded. Written as 1-bit greyscale, 0 (black) for a set dot, with
// nothing but IHDR, IDAT and IEND.
#include <png.h>

#include <cstring>

#include "converter/formats.h"

int conv_png_read(const std::string& data, const ImageLimits& limits, Image* img, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    *error = std::string("bad image header: ") + image.message;
    png_image_free(&image);
    return 0;
  }
  if (!img_check_header_size(image.width, image.height, limits, error)) {
    png_image_free(&image);
    return 0;
  }
  image.format = PNG_FORMAT_GRAY;
  // 16-bit samples are encoded like 8-bit ones (libpng would take them as linear light), so
  // that half means the same grey at either depth.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  std::vector<png_byte> grey(static_cast<size_t>(width) * height);
  const png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, &white, grey.data(), width, nullptr)) {
    *error = std::string("bad image data: ") + image.message;
    png_image_free(&image);
    return 0;
  }
  Image out;
  img_init(&out, width, height);
  for (size_t i = 0; i < grey.size(); i++) out.dots[i] = grey[i] < 128;
  *img = out;
  return 1;
}

namespace {

void png_write_to_string(png_structp png, png_bytep bytes, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), length);
}

void png_flush_nothing(png_structp) {}

// Kept free of objects with destructors: libpng leaves it by longjmp on an error.
int png_encode(png_structp png, png_infop info, const Image& img, png_bytep* rows, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return 0;
  png_set_write_fn(png, out, png_write_to_string, png_flush_nothing);
  png_set_IHDR(png, info, img.width, img.height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return 1;
}

}  // namespace

int conv_png_write(const Image& img, std::string* out) {
  const int row_bytes = (img.width + 7) / 8;
  std::vector<png_byte> packed(static_cast<size_t>(row_bytes) * img.height, 0);
  std::vector<png_bytep> rows(img.height);
  for (int y = 0; y < img.height; y++) {
    rows[y] = packed.data() + static_cast<size_t>(row_bytes) * y;
    for (int x = 0; x < img.width; x++)
      if (!img_dot(img, x, y)) rows[y][x / 8] |= 0x80 >> (x % 8);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  out->clear();
  int done = png_encode(png, info, img, rows.data(), out);
  png_destroy_write_struct(&png, &info);
  return done;
}
