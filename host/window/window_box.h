#pragma once
// Message boxes that never hold off the program's end. SDL shows a box in a loop of its own (on
// X11 in a process it forks for the box), which would take no notice of SIGTERM, SIGINT or SIGHUP
// until the user answers. Here the box is shown by a thread of its own while the program's thread
// waits for it and for those signals: a signal closes the box (its process is ended) and the
// caller then ends the program as it would anywhere else. A box is never left on the screen by a
// program that is gone: whatever SDL starts for it is killed when the thread that shows it ends,
// the program killed outright (SIGKILL) included.
#include <SDL.h>

enum WindowBoxResult {
  WINDOW_BOX_ANSWERED,  // *button holds the id of the button chosen
  WINDOW_BOX_FAILED,    // no box could be shown (SDL's error says why)
  WINDOW_BOX_ENDING,    // a signal came: the box is closed, the program is to end for it
};

WindowBoxResult window_box_show(const SDL_MessageBoxData& box, int* button);
