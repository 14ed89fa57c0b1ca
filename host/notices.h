#pragma once
// Start-up messages in view on the desktop. What the program writes on standard output before its
// window opens ("Unknown keyword : FOO", "Memory allocation error", "Cannot open a window: ...",
// the ON_CHAR/OFF_CHAR notice) still goes there, and is also shown in a message box when nobody
// would see it otherwise: the program was not started from a terminal (none of standard input,
// output and error is one), a display is there (DISPLAY or WAYLAND_DISPLAY), and it is no headless
// run. A run from a terminal, a headless run and the tests (whose output goes to files and pipes
// they read, with a terminal or without a display) never wait on such a box.

struct SDL_Window;

// Whether the rule above holds for this run (hosts: headless or not).
bool notices_wanted(bool headless);
// Starts keeping a copy of standard output for the box; the box shows over the window once it is
// open (the window drawn first), or at the program's end, whichever comes first.
void notices_begin();
// Adds a line the program wrote elsewhere (standard error) to what is kept: the window host's own,
// and the program's start-up notices (host_notice).
void notices_add(const char* line);
// Shows what was kept, if anything, and keeps nothing more. SIGTERM, SIGINT or SIGHUP while the
// box is up closes it and ends the program for the signal (window_box.h).
void notices_show();
// The same in a box over parent, the program's window.
void notices_show_over(SDL_Window* parent);
