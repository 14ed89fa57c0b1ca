// XBM, the X bitmap as C text:
//   #define NAME_width 21
//   #define NAME_height 13
//   static unsigned char NAME_bits[] = { 0x00, 0x1f, ... };
// Rows are packed 8 dots a byte with the least significant bit leftmost, each row a whole number
// of bytes; 1 is a set dot. The reader takes the first "_width" and "_height" defines (or plain
// "width" and "height"), then the values between the first "{" after them and its "}"; C comments
// are skipped. Bitmaps of 16-bit values (declared "short") are not read.
#include <cstdio>
#include <cstring>

#include "converter/formats.h"

namespace {

struct XbmScan {
  const std::string& data;
  size_t pos;
};

bool xbm_is_word_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Moves to the next token and returns its first character, or 0 at the end. White space and
// C comments are passed over.
unsigned char xbm_next(XbmScan* s) {
  const std::string& d = s->data;
  while (s->pos < d.size()) {
    unsigned char c = d[s->pos];
    if (c == '/' && s->pos + 1 < d.size() && d[s->pos + 1] == '*') {
      size_t end = d.find("*/", s->pos + 2);
      s->pos = end == std::string::npos ? d.size() : end + 2;
    } else if (c == '/' && s->pos + 1 < d.size() && d[s->pos + 1] == '/') {
      while (s->pos < d.size() && d[s->pos] != '\n') s->pos++;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      s->pos++;
    } else {
      return c;
    }
  }
  return 0;
}

std::string xbm_word(XbmScan* s) {
  size_t start = s->pos;
  while (s->pos < s->data.size() && xbm_is_word_char(s->data[s->pos])) s->pos++;
  return s->data.substr(start, s->pos - start);
}

bool xbm_ends_with(const std::string& word, const char* tail) {
  size_t n = std::strlen(tail);
  return word.size() >= n && word.compare(word.size() - n, n, tail) == 0 &&
         (word.size() == n || word[word.size() - n - 1] == '_');
}

// A number as C writes it: decimal, or hexadecimal after 0x. -1 when the token is not one;
// values are held at a million.
long xbm_number(const std::string& word) {
  if (word.empty()) return -1;
  long n = 0;
  size_t i = 0;
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    i = 2;
  }
  for (; i < word.size(); i++) {
    char c = word[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    n = n * base + digit;
    if (n > 1000000) n = 1000000;
  }
  return n;
}

}  // namespace

int conv_xbm_read(const std::string& data, const ImageLimits& limits, Image* img, ConvError* error) {
  XbmScan s{data, 0};
  long width = -1, height = -1;
  bool is_short = false;
  // The header: defines and the declaration up to "{".
  for (;;) {
    unsigned char c = xbm_next(&s);
    if (c == 0) {
      error->what = width < 0 || height < 0 ? "bad image header: no XBM width and height" : "bad image header: no \"{\" before the values";
      return 0;
    }
    if (c == '{') {
      s.pos++;
      break;
    }
    if (c == '#') {
      s.pos++;
      xbm_next(&s);
      std::string directive = xbm_word(&s);
      xbm_next(&s);
      std::string name = xbm_word(&s);
      xbm_next(&s);
      std::string value = xbm_word(&s);
      if (directive == "define" && xbm_ends_with(name, "width") && width < 0) width = xbm_number(value);
      if (directive == "define" && xbm_ends_with(name, "height") && height < 0) height = xbm_number(value);
      continue;
    }
    if (xbm_is_word_char(c)) {
      if (xbm_word(&s) == "short") is_short = true;
      continue;
    }
    s.pos++;
  }
  if (width < 0 || height < 0) {
    error->what = "bad image header: no XBM width and height";
    return 0;
  }
  if (is_short) {
    error->what = "bad image header: bitmaps of 16-bit values are not read";
    return 0;
  }
  if (!img_check_header_size(width, height, limits, error)) return 0;

  Image out;
  img_init(&out, static_cast<int>(width), static_cast<int>(height));
  const int row_bytes = static_cast<int>((width + 7) / 8);
  const int count = row_bytes * static_cast<int>(height);
  for (int i = 0; i < count; i++) {
    if (i > 0) {
      if (xbm_next(&s) != ',') {
        error->what = "pixel data ends early";
        return 0;
      }
      s.pos++;
    }
    xbm_next(&s);
    long value = xbm_number(xbm_word(&s));
    if (value < 0 || value > 255) {
      error->what = value < 0 && (s.pos >= data.size() || data[s.pos] == '}') ? "pixel data ends early" : "bad pixel data: a value that is not a byte";
      return 0;
    }
    const int y = i / row_bytes, x0 = (i % row_bytes) * 8;
    for (int b = 0; b < 8 && x0 + b < width; b++) img_set(&out, x0 + b, y, (value >> b) & 1);
  }
  *img = out;
  return 1;
}

std::string conv_xbm_write(const Image& img, const std::string& name) {
  std::string out;
  out += "#define " + name + "_width " + std::to_string(img.width) + "\n";
  out += "#define " + name + "_height " + std::to_string(img.height) + "\n";
  out += "static unsigned char " + name + "_bits[] = {";
  const int row_bytes = (img.width + 7) / 8;
  const int count = row_bytes * img.height;
  for (int i = 0; i < count; i++) {
    const int y = i / row_bytes, x0 = (i % row_bytes) * 8;
    unsigned byte = 0;
    for (int b = 0; b < 8 && x0 + b < img.width; b++) byte |= img_dot(img, x0 + b, y) << b;
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    out += i % 12 == 0 ? "\n   " : " ";
    out += text;
    if (i + 1 < count) out += ',';
  }
  out += " };\n";
  return out;
}
