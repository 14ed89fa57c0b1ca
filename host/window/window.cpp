// The window host's lifecycle, events and pacing; the drawing is in the presentation paths
// (window_frame.h), the sound in window_audio.h, the key translation in window_keys.h.
#include "host/window/window.h"

#include <SDL.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/ending.h"
#include "machine/host.h"
#include "host/notices.h"
#include "host/window/window_audio.h"
#include "host/window/window_close.h"
#include "host/window/window_connection.h"
#include "host/window/window_frame.h"
#include "host/window/window_icon.h"
#include "host/window/window_keyboard.h"
#include "host/window/window_mouse.h"
#include "host/window/window_scale.h"
#include "host/window/window_title.h"
#include "machine/keyboard.h"
#include "machine/video.h"

namespace {

constexpr size_t TITLE_BYTES = 256;

struct WindowHost {
  SDL_Window* window = nullptr;
  const WindowPresenter* presenter = nullptr;
  WindowFrame frame;
  Uint32 frame_ms = 16;  // one display refresh
  char video_drivers[256] = {};

  // What is on the window now.
  uint64_t shown_generation = 0;
  bool shown_graphics = false;
  bool must_present = true;  // exposed, resized, or never drawn
  Uint64 last_present = 0;

  char title[TITLE_BYTES] = {};  // as the window shows it
  int wanted_scale = 0;          // from YARVO_SCALE, 0 for none

  // Input.
  bool focus = false;
  bool in_shell = false;
  bool closing = false;  // the close question or its Save is under way
};

WindowHost host;

// --- The end ----------------------------------------------------------------------------------

void window_shutdown() {
  window_audio_close();
  // SDL would wait for a server that is gone for ever, and would put its own error handler back
  // before it meets the window that is gone.
  if (window_connection_broken()) return;
  host.window = nullptr;
  SDL_Quit();
}

[[noreturn]] void window_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  window_shutdown();
  std::exit(status);
}

// --- Opening ----------------------------------------------------------------------------------

int fitting_scale() {
  SDL_Rect desk = {0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &desk) != 0) desk.w = desk.h = 0;
  return window_scale_fitting(host.frame.width, host.frame.height, desk.w, desk.h,
                              host.wanted_scale);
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

void window_open() {
  // Drawing goes straight to the window (no GL start-up, no renderer). The user may still choose
  // otherwise through SDL's own environment variables, which take precedence.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, shown_drivers());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A close is a question when work is unsaved: it comes as the window's close alone.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Travel in desktop dots, one mickey each, whatever the window's scale.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) no_window();
  std::atexit(window_shutdown);

  if (!frame_init(&host.frame, video_width(), video_height())) {
    SDL_OutOfMemory();
    no_window();
  }
  int scale = fitting_scale();
  int w = host.frame.width, h = host.frame.height;
  host.window = SDL_CreateWindow(host_program_name(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, w * scale, h * scale,
                                 SDL_WINDOW_RESIZABLE);
  if (!host.window) no_window();
  SDL_SetWindowMinimumSize(host.window, w, h);
  window_mouse_open(host.window);
  window_set_icon(host.window);

  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(host.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    host.frame_ms = static_cast<Uint32>(1000 / mode.refresh_rate);
  }
  window_connection_watch(host.window);
  // The first path that can show the window; a window that can show nothing is no window.
  // YARVO_SURFACE=1 takes SDL's window surface even where the rows could go straight to X11.
  const char* surface = std::getenv("YARVO_SURFACE");
  bool surface_only = surface && std::strcmp(surface, "1") == 0;
  if (!surface_only && window_x11_presenter && window_x11_presenter->open(host.window)) {
    host.presenter = window_x11_presenter;
  } else if (window_surface_presenter.open(host.window)) {
    host.presenter = &window_surface_presenter;
  } else {
    no_window();
  }
  SDL_StartTextInput();
  host.must_present = true;
  host.frame.repaint = true;
}

// --- Frames -----------------------------------------------------------------------------------

// The graphics planes while the graphics screen is on; black while the text screen is, or while
// the command interpreter runs.
bool graphics_shown() { return video_graphics_shown() && !host.in_shell; }

void present() {
  bool graphics = graphics_shown();
  if (graphics != host.shown_graphics) host.frame.repaint = true;
  host.frame.graphics = graphics;
  host.presenter->present(host.window, &host.frame);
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

// --- The title ------------------------------------------------------------------------------

// Checked at every poll: the program's name, the pattern's name and whether it is saved, and the
// capture, each as it is now; while the shell runs, that it does.
void update_title() {
  char title[TITLE_BYTES];
  if (host.in_shell) {
    window_shell_title(title, sizeof title, host_program_name());
  } else {
    window_title(title, sizeof title, host_program_name(), host_document(),
                 window_mouse_captured());
  }
  if (std::strcmp(title, host.title) == 0) return;
  std::memcpy(host.title, title, sizeof title);
  SDL_SetWindowTitle(host.window, title);
}

// --- Events -----------------------------------------------------------------------------------

// The mouse is the machine's while the window has the focus and the editor the screen.
void update_mouse() { window_mouse_enable(host.focus && !host.in_shell); }

// The window manager's close (or the desktop's quit): at once without unsaved changes, else as the
// user answers the close question: Save ends the program once the pattern is saved (a Save that
// fails or is left with Esc keeps it running); Cancel leaves everything as it was. A close asked
// again while the question or its Save is under way is that same close.
void close_requested() {
  if (host.closing) return;
  HostDocument doc = host_document();
  if (!doc.unsaved) window_exit(0);
  window_mouse_let_go();
  host.closing = true;
  const WindowCloseAnswer answer = window_close_question(host.window, doc);
  if (answer == WINDOW_CLOSE_QUIT) window_exit(0);
  update_mouse();
  host.must_present = host.frame.repaint = true;
  if (answer == WINDOW_CLOSE_SAVE && host_close_save()) window_exit(0);
  host.closing = false;
}

// The window was destroyed under the program (not closed through the window manager): nothing
// more can be shown, so the program ends as it would on a signal, after the recovery.
[[noreturn]] void window_destroyed() { ending_finish(1, nullptr); }

// A window smaller than the screen at scale 1 would cut it: a window manager keeps to the
// minimum size the window asks for, and without one the window takes it back.
void keep_minimum_size(int w, int h) {
  int min_w = host.frame.width, min_h = host.frame.height;
  if (w >= min_w && h >= min_h) return;
  SDL_SetWindowSize(host.window, w < min_w ? min_w : w, h < min_h ? min_h : h);
}

// F11 and Alt+Enter: the whole screen in the desktop's own mode, where the picture takes the
// largest whole scale that fits, centred, as in any window; again, the window as it was (SDL
// keeps its size and place). Nothing of it is remembered for the next start.
void toggle_full_screen() {
  const bool full = (SDL_GetWindowFlags(host.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(host.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  host.must_present = host.frame.repaint = true;
}

void handle_window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: close_requested(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      host.focus = true;
      update_mouse();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      host.focus = false;
      update_mouse();
      update_title();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      keep_minimum_size(e.data1, e.data2);
      host.must_present = host.frame.repaint = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: host.must_present = host.frame.repaint = true; break;
    default: break;
  }
}

void handle(const SDL_Event& e) {
  if (window_mouse_event(e)) return;
  switch (e.type) {
    case SDL_QUIT: close_requested(); break;
    case SDL_WINDOWEVENT: handle_window_event(e.window); break;
    case SDL_KEYDOWN:
      switch (window_keyboard_key(e.key)) {
        case WINDOW_KEY_CAPTURE:
          window_mouse_set_capture(!window_mouse_captured());
          update_title();
          break;
        case WINDOW_KEY_FULL_SCREEN: toggle_full_screen(); break;
        case WINDOW_KEY_MACHINE: break;
      }
      break;
    case SDL_TEXTINPUT: window_keyboard_text(e.text.text); break;
    case SDL_SYSWMEVENT:
      if (window_connection_event(e)) window_destroyed();
      break;
    default: break;
  }
}

// One pump of the host's queue, then everything it holds (SDL_PollEvent would pump again for
// each event, and once more to find the queue empty). Returns how many events there were. Events
// behind mouse travel or a button change the program has not read yet wait for it.
int pump() {
  int events = 0;
  SDL_PumpEvents();
  if (window_connection_window_gone()) window_destroyed();
  window_mouse_feed();
  SDL_Event e;
  while (!window_mouse_busy() &&
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle(e);
    events++;
  }
  window_keyboard_sync();
  return events;
}

// Sleeps until input may have arrived, at most ms (-1: for as long as none comes); the next pump
// takes it. Called only right after a pump that found nothing, so nothing waits unseen in the
// host's queues, unless Xlib read events while it waited for a reply after the pump. On X11 this
// sleeps on the server connection itself, which the pump has just flushed: SDL's own wait pumps
// twice more around its sleep. An ending signal ends the sleep, also one that came just before
// it, and the program then ends. SDL's own wait may sleep through a signal: there the sleep is
// cut into pieces of at most SDL_WAIT_PIECE_MS to look for one.
constexpr int SDL_WAIT_PIECE_MS = 250;
void wait_for_input(int ms) {
  if (ms == 0) return;
  if (int fd = window_connection_fd(); fd >= 0) {
    if (window_connection_queued()) return;
    pollfd p = {fd, POLLIN, 0};
    ending_poll(&p, 1, ms);
  } else {
    SDL_WaitEventTimeout(nullptr, ms < 0 || ms > SDL_WAIT_PIECE_MS ? SDL_WAIT_PIECE_MS : ms);
  }
  ending_check();
}

// How long a poll that found nothing may sleep: until a frame that waits for its turn may go out,
// and with nothing due (no frame, no input: the sound plays on its own thread) until input comes,
// -1. Input ends the sleep at once either way.
int idle_wait_ms() { return frame_due_in(); }

// --- The host's operations --------------------------------------------------------------------

// The frame goes out first, so that the pump after it is the last word with the server before the
// sleep, and what the program drew after its last input is on the screen before the host waits.
void window_poll() {
  ending_check();
  if (!host.window) return;
  update_title();
  present_if_due();
  if (pump() > 0 || kbd_buffer_count() > 0 || window_mouse_busy()) return;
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
    wait_for_input(wait < 0 || left < static_cast<Uint64>(wait) ? static_cast<int>(left) : wait);
  }
}

void window_display_changed() {
  if (!host.window) {
    if (!video_graphics_shown()) return;
    window_open();
    // What start-up said, in a box over the window (the window drawn once first, its title set).
    SDL_PumpEvents();
    update_title();
    present();
    notices_show_over(host.window);
  }
  // Shown at the program's next poll or wait: what it draws right after a change (the banner)
  // goes out with it, a refresh sooner.
  host.must_present = true;
}

void window_shell_begin() {
  host.in_shell = true;
  if (!host.window) return;
  update_mouse();
  update_title();
  present();
}

void window_shell_end() {
  host.in_shell = false;
  if (!host.window) return;
  // What was typed into the window while the command interpreter had the terminal was not meant
  // for the editor.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  update_mouse();
  host.must_present = true;
}

const HostOps window_ops = {
    window_poll, window_delay_ms, window_audio_tone, window_display_changed,
    window_shell_begin, window_shell_end, window_exit,
};

}  // namespace

void window_host_install() {
  host.wanted_scale = window_scale_from_environment();
  host_install(&window_ops);
  host_set_shows_window(true);
}
