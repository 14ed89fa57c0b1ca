#pragma once
// The window host: the machine's screen in an SDL2 window, its keyboard, mouse and beeper.
// - The window opens when the graphics screen is first switched on, not at program start, so a
//   program that ends during start-up (a bad configuration file) never shows one.
// - It shows the graphics planes while the graphics screen is on and black otherwise, at an
//   integer scale with black borders; a frame goes out only when video memory changed, at most
//   once per display refresh, and always before the host waits for input. A frame carries only
//   the rows whose video memory changed since the last one.
// - Two ways of drawing (window_frame.h): on X11 the rows go to the window as images of a few
//   rows at a time; elsewhere they are scaled into SDL's window surface. No renderer or texture.
// - Host events are turned into the machine's terms at the edge and nowhere else: key words into
//   the keyboard BIOS (window_keys.h), travel and buttons into the mouse driver (window_mouse.h).
// - Closing the window ends the program at once, unless the pattern has unsaved changes: then
//   it asks first (window_close.h). A window destroyed under the program, a lost display or a
//   signal end it after the recovery writer (host_recover).
// Only the window host's own files include SDL; nothing outside host/window/ includes this header.

// Makes the window host the one that runs; the window itself opens with the graphics screen.
void window_host_install();
