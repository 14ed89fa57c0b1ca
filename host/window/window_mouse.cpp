#include "host/window/window_mouse.h"

#include <SDL.h>

#include <cstdlib>

#include "machine/mouse_driver.h"

namespace {

// The longest wait for the program to read a button change or a piece of travel. A program that
// does not read the mouse meanwhile (the banner's pause) gets the rest of the travel at once.
constexpr Uint64 HOLD_MS = 100;

struct {
  SDL_Window* window = nullptr;
  bool enabled = false;
  bool captured = false;
  bool left = false, right = false;
  // The last pointer position inside the window, when there is one to count travel from.
  bool has_position = false;
  int x = 0, y = 0;
  // Travel not yet handed to the driver, and whether the last piece waits to be read.
  int pending_x = 0, pending_y = 0;
  bool piece_unread = false;
  uint64_t piece_reads = 0;
  Uint64 piece_since = 0;
  // A button change waits to be seen: the program reads the buttons' state, not their events, so
  // a click whose press and release came in one pump would be lost.
  bool button_unseen = false;
  uint64_t button_reads = 0;
  Uint64 button_since = 0;
} mouse;

void add_travel(int dx, int dy) {
  if (!mouse_driver_installed()) return;
  mouse.pending_x += dx;
  mouse.pending_y += dy;
}

void set_button(Uint8 button, bool down) {
  if (button == SDL_BUTTON_LEFT) mouse.left = down;
  else if (button == SDL_BUTTON_RIGHT) mouse.right = down;
  else return;
  mouse_host_buttons(mouse.left, mouse.right);
  if (!mouse_driver_installed()) return;
  mouse.button_unseen = true;
  mouse.button_reads = mouse_status_reads();
  mouse.button_since = SDL_GetTicks64();
}

int piece(int pending) {
  if (pending > MOUSE_PIECE) return MOUSE_PIECE;
  if (pending < -MOUSE_PIECE) return -MOUSE_PIECE;
  return pending;
}

bool button_unseen() {
  if (!mouse.button_unseen) return false;
  if (mouse_status_reads() != mouse.button_reads ||
      SDL_GetTicks64() - mouse.button_since > HOLD_MS) {
    mouse.button_unseen = false;
  }
  return mouse.button_unseen;
}

// Whether the pointer leaving the window is what comes next in the host's queue, no other motion
// before it: SDL queues it right behind the motion to where the pointer left.
bool leaving_next() {
  SDL_Event next;
  return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0 &&
         next.window.event == SDL_WINDOWEVENT_LEAVE && !SDL_HasEvent(SDL_MOUSEMOTION);
}

}  // namespace

void window_mouse_open(SDL_Window* window) {
  mouse.window = window;
  SDL_ShowCursor(SDL_DISABLE);  // over the window only: the desktop pointer shows outside it
}

bool window_mouse_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (mouse.captured) {
        add_travel(e.motion.xrel, e.motion.yrel);
        return true;
      }
      // The pointer leaving: SDL first reports it where it left, held to the window's edge, and
      // that is no travel (the cursor would follow the pointer out towards the edge).
      if (leaving_next()) return true;
      // The position counts even while the mouse is not the machine's: travel starts from it.
      if (mouse.has_position && mouse.enabled) {
        add_travel(e.motion.x - mouse.x, e.motion.y - mouse.y);
      }
      mouse.has_position = true;
      mouse.x = e.motion.x;
      mouse.y = e.motion.y;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (mouse.enabled) set_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL: {
      // Notches towards the user count up, however the desktop has the wheel turned.
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y;
      if (mouse.enabled && notches != 0) mouse_host_wheel(notches);
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
          mouse.has_position = false;
          return true;
        // The window moved under the pointer (moved, maximised, taken to full screen), which
        // may have stood still or been taken along: the next position starts the travel.
        case SDL_WINDOWEVENT_MOVED:
          mouse.has_position = false;
          return false;
        default: return false;
      }
    default:
      return false;
  }
}

void window_mouse_feed() {
  bool whole = false;
  if (mouse.piece_unread) {
    bool read = mouse_status_reads() != mouse.piece_reads;
    if (!read && SDL_GetTicks64() - mouse.piece_since <= HOLD_MS) return;
    mouse.piece_unread = false;
    whole = !read;
  }
  if (mouse.pending_x == 0 && mouse.pending_y == 0) return;
  int dx = whole ? mouse.pending_x : piece(mouse.pending_x);
  int dy = whole ? mouse.pending_y : piece(mouse.pending_y);
  mouse.pending_x -= dx;
  mouse.pending_y -= dy;
  mouse_host_motion(dx, dy);
  mouse.piece_unread = true;
  mouse.piece_reads = mouse_status_reads();
  mouse.piece_since = SDL_GetTicks64();
}

bool window_mouse_busy() {
  if (button_unseen()) return true;
  window_mouse_feed();
  return mouse.piece_unread;
}

bool window_mouse_captured() { return mouse.captured; }

void window_mouse_set_capture(bool captured) {
  if (captured && !mouse.enabled) return;
  if (captured == mouse.captured) return;
  mouse.captured = captured;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  mouse.has_position = false;  // the pointer may stand anywhere now
}

void window_mouse_let_go() {
  window_mouse_set_capture(false);
  mouse.pending_x = mouse.pending_y = 0;
  mouse.piece_unread = false;
  mouse.button_unseen = false;
  if (!mouse.left && !mouse.right) return;
  mouse.left = mouse.right = false;
  mouse_host_buttons(false, false);
}

void window_mouse_enable(bool enabled) {
  if (enabled == mouse.enabled) return;
  mouse.enabled = enabled;
  if (!enabled) window_mouse_let_go();
}
