#include "converter/image.h"

#include <cstdio>

void img_init(Image* img, int width, int height) {
  img->width = width;
  img->height = height;
  img->dots.assign(static_cast<size_t>(width) * height, 0);
}

int img_check_size(long width, long height, const ImageLimits& limits, std::string* error) {
  if (width <= limits.width && height <= limits.height) return 1;
  char text[160];
  std::snprintf(text, sizeof text, "image of %ld x %ld dots is larger than the largest pattern, %d x %d",
                width, height, limits.width, limits.height);
  *error = text;
  return 0;
}

int img_check_header_size(long width, long height, const ImageLimits& limits, std::string* error) {
  if (width == 0 || height == 0) {
    *error = "bad image header: width or height is 0";
    return 0;
  }
  return img_check_size(width, height, limits, error);
}
