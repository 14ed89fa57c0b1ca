// PNG through the shared codec: any PNG is read as 8-bit grey composed over white, a dot being set
// where the grey is below half (under 128); the header's size is checked before any dot is
// decoded. Written as 1-bit greyscale, 0 (black) for a set dot, with nothing but IHDR, IDAT and
// IEND.
#include "converter/formats.h"
#include "base/png_codec.h"

int conv_png_read(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error) {
  int width = 0, height = 0;
  std::string reason;
  if (!pngc_size(data, &width, &height, &reason)) {
    error->what = "bad image header: " + reason;
    return 0;
  }
  if (!img_check_header_size(width, height, limits, error)) return 0;
  PngcPicture grey;
  if (!pngc_decode(data, PNGC_GREY, &grey, &reason)) {
    error->what = "bad image data: " + reason;
    return 0;
  }
  Image out;
  img_init(&out, width, height);
  for (size_t i = 0; i < grey.samples.size(); i++) out.dots[i] = grey.samples[i] < 128;
  *img = out;
  return 1;
}

int conv_png_write(const Image& img, std::string* out) {
  PngcPicture pic;
  pic.width = img.width;
  pic.height = img.height;
  pic.form = PNGC_GREY;
  pic.samples.resize(img.dots.size());
  for (size_t i = 0; i < img.dots.size(); i++) pic.samples[i] = img.dots[i] ? 0 : 255;
  return pngc_encode(pic, 1, out);
}
