/*
 * Works out where the screen sits in the window, finds rows whose source bytes changed and widens
 * them into pixels. frame_init must come first, then frame_fit before a frame's rows are tested
 * and scaled. The repaint flag is only set here; the presenter clears it after drawing.
 */
#include "host/window/window_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine/video.h"

namespace {
constexpr int BAND_LINES = 32;  // window lines of scaled rows sent to the window at a time
}

bool frame_init(WindowFrame* f, int width, int height) {
  f->width = width;
  f->height = height;
  f->shown_rows = static_cast<uint8_t*>(std::calloc(height, VIDEO_ROW_SOURCE_BYTES));
  f->row = static_cast<uint32_t*>(std::calloc(width, sizeof(uint32_t)));
  f->repaint = true;
  return f->shown_rows && f->row;
}

bool frame_fit(WindowFrame* f, int window_w, int window_h) {
  int scale = std::min(window_w / f->width, window_h / f->height);
  // A window smaller than the screen still gets scale 1, so the offsets go negative: 600 across
  // for 640 dots gives -20.
  if (scale < 1) scale = 1;
  int screen_x = (window_w - f->width * scale) / 2;
  int screen_y = (window_h - f->height * scale) / 2;
  // Testing band too makes a failed allocation be tried again next frame.
  if (window_w == f->window_w && window_h == f->window_h && scale == f->scale && f->band) {
    return false;
  }
  f->repaint = true;
  f->window_w = window_w;
  f->window_h = window_h;
  f->screen_x = screen_x;
  f->screen_y = screen_y;
  if (scale == f->scale && f->band) return false;
  f->scale = scale;
  // Scale 3 gives 10 rows (30 lines); above 32, one row.
  f->band_rows = std::max(1, BAND_LINES / scale);
  std::free(f->band);
  f->band = static_cast<uint32_t*>(
      std::malloc(sizeof(uint32_t) * f->width * scale * f->band_rows * scale));
  return f->band != nullptr;
}

bool frame_row_changed(WindowFrame* f, int y) {
  uint8_t source[VIDEO_ROW_SOURCE_BYTES];
  int n = video_row_source(y, source);
  uint8_t* shown = f->shown_rows + static_cast<size_t>(y) * VIDEO_ROW_SOURCE_BYTES;
  // A repaint skips the comparison but still stores the bytes, so the next frame compares against
  // what was drawn.
  if (!f->repaint && std::memcmp(shown, source, n) == 0) return false;
  std::memcpy(shown, source, n);
  return true;
}

void frame_scale_row(WindowFrame* f, int y, uint32_t* out, int pitch, uint32_t alpha) {
  video_render_row(y, f->row);
  int scale = f->scale;
  uint32_t* at = out;
  for (int x = 0; x < f->width; x++) {
    uint32_t dot = f->row[x] | alpha;
    for (int i = 0; i < scale; i++) *at++ = dot;
  }
  for (int line = 1; line < scale; line++) {
    std::memcpy(out + line * pitch, out, sizeof(uint32_t) * f->width * scale);
  }
}
