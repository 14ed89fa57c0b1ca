#pragma once
// A whole pattern as a value: its size in units of ten dots and its store of 128-byte rows. This
// is what a pattern file holds and what the converter and the edit history pass around; the
// editor's current pattern and its state are in editor/pattern.h.
#include <cstdint>

constexpr int PATTERN_BYTES = 20000;
constexpr int PATTERN_STRIDE = 128;

struct PatternSize {
  int16_t xsize, ysize;  // units of ten dots
};

// Cell (x, y) is dots[PATTERN_STRIDE * y + x], 0 off, 1 on.
struct Pattern {
  PatternSize size;
  uint8_t dots[PATTERN_BYTES];
};

inline int pat_width_of(PatternSize s) { return 10 * s.xsize + 1; }
inline int pat_height_of(PatternSize s) { return 10 * s.ysize + 1; }
inline uint8_t pat_dot_in(const Pattern& p, int x, int y) { return p.dots[PATTERN_STRIDE * y + x]; }
inline void pat_put_in(Pattern* p, int x, int y, uint8_t on) {
  p->dots[PATTERN_STRIDE * y + x] = on ? 1 : 0;
}
