#pragma once
// A frame of the window host: where the machine's screen sits in the window, which of its rows
// changed since the last frame, and the two ways of drawing them (presentation paths).
// - The screen is shown at the largest whole scale the window takes, centred, black around it.
// - A row goes out again only when its video memory bytes differ from what was drawn last, or
//   when the whole frame is to be repainted (exposed, resized, the screen mode changed).
// - A path is two functions: open (can this path show that window?) and present (fit the frame
//   to the window's size, then draw what changed). The lifecycle picks the first that opens.
#include <cstdint>

struct SDL_Window;

struct WindowFrame {
  int width = 0, height = 0;        // the machine's screen in dots
  int window_w = 0, window_h = 0;   // the window's drawable size in pixels
  int scale = 0;
  int screen_x = 0, screen_y = 0;   // the window pixel of the screen's top left dot
  bool repaint = true;   // the next frame draws every row and the borders
  bool graphics = false;  // the graphics planes are shown (else the screen is black)
  uint8_t* shown_rows = nullptr;  // each row's video memory bytes as last drawn
  uint32_t* row = nullptr;        // one row of the screen in 0xRRGGBB
  uint32_t* band = nullptr;       // scaled rows on their way to the window
  int band_rows = 0;              // screen rows the band holds
};

// Room for a screen of the machine's size; false when there is no memory.
bool frame_init(WindowFrame* f, int width, int height);
// Fits the screen into a window of that size. True when the band was made anew (a new scale);
// false when it stayed, or when there was no memory for it (band is then null).
bool frame_fit(WindowFrame* f, int window_w, int window_h);
// Whether row y must go to the window again; if so its bytes are kept as drawn.
bool frame_row_changed(WindowFrame* f, int y);
// Row y of the screen, scale times wider and taller, into lines pitch dots apart; alpha is or-ed
// into every dot, for a surface that has an alpha channel.
void frame_scale_row(WindowFrame* f, int y, uint32_t* out, int pitch, uint32_t alpha);

struct WindowPresenter {
  const char* name;
  bool (*open)(SDL_Window* window);
  void (*present)(SDL_Window* window, WindowFrame* frame);
};

// Rows straight into an X11 window of 24-bit TrueColor; absent when built without Xlib.
extern const WindowPresenter* const window_x11_presenter;
// Rows scaled into SDL's window surface: any video driver.
extern const WindowPresenter window_surface_presenter;
