#pragma once
// The image the converter's tests convert: a pattern of dots that differs in every row and
// column, so that a shifted or mirrored read shows, with its bottom-right dot set.
#include <ostream>
#include <string>

#include "converter/image.h"

inline Image test_image(int width, int height) {
  Image img;
  img_init(&img, width, height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) img_set(&img, x, y, (x * 7 + y * 3 + x * y) % 5 < 2);
  img_set(&img, width - 1, height - 1, 1);
  return img;
}

// An image's rows as text, "#" set and "." clear, rows parted by "/".
inline std::string rows_of(const Image& img) {
  std::string s;
  for (int y = 0; y < img.height; y++) {
    if (y) s += '/';
    for (int x = 0; x < img.width; x++) s += img_dot(img, x, y) ? '#' : '.';
  }
  return s;
}

// An error as a failed assertion shows it.
inline std::ostream& operator<<(std::ostream& out, const ConvError& error) {
  return out << (error.where.empty() ? "" : error.where + ": ") << error.what;
}
