#pragma once
// The window's connection to its display server, as far as the host's pacing and ending need it:
// the descriptor to sleep on (X11), the server going away (the program ends after the recovery
// with "Display connection lost" and status 1), and the window destroyed under the program
// (seen in its events or in the errors of requests that meet it; nothing is reported of it).
struct SDL_Window;
union SDL_Event;

void window_connection_watch(SDL_Window* window);  // once the window is made
// The descriptor to sleep on, -1 where the host cannot sleep on the connection alone (not on X11,
// or built without Xlib): SDL's own wait serves there.
int window_connection_fd();
// Events Xlib has already read from the connection (while it waited for a reply) and holds in its
// queue: a sleep on the descriptor would not see them.
bool window_connection_queued();
// A window-system event that says the window was destroyed.
bool window_connection_event(const SDL_Event& e);
bool window_connection_window_gone();
// The server or the window is gone: SDL must not clean up after them.
bool window_connection_broken();
