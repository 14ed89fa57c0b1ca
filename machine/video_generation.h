#pragma once
// The generation of what a machine's video shows, kept the same way by every video model: a
// write that changes a byte, or a change of what is shown, marks it (cheaply, as often as it
// likes), and each read turns the marks since the last read into one step. A host compares two
// reads to tell whether the screen may have changed (machine/video.h, video_generation).
#include <cstdint>

struct VideoGeneration {
  uint32_t marked;  // not 0: something changed since the last read
  uint64_t count;
};

inline void video_mark(VideoGeneration* g, uint32_t bits = 1) { g->marked |= bits; }

inline uint64_t video_generation_read(VideoGeneration* g) {
  if (g->marked) {
    g->marked = 0;
    ++g->count;
  }
  return g->count;
}
