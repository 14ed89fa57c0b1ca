/*
 * Allocates, measures and refits images held as one byte per dot. The size checks are meant to run
 * on a header's numbers before img_init allocates for them, while img_fit and img_tight_box scan
 * the dots of a finished image.
 */
#include "converter/image.h"

#include <algorithm>
#include <cstdio>

void img_init(Image* img, int width, int height) {
  img->width = width;
  img->height = height;
  // The cast widens the product to size_t before the multiplication, so it is not computed in int.
  img->dots.assign(static_cast<size_t>(width) * height, 0);
}

int img_check_size(long width, long height, const ImageLimits& limits, ConvError* error) {
  // Both limits are inclusive: 121 x 101 passes limits of 121 x 101.
  if (width <= limits.width && height <= limits.height) return 1;
  char text[160];
  std::snprintf(text, sizeof text, "image of %ld x %ld dots is larger than the largest pattern, %d x %d",
                width, height, limits.width, limits.height);
  error->what = text;
  return 0;
}

int img_check_header_size(long width, long height, const ImageLimits& limits, ConvError* error) {
  if (width == 0 || height == 0) {
    error->what = "bad image header: width or height is 0";
    return 0;
  }
  return img_check_size(width, height, limits, error);
}

// Looks for a dot that would be lost before building anything, so *out is untouched on failure.
int img_fit(const Image& img, int width, int height, Image* out, ConvError* error) {
  for (int y = 0; y < img.height; y++)
    for (int x = 0; x < img.width; x++)
      if (img_dot(img, x, y) && (x >= width || y >= height)) {
        char text[128];
        std::snprintf(text, sizeof text, "the set dot at x %d, y %d lies outside %d x %d dots", x, y, width, height);
        error->what = text;
        return 0;
      }
  // Building in a local image lets out point to img itself, as main does for --size.
  Image fitted;
  img_init(&fitted, width, height);
  for (int y = 0; y < height && y < img.height; y++)
    for (int x = 0; x < width && x < img.width; x++) img_set(&fitted, x, y, img_dot(img, x, y));
  *out = std::move(fitted);
  return 1;
}

ImageBox img_tight_box(const Image& img) {
  // The start values are inverted, so the first set dot replaces all four and x1 stays -1 if there
  // is none.
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; y++)
    for (int x = 0; x < img.width; x++)
      if (img_dot(img, x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return {0, 0, 0, 0};
  // Both edges are inclusive, hence the + 1: set dots from x 2 to x 5 give a width of 4.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
