// The presentation path on X11: the scaled rows go to the window as images of a few rows at a
// time, so nothing of the window's size is held here. Taken when the window's pixels are 32-bit
// 0x00RRGGBB, which is what the rows are; the server itself paints the borders black.
#include <SDL.h>
#include <SDL_syswm.h>

#include "host/window/window_frame.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(YARVO_X11)

namespace {

struct {
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;  // freed with the connection
  XImage image = {};  // the band
} x11;

bool x11_open(SDL_Window* sdl_window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(sdl_window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  Display* display = wm.info.x11.display;
  ::Window window = wm.info.x11.window;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display, window, &attrs)) return false;
  const Visual* v = attrs.visual;
  // SDL may take a DirectColor visual, whose colour map it fills with identity ramps: the
  // pixels mean the same as in TrueColor.
  bool rgb = v->c_class == TrueColor || v->c_class == DirectColor;
  if (attrs.depth != 24 || !rgb || v->red_mask != 0xFF0000 || v->green_mask != 0x00FF00 ||
      v->blue_mask != 0x0000FF) {
    return false;
  }
  int count = 0;
  int bits_per_pixel = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
    for (int i = 0; i < count; i++) {
      if (formats[i].depth == 24) bits_per_pixel = formats[i].bits_per_pixel;
    }
    XFree(formats);
  }
  if (bits_per_pixel != 32) return false;
  x11.gc = XCreateGC(display, window, 0, nullptr);
  if (!x11.gc) return false;
  x11.display = display;
  x11.window = window;
  // The server itself paints what it exposes, and the borders, black (pixel 0).
  XSetWindowBackground(display, window, 0);
  return true;
}

// The band as an image of the window's format, in this machine's byte order.
void describe_band(const WindowFrame* f) {
  XImage& im = x11.image;
  im = XImage{};
  im.width = f->width * f->scale;
  im.height = f->band_rows * f->scale;
  im.format = ZPixmap;
  im.data = reinterpret_cast<char*>(f->band);
  im.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  im.bitmap_unit = 32;
  im.bitmap_bit_order = im.byte_order;
  im.bitmap_pad = 32;
  im.depth = 24;
  im.bytes_per_line = 4 * im.width;
  im.bits_per_pixel = 32;
  im.red_mask = 0xFF0000;
  im.green_mask = 0x00FF00;
  im.blue_mask = 0x0000FF;
  XInitImage(&im);
}

void clear_area(int x, int y, int w, int h) {
  if (w > 0 && h > 0) XClearArea(x11.display, x11.window, x, y, w, h, False);
}

// Rows first to first + count - 1 from the band to the window.
void put_band(const WindowFrame* f, int first, int count) {
  if (count == 0) return;
  int s = f->scale;
  XPutImage(x11.display, x11.window, x11.gc, &x11.image, 0, 0, f->screen_x,
            f->screen_y + first * s, f->width * s, count * s);
}

void x11_draw(WindowFrame* f) {
  if (f->repaint) {
    if (!f->graphics) {
      XClearWindow(x11.display, x11.window);
      XFlush(x11.display);
      return;
    }
    // The borders: above, below, left and right of the screen.
    int x = f->screen_x, y = f->screen_y;
    int w = f->width * f->scale, h = f->height * f->scale;
    clear_area(0, 0, f->window_w, y);
    clear_area(0, y + h, f->window_w, f->window_h - y - h);
    clear_area(0, y, x, h);
    clear_area(x + w, y, f->window_w - x - w, h);
  }
  if (!f->graphics) return;  // black already
  int line = f->width * f->scale;
  int first = 0, count = 0;
  for (int y = 0; y < f->height; y++) {
    if (!frame_row_changed(f, y)) {
      put_band(f, first, count);
      count = 0;
      continue;
    }
    if (count == f->band_rows) {
      put_band(f, first, count);
      count = 0;
    }
    if (count == 0) first = y;
    frame_scale_row(f, y, f->band + count * f->scale * line, line, 0);
    count++;
  }
  put_band(f, first, count);
  XFlush(x11.display);
}

void x11_present(SDL_Window* window, WindowFrame* f) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (frame_fit(f, w, h)) describe_band(f);
  if (!f->band) return;
  x11_draw(f);
  f->repaint = false;
}

const WindowPresenter presenter = {"x11", x11_open, x11_present};

}  // namespace

const WindowPresenter* const window_x11_presenter = &presenter;

#else

const WindowPresenter* const window_x11_presenter = nullptr;

#endif
