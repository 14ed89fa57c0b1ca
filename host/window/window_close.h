#pragma once
// The question a close asks when the pattern has unsaved changes: a message box over the window
// saying so, naming the pattern when it has a name, with "Save", "Quit without saving" and
// "Cancel"; Enter and Esc are Cancel. SIGTERM, SIGINT or SIGHUP while it is up closes it and ends
// the program as anywhere else: the unsaved pattern goes to a recovery file first.
#include "machine/host.h"

struct SDL_Window;

enum WindowCloseAnswer { WINDOW_CLOSE_CANCEL, WINDOW_CLOSE_SAVE, WINDOW_CLOSE_QUIT };

WindowCloseAnswer window_close_question(SDL_Window* window, const HostDocument& doc);
