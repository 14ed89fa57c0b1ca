#pragma once
// The window's connection to its display server, as far as the host's pacing and ending need it:
// the descriptor to sleep on (X11), the server going away (the program ends after the recovery
// with "Display connection lost" and status 1), and the window destroyed under the program
// (seen in its events or in the errors of requests that meet it; nothing is reported of it).
struct SDL_Window;
union SDL_Event;

void window_connection_watch(SDL_Window* window);  // once the window is made
int window_connection_fd();                         // -1 when the window is not on X11
// A window-system event that says the window was destroyed.
bool window_connection_event(const SDL_Event& e);
bool window_connection_window_gone();
// The server or the window is gone: SDL must not clean up after them.
bool window_connection_broken();
