// The converter's image readers (PBM, XBM, PNG) on any bytes: they must never crash or touch
// memory outside a buffer; an image they take lies within the limits, holds only 0 and 1, and
// comes back unchanged through its own writer; a refusal gives a one-line reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/formats.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

using Reader = int (*)(const std::string&, const ImageLimits&, Image*, ConvError*);

static void check_image(const Image& img, const ImageLimits& limits) {
  check(img.width >= 1 && img.width <= limits.width);
  check(img.height >= 1 && img.height <= limits.height);
  check(img.dots.size() == static_cast<size_t>(img.width) * img.height);
  for (uint8_t d : img.dots) check(d <= 1);
}

static void check_back(Reader reader, const std::string& written, const Image& img, const ImageLimits& limits) {
  Image back;
  ConvError error;
  check(reader(written, limits, &back, &error) == 1);
  check(back.width == img.width && back.height == img.height && back.dots == img.dots);
}

static int fuzz_read(Reader reader, const std::string& bytes, const ImageLimits& limits, Image* img) {
  ConvError error;
  if (reader(bytes, limits, img, &error)) {
    check_image(*img, limits);
    return 1;
  }
  check(!error.what.empty() && error.what.find('\n') == std::string::npos);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks the limits, so that the narrower one is exercised as well.
  const ImageLimits limits = size > 0 && (data[0] & 1) ? ImageLimits{121, 91} : ImageLimits{121, 101};
  Image img;
  if (fuzz_read(conv_pbm_read, bytes, limits, &img)) {
    check_back(conv_pbm_read, conv_pbm_write(img, 0), img, limits);
    check_back(conv_pbm_read, conv_pbm_write(img, 1), img, limits);
  }
  if (fuzz_read(conv_xbm_read, bytes, limits, &img)) check_back(conv_xbm_read, conv_xbm_write(img, "fuzz"), img, limits);
  if (fuzz_read(conv_png_read, bytes, limits, &img)) {
    std::string png;
    check(conv_png_write(img, &png) == 1);
    check_back(conv_png_read, png, img, limits);
  }
  return 0;
}
