// A glyph's dots as outlines: the edges between set and clear dots, each directed so that the set
// dot lies on its right, joined into closed paths.
#include <cstdint>

#include "converter/sfnt.h"

namespace {

// Directions, clockwise: a right turn is the next one.
constexpr int UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3;
constexpr int STEP_X[4] = {0, 1, 0, -1};
constexpr int STEP_Y[4] = {1, 0, -1, 0};

}  // namespace

std::vector<std::vector<SfntPoint>> sfnt_outline(const Image& img) {
  const int w = img.width, h = img.height;
  // The dot at (x, y), y up from the bottom row; clear outside the image.
  auto set = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && img_dot(img, x, h - 1 - y) != 0; };
  // The edges leaving each corner (x, y), one bit a direction; and those already walked.
  const int stride = w + 1;
  std::vector<uint8_t> edges(static_cast<size_t>(stride) * (h + 1)), walked(edges.size());
  auto at = [&](int x, int y) { return static_cast<size_t>(y) * stride + x; };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (!set(x, y)) continue;
      if (!set(x - 1, y)) edges[at(x, y)] |= 1 << UP;
      if (!set(x, y + 1)) edges[at(x, y + 1)] |= 1 << RIGHT;
      if (!set(x + 1, y)) edges[at(x + 1, y + 1)] |= 1 << DOWN;
      if (!set(x, y - 1)) edges[at(x + 1, y)] |= 1 << LEFT;
    }
  std::vector<std::vector<SfntPoint>> contours;
  for (int y0 = 0; y0 <= h; y0++)
    for (int x0 = 0; x0 <= w; x0++)
      for (int d0 = 0; d0 < 4; d0++) {
        if (!(edges[at(x0, y0)] >> d0 & 1) || walked[at(x0, y0)] >> d0 & 1) continue;
        // Walk from this edge until it comes round again; where two edges leave a corner (two
        // areas or holes meeting there), the right turn keeps to the area walked round.
        std::vector<SfntPoint> points;
        int x = x0, y = y0, d = d0, before = -1;
        for (;;) {
          if (d != before) points.push_back({x, y});
          walked[at(x, y)] |= static_cast<uint8_t>(1 << d);
          x += STEP_X[d], y += STEP_Y[d];
          before = d;
          const uint8_t out = edges[at(x, y)];
          d = out >> ((d + 1) % 4) & 1 ? (d + 1) % 4 : out >> d & 1 ? d : (d + 3) % 4;
          if (walked[at(x, y)] >> d & 1) break;
        }
        if (d == before) points.erase(points.begin());  // the start lies on a straight side
        contours.push_back(std::move(points));
      }
  return contours;
}
