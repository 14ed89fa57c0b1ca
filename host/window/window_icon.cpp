#include "host/window/window_icon.h"

#include <SDL.h>

namespace {
constexpr int ICON_DOT = 2;  // pixels a side for each dot
constexpr Uint32 ICON_SET = 0xFFFFFF55, ICON_CLEAR = 0xFF000000;
}  // namespace

void window_set_icon(SDL_Window* window) {
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormat(0, window_icon_width * ICON_DOT,
                                     window_icon_height * ICON_DOT, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;  // a window without an icon is still a window
  for (int y = 0; y < icon->h; y++) {
    Uint32* line = reinterpret_cast<Uint32*>(static_cast<char*>(icon->pixels) + y * icon->pitch);
    const char* row = window_icon_rows[y / ICON_DOT];
    for (int x = 0; x < icon->w; x++) line[x] = row[x / ICON_DOT] == '*' ? ICON_SET : ICON_CLEAR;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
