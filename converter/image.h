#pragma once
// A 1-bit image, what every format reader of the converter gives and every writer takes: one byte
// per dot (0 clear, 1 set, set being the dark "ink" dot), rows from the top. Readers refuse an image
// larger than the limits they are given before they look at its dots, so an Image never holds more
// than a pattern's 121 x 101 dots in the converter.
#include <cstdint>
#include <string>
#include <vector>

#include "converter/error.h"

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> dots;  // dot (x, y) at dots[width * y + x]
};

struct ImageLimits {
  int width, height;  // the largest image accepted, in dots
};

void img_init(Image* img, int width, int height);  // every dot clear
inline uint8_t img_dot(const Image& img, int x, int y) { return img.dots[img.width * y + x]; }
inline void img_set(Image* img, int x, int y, uint8_t on) { img->dots[img->width * y + x] = on ? 1 : 0; }
// The smallest box that holds every set dot, from (left, top), width x height; all 0 without one.
struct ImageBox {
  int left, top, width, height;
};
ImageBox img_tight_box(const Image& img);
// 1 when width x height lies within the limits; otherwise 0 and *error names both sizes.
int img_check_size(long width, long height, const ImageLimits& limits, ConvError* error);
// The same for the size an image file's header gives, which must not be 0 either.
int img_check_header_size(long width, long height, const ImageLimits& limits, ConvError* error);
// The image at exactly width x height from its top-left corner, padded with clear dots. 1 done;
// 0 when a set dot would be cut off, with *error naming the first (row by row from the top).
int img_fit(const Image& img, int width, int height, Image* out, ConvError* error);
