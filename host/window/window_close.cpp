/*
 * Asks about unsaved changes through window_box_show and reduces every outcome that returns to
 * Save, Quit or Cancel, which close_requested acts on.
 */
#include "host/window/window_close.h"

#include <SDL.h>

#include <cstdio>

#include "host/ending.h"
#include "host/window/window_box.h"
#include "host/window/window_title.h"

WindowCloseAnswer window_close_question(SDL_Window* window, const HostDocument& doc) {
  char name[256];
  window_shown_name(name, sizeof name, doc.file_name);
  // Holds the longest name: 255 characters plus 33 of fixed text and the terminator make 289
  // bytes.
  char text[320];
  if (*name) {
    std::snprintf(text, sizeof text, "The pattern %s has unsaved changes.", name);
  } else {
    std::snprintf(text, sizeof text, "The pattern has unsaved changes.");
  }
  char title[128];
  std::snprintf(title, sizeof title, "%s: unsaved changes", host_program_name());
  const SDL_MessageBoxButtonData buttons[] = {
      {0, WINDOW_CLOSE_SAVE, "Save"},
      {0, WINDOW_CLOSE_QUIT, "Quit without saving"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       WINDOW_CLOSE_CANCEL, "Cancel"},
  };
  // The 3 must match the number of entries in buttons.
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, window, title, text, 3, buttons,
                                  nullptr};
  int chosen = WINDOW_CLOSE_CANCEL;
  switch (window_box_show(box, &chosen)) {
    case WINDOW_BOX_ANSWERED: break;
    // Without a box nobody has agreed to lose the changes, so the program keeps running.
    case WINDOW_BOX_FAILED: return WINDOW_CLOSE_CANCEL;
    case WINDOW_BOX_ENDING: ending_check();  // ends the program, after the recovery
  }
  switch (chosen) {
    case WINDOW_CLOSE_SAVE: return WINDOW_CLOSE_SAVE;
    case WINDOW_CLOSE_QUIT: return WINDOW_CLOSE_QUIT;
    // Also takes the -1 that BoxRun starts with, should no button be chosen.
    default: return WINDOW_CLOSE_CANCEL;
  }
}
