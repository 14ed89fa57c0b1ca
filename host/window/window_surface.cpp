// The presentation path for any video driver: rows scaled into SDL's window surface in its own
// format, then the changed lines shown. A surface smaller than the screen (a window manager that
// ignored the minimum size) stays black.
#include <SDL.h>

#include "host/window/window_frame.h"

namespace {

SDL_Surface* shown_surface = nullptr;  // the window surface drawn last

bool surface_open(SDL_Window* window) { return SDL_GetWindowSurface(window) != nullptr; }

void surface_draw(SDL_Window* window, SDL_Surface* surface, WindowFrame* f) {
  if (f->repaint) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (!f->graphics || f->screen_x < 0 || f->screen_y < 0) {
    if (f->repaint) SDL_UpdateWindowSurface(window);
    return;
  }
  Uint32 format = surface->format->format;
  bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  Uint32 alpha = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  int line = f->width * f->scale;
  int first = -1, last = -1;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < f->height; y++) {
    if (!frame_row_changed(f, y)) continue;
    if (first < 0) first = y;
    last = y;
    char* to = static_cast<char*>(surface->pixels) +
               static_cast<size_t>(f->screen_y + y * f->scale) * surface->pitch +
               surface->format->BytesPerPixel * f->screen_x;
    if (direct) {
      frame_scale_row(f, y, reinterpret_cast<uint32_t*>(to), surface->pitch / 4, alpha);
      continue;
    }
    // Another format: one scaled line, converted into each of the row's lines.
    frame_scale_row(f, y, f->band, line, 0);
    for (int i = 0; i < f->scale; i++) {
      SDL_ConvertPixels(line, 1, SDL_PIXELFORMAT_RGB888, f->band, 4 * line, format,
                        to + i * surface->pitch, surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (f->repaint) {
    SDL_UpdateWindowSurface(window);
  } else if (first >= 0) {
    SDL_Rect changed = {f->screen_x, f->screen_y + first * f->scale, line,
                        (last - first + 1) * f->scale};
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  }
}

void surface_present(SDL_Window* window, WindowFrame* f) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  // A new surface (the window was resized) holds nothing yet.
  if (surface != shown_surface) f->repaint = true;
  shown_surface = surface;
  frame_fit(f, surface->w, surface->h);
  if (!f->band) return;
  surface_draw(window, surface, f);
  f->repaint = false;
}

}  // namespace

const WindowPresenter window_surface_presenter = {"surface", surface_open, surface_present};
