#pragma once
// The question a close asks when the pattern has unsaved changes: a message box over the window
// saying so, naming the pattern when it has a name, with "Quit without saving" and "Cancel";
// Enter and Esc are Cancel.
#include "machine/host.h"

struct SDL_Window;

// True when the user chose to quit without saving.
bool window_close_confirmed(SDL_Window* window, const HostDocument& doc);
