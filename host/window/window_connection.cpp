#include "host/window/window_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "host/ending.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(YARVO_X11)
#define WINDOW_X11 1
#endif

namespace {

struct {
#if WINDOW_X11
  Display* display = nullptr;
#endif
  int fd = -1;
  unsigned long window = 0;  // the X11 window
  bool server_gone = false;  // nothing may be asked of the server any more
  bool window_gone = false;
} connection;

#if WINDOW_X11
XErrorHandler sdl_x11_errors = nullptr;

// The X server went away (it ended, or the connection broke). Xlib would end the program when
// this returns; nothing may be asked of the server on the way out.
int x11_connection_lost(Display*) {
  connection.server_gone = true;
  ending_finish(1, "Display connection lost");
}

// Requests that meet the window after it was destroyed under the program fail (BadWindow, or
// BadDrawable for the rows drawn into it); the program is ending then, quietly. Every other error
// is SDL's to report.
int x11_error(Display* display, XErrorEvent* e) {
  const bool on_window = (e->error_code == BadWindow || e->error_code == BadDrawable) &&
                         e->resourceid == connection.window;
  if (connection.window_gone || on_window) {
    connection.window_gone = true;
    return 0;
  }
  return sdl_x11_errors ? sdl_x11_errors(display, e) : 0;
}
#endif

}  // namespace

void window_connection_watch(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (wm.subsystem != SDL_SYSWM_X11) return;
#if WINDOW_X11
  connection.display = wm.info.x11.display;
  connection.fd = ConnectionNumber(wm.info.x11.display);
  connection.window = wm.info.x11.window;
  XSetIOErrorHandler(x11_connection_lost);
  sdl_x11_errors = XSetErrorHandler(x11_error);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
#endif
}

int window_connection_fd() { return connection.fd; }

bool window_connection_queued() {
#if WINDOW_X11
  return connection.display && XEventsQueued(connection.display, QueuedAlready) > 0;
#else
  return false;
#endif
}

bool window_connection_event(const SDL_Event& e) {
#if WINDOW_X11
  if (e.type == SDL_SYSWMEVENT && e.syswm.msg->subsystem == SDL_SYSWM_X11 &&
      e.syswm.msg->msg.x11.event.type == DestroyNotify &&
      e.syswm.msg->msg.x11.event.xdestroywindow.window == connection.window) {
    connection.window_gone = true;
  }
#else
  (void)e;
#endif
  return connection.window_gone;
}

bool window_connection_window_gone() { return connection.window_gone; }

bool window_connection_broken() { return connection.server_gone || connection.window_gone; }
