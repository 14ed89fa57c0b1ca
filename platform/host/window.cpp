// The window host: the machine's screen in an SDL2 window, its keyboard, mouse and beeper.
// - The window opens when the graphics screen is first switched on, not at program start, so a
//   program that ends during start-up (a bad configuration file) never shows one.
// - It shows the graphics planes while the graphics screen is on and black otherwise, at an
//   integer scale with black borders; a frame goes out only when video memory changed, at most
//   once per display refresh, and always before the host waits for input. A frame carries only
//   the rows whose video memory changed since the last one.
// - On X11 the rows go to the window as images of a few rows at a time, so the host holds no
//   picture of the whole window; elsewhere they are scaled into SDL's window surface. No renderer
//   or texture is made.
// - Host events are turned into the machine's terms here and nowhere else: key words into the
//   keyboard BIOS, relative travel and buttons into the mouse driver.
// - Closing the window ends the program at once, as switching the machine off would.
// This is the only file that includes SDL.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(YARVO_X11)
#define WINDOW_X11 1
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/machine.h"
#include "platform/host/ending.h"
#include "platform/host/host.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace {

constexpr int DEFAULT_SCALE = 2;
constexpr Uint64 BUTTON_HOLD_MS = 100;  // longest wait for the program to see a button change
constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_AMPLITUDE = 3000;  // of 32767: a modest beep
constexpr int BAND_LINES = 32;  // window lines of scaled rows sent to the window at a time

struct WindowHost {
  SDL_Window* window = nullptr;
  int width = 0, height = 0;  // the machine's screen in dots
  Uint32 frame_ms = 16;       // one display refresh
  int x11_fd = -1;            // the X server connection, when the window is on X11
  char video_drivers[256] = {};

  // Where the screen sits in the window: scale times its size, centred, black around it.
  int window_w = 0, window_h = 0;
  int scale = 0;
  int screen_x = 0, screen_y = 0;  // the window pixel of the screen's top left dot

  // What is on the window now.
  uint64_t shown_generation = 0;
  bool shown_graphics = false;
  bool must_present = true;  // exposed, resized, or never drawn
  bool repaint = true;       // the next frame draws every row and the borders
  Uint64 last_present = 0;
  uint8_t* shown_rows = nullptr;  // each row's video memory bytes as last drawn
  uint32_t* row = nullptr;        // one row of the screen in 0xRRGGBB
  uint32_t* band = nullptr;       // scaled rows on their way to the window
  int band_rows = 0;              // screen rows the band holds
  SDL_Surface* surface = nullptr;  // the window surface drawn last (not on X11)

#if WINDOW_X11
  // Drawing straight to the X11 window.
  Display* display = nullptr;
  ::Window x_window = 0;
  GC gc = nullptr;
  XImage image = {};  // the band
  bool server_gone = false;
#endif

  // Input.
  bool focus = false;
  bool grabbed = false;
  bool in_shell = false;
  bool left = false, right = false;
  // A button change waits to be seen: the program reads the buttons' state, not their events, so
  // a click whose press and release came in one pump would be lost.
  bool button_unseen = false;
  uint64_t button_reads = 0;  // the driver's status reads when the change went in
  Uint64 button_since = 0;
  bool mod_shift = false, mod_ctrl = false;
  Uint16 keydown_mod = 0;  // modifiers of the last key pressed, for the text it types

  // The beeper.
  bool audio_tried = false;
  SDL_AudioDeviceID audio = 0;
  int tone_hz = 0;  // read by the audio thread under the device lock
  int phase = 0;
};

WindowHost host;

// --- The beeper -------------------------------------------------------------------------------

void audio_fill(void*, Uint8* stream, int len) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int samples = len / 2;
  for (int i = 0; i < samples; i++) {
    if (host.tone_hz <= 0) {
      out[i] = 0;
      continue;
    }
    host.phase += host.tone_hz;
    if (host.phase >= AUDIO_RATE) host.phase -= AUDIO_RATE;
    out[i] = host.phase < AUDIO_RATE / 2 ? AUDIO_AMPLITUDE : -AUDIO_AMPLITUDE;
  }
}

// Opened at the first tone. No sound device is not an error: the beep is then silent.
void audio_open() {
  host.audio_tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_fill;
  host.audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (host.audio == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void window_tone(int hz) {
  if (hz > 0 && !host.audio_tried) audio_open();
  if (host.audio == 0) return;
  SDL_LockAudioDevice(host.audio);
  host.tone_hz = hz;
  host.phase = 0;
  SDL_UnlockAudioDevice(host.audio);
  SDL_PauseAudioDevice(host.audio, hz > 0 ? 0 : 1);
}

// --- The end ----------------------------------------------------------------------------------

void window_shutdown() {
  if (host.audio != 0) SDL_CloseAudioDevice(host.audio);
  host.audio = 0;
#if WINDOW_X11
  if (host.server_gone) return;  // SDL would wait for the server's answers for ever
  if (host.gc) XFreeGC(host.display, host.gc);
  host.gc = nullptr;
  host.display = nullptr;
#endif
  host.surface = nullptr;
  host.window = nullptr;
  SDL_Quit();
}

[[noreturn]] void window_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  window_shutdown();
  std::exit(status);
}

// --- The screen -------------------------------------------------------------------------------

int fitting_scale() {
  int scale = DEFAULT_SCALE;
  if (const char* s = std::getenv("YARVO_SCALE")) {
    int wanted = std::atoi(s);
    if (wanted >= 1) scale = wanted;
  }
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
    while (scale > 1 && (host.width * scale > desk.w || host.height * scale > desk.h)) scale--;
  }
  return scale;
}

[[noreturn]] void no_window() {
  std::printf("Cannot open a window: %s\n", SDL_GetError());
  window_exit(255);
}

// The video drivers that show a window. Without a display SDL would otherwise settle for one that
// draws into memory nobody sees; the user may still name any driver in SDL_VIDEODRIVER.
const char* shown_drivers() {
  char* list = host.video_drivers;
  list[0] = 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
    const char* name = SDL_GetVideoDriver(i);
    if (!std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
        !std::strcmp(name, "evdev")) {
      continue;
    }
    if (std::strlen(list) + std::strlen(name) + 2 > sizeof host.video_drivers) break;
    if (list[0]) std::strcat(list, ",");
    std::strcat(list, name);
  }
  return list;
}

#if WINDOW_X11
// The X server went away (it ended, or the connection broke). Xlib ends the program when this
// returns; nothing may be asked of the server on the way out.
int x11_connection_lost(Display*) {
  host.server_gone = true;
  return 0;
}

// The X11 window takes the rows itself when its pixels are 32-bit 0x00RRGGBB, which is what the
// rows are: then nothing of the window's size is held here. Otherwise SDL's surface serves.
void x11_open(Display* display, ::Window window) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display, window, &attrs)) return;
  const Visual* v = attrs.visual;
  // SDL may take a DirectColor visual, whose colour map it fills with identity ramps: the
  // pixels mean the same as in TrueColor.
  bool rgb = v->c_class == TrueColor || v->c_class == DirectColor;
  if (attrs.depth != 24 || !rgb || v->red_mask != 0xFF0000 || v->green_mask != 0x00FF00 ||
      v->blue_mask != 0x0000FF) {
    return;
  }
  int count = 0;
  int bits_per_pixel = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
    for (int i = 0; i < count; i++) {
      if (formats[i].depth == 24) bits_per_pixel = formats[i].bits_per_pixel;
    }
    XFree(formats);
  }
  if (bits_per_pixel != 32) return;
  host.gc = XCreateGC(display, window, 0, nullptr);
  if (!host.gc) return;
  host.display = display;
  host.x_window = window;
  // The server itself paints what it exposes, and the borders, black (pixel 0).
  XSetWindowBackground(display, window, 0);
}

// The band as an image of the window's format, in this machine's byte order.
void x11_describe_band() {
  XImage& im = host.image;
  im = XImage{};
  im.width = host.width * host.scale;
  im.height = host.band_rows * host.scale;
  im.format = ZPixmap;
  im.data = reinterpret_cast<char*>(host.band);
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
#endif

bool on_x11() {
#if WINDOW_X11
  return host.gc != nullptr;
#else
  return false;
#endif
}

void window_open() {
  // Drawing goes straight to the window (no GL start-up, no renderer). The user may still choose
  // otherwise through SDL's own environment variables, which take precedence.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, shown_drivers());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Travel in desktop dots, one mickey each, whatever the window's scale.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) no_window();
  std::atexit(window_shutdown);

  host.width = video_width();
  host.height = video_height();
  host.shown_rows = static_cast<uint8_t*>(std::calloc(host.height, VIDEO_ROW_SOURCE_BYTES));
  host.row = static_cast<uint32_t*>(std::calloc(host.width, sizeof(uint32_t)));
  if (!host.shown_rows || !host.row) {
    SDL_OutOfMemory();
    no_window();
  }
  int scale = fitting_scale();
  host.window = SDL_CreateWindow(machine_program_name, SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, host.width * scale,
                                 host.height * scale, SDL_WINDOW_RESIZABLE);
  if (!host.window) no_window();
  SDL_SetWindowMinimumSize(host.window, host.width, host.height);

  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(host.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    host.frame_ms = static_cast<Uint32>(1000 / mode.refresh_rate);
  }
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(host.window, &wm)) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (wm.subsystem == SDL_SYSWM_X11) {
      host.x11_fd = ConnectionNumber(wm.info.x11.display);
#if WINDOW_X11
      XSetIOErrorHandler(x11_connection_lost);
      x11_open(wm.info.x11.display, wm.info.x11.window);
#endif
    }
#endif
  }
  // Without the window's own pixels, its surface must come: a window that can show nothing is
  // no window.
  if (!on_x11() && !SDL_GetWindowSurface(host.window)) no_window();
  SDL_StartTextInput();
  host.must_present = true;
  host.repaint = true;
}

// The graphics planes while the graphics screen is on; black while the text screen is, or while
// the command interpreter runs.
bool graphics_shown() { return video_graphics_shown() && !host.in_shell; }

// The largest whole scale the window's size takes, the screen centred in it. A change of either
// redraws everything, with a band for the new scale.
void fit_layout(int window_w, int window_h) {
  int scale = std::min(window_w / host.width, window_h / host.height);
  if (scale < 1) scale = 1;
  int screen_x = (window_w - host.width * scale) / 2;
  int screen_y = (window_h - host.height * scale) / 2;
  if (window_w == host.window_w && window_h == host.window_h && scale == host.scale && host.band)
    return;
  host.repaint = true;
  host.window_w = window_w;
  host.window_h = window_h;
  host.screen_x = screen_x;
  host.screen_y = screen_y;
  if (scale == host.scale && host.band) return;
  host.scale = scale;
  host.band_rows = std::max(1, BAND_LINES / scale);
  std::free(host.band);
  host.band = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * host.width * scale *
                                                 host.band_rows * scale));
#if WINDOW_X11
  if (on_x11() && host.band) x11_describe_band();
#endif
}

// Whether row y must go to the window again; if so its bytes are kept as drawn.
bool row_changed(int y) {
  uint8_t source[VIDEO_ROW_SOURCE_BYTES];
  int n = video_row_source(y, source);
  uint8_t* shown = host.shown_rows + static_cast<size_t>(y) * VIDEO_ROW_SOURCE_BYTES;
  if (!host.repaint && std::memcmp(shown, source, n) == 0) return false;
  std::memcpy(shown, source, n);
  return true;
}

// Row y of the screen, scale times wider and taller, into lines pitch dots apart; alpha is or-ed
// into every dot, for a surface that has an alpha channel.
void scale_row(int y, uint32_t* out, int pitch, uint32_t alpha) {
  video_render_row(y, host.row);
  int scale = host.scale;
  uint32_t* at = out;
  for (int x = 0; x < host.width; x++) {
    uint32_t dot = host.row[x] | alpha;
    for (int i = 0; i < scale; i++) *at++ = dot;
  }
  for (int line = 1; line < scale; line++) {
    std::memcpy(out + line * pitch, out, sizeof(uint32_t) * host.width * scale);
  }
}

#if WINDOW_X11
void x11_clear(int x, int y, int w, int h) {
  if (w > 0 && h > 0) XClearArea(host.display, host.x_window, x, y, w, h, False);
}

// Rows first to first + count - 1 from the band to the window.
void x11_put_band(int first, int count) {
  if (count == 0) return;
  int s = host.scale;
  XPutImage(host.display, host.x_window, host.gc, &host.image, 0, 0, host.screen_x,
            host.screen_y + first * s, host.width * s, count * s);
}

void x11_present(bool graphics) {
  if (host.repaint) {
    if (!graphics) {
      XClearWindow(host.display, host.x_window);
      XFlush(host.display);
      return;
    }
    // The borders: above, below, left and right of the screen.
    int x = host.screen_x, y = host.screen_y;
    int w = host.width * host.scale, h = host.height * host.scale;
    x11_clear(0, 0, host.window_w, y);
    x11_clear(0, y + h, host.window_w, host.window_h - y - h);
    x11_clear(0, y, x, h);
    x11_clear(x + w, y, host.window_w - x - w, h);
  }
  if (!graphics) return;  // black already
  int line = host.width * host.scale;
  int first = 0, count = 0;
  for (int y = 0; y < host.height; y++) {
    if (!row_changed(y)) {
      x11_put_band(first, count);
      count = 0;
      continue;
    }
    if (count == host.band_rows) {
      x11_put_band(first, count);
      count = 0;
    }
    if (count == 0) first = y;
    scale_row(y, host.band + count * host.scale * line, line, 0);
    count++;
  }
  x11_put_band(first, count);
  XFlush(host.display);
}
#endif

// The window surface: rows scaled into it in its own format, then the changed lines shown. A
// surface smaller than the screen (a window manager that ignored the minimum size) stays black.
void surface_present(SDL_Surface* surface, bool graphics) {
  if (host.repaint) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (!graphics || host.screen_x < 0 || host.screen_y < 0) {
    if (host.repaint) SDL_UpdateWindowSurface(host.window);
    return;
  }
  Uint32 format = surface->format->format;
  bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  Uint32 alpha = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  int line = host.width * host.scale;
  int first = -1, last = -1;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < host.height; y++) {
    if (!row_changed(y)) continue;
    if (first < 0) first = y;
    last = y;
    char* to = static_cast<char*>(surface->pixels) +
               static_cast<size_t>(host.screen_y + y * host.scale) * surface->pitch +
               surface->format->BytesPerPixel * host.screen_x;
    if (direct) {
      scale_row(y, reinterpret_cast<uint32_t*>(to), surface->pitch / 4, alpha);
      continue;
    }
    // Another format: one scaled line, converted into each of the row's lines.
    scale_row(y, host.band, line, 0);
    for (int i = 0; i < host.scale; i++) {
      SDL_ConvertPixels(line, 1, SDL_PIXELFORMAT_RGB888, host.band, 4 * line, format,
                        to + i * surface->pitch, surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (host.repaint) {
    SDL_UpdateWindowSurface(host.window);
  } else if (first >= 0) {
    SDL_Rect changed = {host.screen_x, host.screen_y + first * host.scale, line,
                        (last - first + 1) * host.scale};
    SDL_UpdateWindowSurfaceRects(host.window, &changed, 1);
  }
}

void present() {
  bool graphics = graphics_shown();
  if (graphics != host.shown_graphics) host.repaint = true;
  if (on_x11()) {
#if WINDOW_X11
    int w = 0, h = 0;
    SDL_GetWindowSize(host.window, &w, &h);
    fit_layout(w, h);
    if (host.band) {
      x11_present(graphics);
      host.repaint = false;
    }
#endif
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(host.window)) {
    // A new surface (the window was resized) holds nothing yet.
    if (surface != host.surface) host.repaint = true;
    host.surface = surface;
    fit_layout(surface->w, surface->h);
    if (host.band) {
      surface_present(surface, graphics);
      host.repaint = false;
    }
  }
  host.shown_generation = video_generation();
  host.shown_graphics = graphics;
  host.must_present = false;
  host.last_present = SDL_GetTicks64();
}

bool frame_waiting() {
  return host.must_present || host.shown_generation != video_generation() ||
         host.shown_graphics != graphics_shown();
}

// Milliseconds until a waiting frame may go out (0: now); -1 when nothing waits.
int frame_due_in() {
  if (!frame_waiting()) return -1;
  Uint64 since = SDL_GetTicks64() - host.last_present;
  return since >= host.frame_ms ? 0 : static_cast<int>(host.frame_ms - since);
}

void present_if_due() {
  if (frame_due_in() == 0) present();
}

// --- The mouse --------------------------------------------------------------------------------

void update_grab() {
  bool want = host.focus && !host.in_shell;
  if (want == host.grabbed) return;
  host.grabbed = want;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

void set_button(Uint8 button, bool down) {
  if (button == SDL_BUTTON_LEFT) host.left = down;
  else if (button == SDL_BUTTON_RIGHT) host.right = down;
  else return;
  mouse_host_buttons(host.left, host.right);
  if (!mouse_driver_installed()) return;
  host.button_unseen = true;
  host.button_reads = mouse_status_reads();
  host.button_since = SDL_GetTicks64();
}

// The window no longer sees the mouse: whatever was held counts as let go.
void release_buttons() {
  if (!host.left && !host.right) return;
  host.left = host.right = false;
  mouse_host_buttons(false, false);
}

// True while the last button change has not been read by the program (for a short while at most):
// the events after it wait in the queue meanwhile.
bool button_unseen() {
  if (!host.button_unseen) return false;
  if (mouse_status_reads() != host.button_reads ||
      SDL_GetTicks64() - host.button_since > BUTTON_HOLD_MS) {
    host.button_unseen = false;
  }
  return host.button_unseen;
}

// --- The keyboard -----------------------------------------------------------------------------

HostKey special_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return HK_ENTER;
    case SDLK_ESCAPE: return HK_ESC;
    case SDLK_BACKSPACE: return HK_BACKSPACE;
    case SDLK_TAB: return HK_TAB;
    case SDLK_SPACE: return HK_SPACE;
    case SDLK_UP: return HK_UP;
    case SDLK_DOWN: return HK_DOWN;
    case SDLK_LEFT: return HK_LEFT;
    case SDLK_RIGHT: return HK_RIGHT;
    case SDLK_HOME: return HK_HOME;
    case SDLK_END: return HK_END;
    case SDLK_INSERT: return HK_INSERT;
    case SDLK_DELETE: return HK_DELETE;
    case SDLK_PAGEUP: return HK_PAGEUP;
    case SDLK_PAGEDOWN: return HK_PAGEDOWN;
    case SDLK_F1: return HK_F1;
    case SDLK_F2: return HK_F2;
    case SDLK_F3: return HK_F3;
    case SDLK_F4: return HK_F4;
    case SDLK_F5: return HK_F5;
    case SDLK_F6: return HK_F6;
    case SDLK_F7: return HK_F7;
    case SDLK_F8: return HK_F8;
    case SDLK_F9: return HK_F9;
    case SDLK_F10: return HK_F10;
    default: return HK_NONE;
  }
}

// Printable characters come as the text they type (the layout's own, Shift and Caps Lock
// applied); the keys that type nothing, and every key while Ctrl is held, come from the key.
void key_down(const SDL_KeyboardEvent& k) {
  host.keydown_mod = k.keysym.mod;
  bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  HostKey special = special_key(k.keysym.sym);
  if (special != HK_NONE) {
    kbd_press(special, special == HK_SPACE ? ' ' : 0, shift, ctrl);
    return;
  }
  if (!ctrl) return;  // its text follows
  SDL_Keycode sym = k.keysym.sym;
  if (sym < 0x21 || sym > 0x7e) return;
  char ch = static_cast<char>(sym);
  if (shift && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  kbd_press(HK_CHAR, ch, shift, true);
}

void text_typed(const char* text) {
  if (host.keydown_mod & KMOD_CTRL) return;  // taken from the key itself
  bool shift = (host.keydown_mod & KMOD_SHIFT) != 0;
  for (const char* p = text; *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c >= 0x7f) continue;  // space comes from its key; the text is single-byte
    kbd_press(HK_CHAR, static_cast<char>(c), shift, false);
  }
}

void sync_modifiers() {
  SDL_Keymod mod = SDL_GetModState();
  bool shift = (mod & KMOD_SHIFT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  if (shift == host.mod_shift && ctrl == host.mod_ctrl) return;
  host.mod_shift = shift;
  host.mod_ctrl = ctrl;
  kbd_set_modifiers(shift, ctrl);
}

// --- Events -----------------------------------------------------------------------------------

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      window_exit(0);
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: window_exit(0);
        case SDL_WINDOWEVENT_FOCUS_GAINED: host.focus = true; update_grab(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          host.focus = false;
          update_grab();
          release_buttons();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: host.must_present = host.repaint = true; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      key_down(e.key);
      break;
    case SDL_TEXTINPUT:
      text_typed(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (host.focus && !host.in_shell) mouse_host_motion(e.motion.xrel, e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (host.focus && !host.in_shell) set_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

// One pump of the host's queue, then everything it holds (SDL_PollEvent would pump again for
// each event, and once more to find the queue empty). Returns how many events there were.
int pump() {
  int events = 0;
  SDL_PumpEvents();
  SDL_Event e;
  while (!button_unseen() &&
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle(e);
    events++;
  }
  sync_modifiers();
  return events;
}

// Sleeps until input may have arrived, at most ms; the next pump takes it. Called only right after
// a pump that found nothing, so nothing waits unseen in the host's queues. On X11 this sleeps on
// the server connection itself, which the pump has just flushed: SDL's own wait pumps twice more
// around its sleep, which would be most of what an idle window costs.
void wait_for_input(int ms) {
  if (ms <= 0) return;
  if (host.x11_fd >= 0) {
    pollfd p = {host.x11_fd, POLLIN, 0};
    ::poll(&p, 1, ms);
    return;
  }
  SDL_WaitEventTimeout(nullptr, ms);
}

// How long a poll that found nothing may sleep: input ends the sleep at once, so the bound only
// keeps a frame that waits for its turn from being late.
int idle_wait_ms() {
  int due = frame_due_in();
  int wait = static_cast<int>(host.frame_ms);
  return due > 0 && due < wait ? due : wait;
}

// --- The host's operations --------------------------------------------------------------------

// The frame goes out first, so that the pump after it is the last word with the server before the
// sleep, and what the program drew after its last input is on the screen before the host waits.
void window_poll() {
  ending_check();
  if (!host.window) return;
  present_if_due();
  if (pump() > 0 || kbd_buffer_count() > 0 || host.button_unseen) return;
  wait_for_input(idle_wait_ms());
}

void window_delay_ms(int ms) {
  if (!host.window) {
    SDL_Delay(static_cast<Uint32>(ms > 0 ? ms : 0));
    return;
  }
  Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms > 0 ? ms : 0);
  for (;;) {
    present_if_due();
    int events = pump();
    Uint64 now = SDL_GetTicks64();
    if (now >= end) return;
    if (events > 0) continue;
    Uint64 left = end - now;
    int wait = idle_wait_ms();
    wait_for_input(left < static_cast<Uint64>(wait) ? static_cast<int>(left) : wait);
  }
}

void window_display_changed() {
  if (!host.window) {
    if (!video_graphics_shown()) return;
    window_open();
  }
  // Shown at the program's next poll or wait: what it draws right after a change (the banner)
  // goes out with it, a refresh sooner.
  host.must_present = true;
}

void window_shell_begin() {
  host.in_shell = true;
  if (!host.window) return;
  update_grab();
  present();
}

void window_shell_end() {
  host.in_shell = false;
  if (!host.window) return;
  // What was typed into the window while the command interpreter had the terminal was not meant
  // for the editor.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  host.button_unseen = false;
  release_buttons();
  update_grab();
  host.must_present = true;
}

const HostOps window_ops = {
    window_poll, window_delay_ms, window_tone, window_display_changed,
    window_shell_begin, window_shell_end, window_exit,
};

}  // namespace

void window_host_install() { host_install(&window_ops); }
