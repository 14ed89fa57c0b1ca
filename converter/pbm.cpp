// PBM: "P1" (dots as the digits 0 and 1) or "P4" (rows packed 8 dots a byte, most significant bit
// leftmost, each row a whole number of bytes), the magic number, width and height separated by
// white space, "#" comments up to the line end allowed in the header. 1 is a set (black) dot.
// Only the first image of a file is read; anything after it is ignored.
#include <cstdio>

#include "converter/formats.h"

namespace {

struct PbmScan {
  const std::string& data;
  size_t pos;
};

bool pbm_is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and comments in front of a header number.
void pbm_skip_space(PbmScan* s) {
  while (s->pos < s->data.size()) {
    unsigned char c = s->data[s->pos];
    if (c == '#') {
      while (s->pos < s->data.size() && s->data[s->pos] != '\n' && s->data[s->pos] != '\r') s->pos++;
    } else if (pbm_is_space(c)) {
      s->pos++;
    } else {
      return;
    }
  }
}

// A header number: decimal digits, at least one; -1 when there are none. Values beyond a million
// are held at a million, which no limit reaches.
long pbm_number(PbmScan* s) {
  pbm_skip_space(s);
  long n = -1;
  while (s->pos < s->data.size() && s->data[s->pos] >= '0' && s->data[s->pos] <= '9') {
    long digit = s->data[s->pos] - '0';
    n = n < 0 ? digit : n * 10 + digit;
    if (n > 1000000) n = 1000000;
    s->pos++;
  }
  return n;
}

}  // namespace

int conv_pbm_read(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error) {
  if (data.size() < 2 || data[0] != 'P' || (data[1] != '1' && data[1] != '4')) {
    error->what = "bad image header: not a PBM image (P1 or P4)";
    return 0;
  }
  const bool raw = data[1] == '4';
  PbmScan s{data, 2};
  if (s.pos < data.size() && !pbm_is_space(data[s.pos]) && data[s.pos] != '#') {
    error->what = "bad image header: not a PBM image (P1 or P4)";
    return 0;
  }
  long width = pbm_number(&s);
  long height = width < 0 ? -1 : pbm_number(&s);
  if (width < 0 || height < 0) {
    error->what = "bad image header: width and height missing";
    return 0;
  }
  if (!img_check_header_size(width, height, limits, error)) return 0;

  Image out;
  img_init(&out, static_cast<int>(width), static_cast<int>(height));
  if (raw) {
    // Exactly one white-space character ends the header of a raw image.
    if (s.pos >= data.size() || !pbm_is_space(data[s.pos])) {
      error->what = "bad image header: no white space after the height";
      return 0;
    }
    s.pos++;
    const size_t row_bytes = (width + 7) / 8;
    if (data.size() - s.pos < row_bytes * height) {
      error->what = "pixel data ends early";
      return 0;
    }
    for (int y = 0; y < height; y++) {
      const unsigned char* row = reinterpret_cast<const unsigned char*>(data.data()) + s.pos + row_bytes * y;
      for (int x = 0; x < width; x++) img_set(&out, x, y, (row[x / 8] >> (7 - x % 8)) & 1);
    }
  } else {
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        while (s.pos < data.size() && pbm_is_space(data[s.pos])) s.pos++;
        if (s.pos >= data.size()) {
          error->what = "pixel data ends early";
          return 0;
        }
        char c = data[s.pos++];
        if (c != '0' && c != '1') {
          char text[80];
          std::snprintf(text, sizeof text, "bad pixel data at row %d, column %d", y, x);
          error->what = text;
          return 0;
        }
        img_set(&out, x, y, c == '1');
      }
    }
  }
  *img = out;
  return 1;
}

std::string conv_pbm_write(const Image& img, int plain) {
  std::string out = plain ? "P1\n" : "P4\n";
  out += std::to_string(img.width) + " " + std::to_string(img.height) + "\n";
  if (plain) {
    // At most 70 characters a line.
    for (int y = 0; y < img.height; y++) {
      for (int x = 0; x < img.width; x++) {
        if (x > 0 && x % 70 == 0) out += '\n';
        out += img_dot(img, x, y) ? '1' : '0';
      }
      out += '\n';
    }
    return out;
  }
  for (int y = 0; y < img.height; y++) {
    for (int x = 0; x < img.width; x += 8) {
      unsigned byte = 0;
      for (int b = 0; b < 8 && x + b < img.width; b++) byte |= img_dot(img, x + b, y) << (7 - b);
      out += static_cast<char>(byte);
    }
  }
  return out;
}
