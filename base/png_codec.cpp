#include "base/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct PngcImage {
  png_image image;
  PngcImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngcImage() { png_image_free(&image); }
};

int pngc_begin(const std::string& png, PngcImage* img, std::string* error) {
  if (png_image_begin_read_from_memory(&img->image, png.data(), png.size())) return 1;
  *error = img->image.message;
  return 0;
}

// libpng reports through these: an error ends the call with a jump back to its setjmp, and
// neither says anything on the terminal.
[[noreturn]] void pngc_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngc_quiet(png_structp, png_const_charp) {}

void pngc_append(png_structp png, png_bytep bytes, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), length);
}

void pngc_flush_nothing(png_structp) {}

// Kept free of objects with destructors: libpng leaves it by longjmp on an error.
int pngc_write(png_structp png, png_infop info, const PngcPicture& pic, int bit_depth, int color_type,
               png_bytep* rows, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return 0;
  png_set_write_fn(png, out, pngc_append, pngc_flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pic.width), static_cast<png_uint_32>(pic.height), bit_depth,
               color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return 1;
}

}  // namespace

int pngc_size(const std::string& png, int* width, int* height, std::string* error) {
  PngcImage img;
  if (!pngc_begin(png, &img, error)) return 0;
  // libpng refuses a side over 2^31 - 1, so both fit.
  *width = static_cast<int>(img.image.width);
  *height = static_cast<int>(img.image.height);
  return 1;
}

int pngc_decode(const std::string& png, PngcForm form, PngcPicture* out, std::string* error) {
  PngcImage img;
  if (!pngc_begin(png, &img, error)) return 0;
  png_image& image = img.image;
  if (image.width == 0 || image.height == 0 || image.width > PNGC_MAX_SIDE || image.height > PNGC_MAX_SIDE) {
    *error = "picture too large";
    return 0;
  }
  // 16-bit samples are encoded like 8-bit ones (libpng would take them as linear light), so that
  // a sample means the same at either depth.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = form == PNGC_GREY ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  const int channels = form == PNGC_GREY ? 1 : 4;
  std::vector<uint8_t> samples(static_cast<size_t>(width) * height * channels);
  const png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, form == PNGC_GREY ? &white : nullptr, samples.data(), width * channels,
                             nullptr)) {
    *error = image.message;
    return 0;
  }
  out->width = width;
  out->height = height;
  out->form = form;
  if (form == PNGC_RGB) {
    out->samples.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; i++)
      std::memcpy(&out->samples[3 * i], &samples[4 * i], 3);
  } else {
    out->samples = std::move(samples);
  }
  return 1;
}

int pngc_encode(const PngcPicture& pic, int bit_depth, std::string* out) {
  const int channels = pic.form == PNGC_GREY ? 1 : 3;
  if (pic.width <= 0 || pic.height <= 0 || pic.samples.size() != static_cast<size_t>(pic.width) * pic.height * channels)
    return 0;
  if (bit_depth != 8 && !(bit_depth == 1 && pic.form == PNGC_GREY)) return 0;
  const size_t row_bytes = bit_depth == 8 ? static_cast<size_t>(pic.width) * channels : (pic.width + 7) / 8;
  std::vector<png_byte> packed(row_bytes * pic.height, 0);
  std::vector<png_bytep> rows(pic.height);
  for (int y = 0; y < pic.height; y++) {
    rows[y] = packed.data() + row_bytes * y;
    const uint8_t* src = pic.samples.data() + static_cast<size_t>(y) * pic.width * channels;
    if (bit_depth == 8) {
      std::memcpy(rows[y], src, row_bytes);
    } else {
      for (int x = 0; x < pic.width; x++)
        if (src[x] >= 128) rows[y][x / 8] |= 0x80 >> (x % 8);
    }
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngc_fail, pngc_quiet);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  out->clear();
  const int done = pngc_write(png, info, pic, bit_depth, pic.form == PNGC_GREY ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                              rows.data(), out);
  png_destroy_write_struct(&png, &info);
  return done;
}
