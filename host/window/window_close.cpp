#include "host/window/window_close.h"

#include <SDL.h>

#include <cstdio>

#include "host/window/window_title.h"

bool window_close_confirmed(SDL_Window* window, const HostDocument& doc) {
  char name[256];
  window_shown_name(name, sizeof name, doc.file_name);
  char text[320];
  if (*name) {
    std::snprintf(text, sizeof text, "The pattern %s has unsaved changes.", name);
  } else {
    std::snprintf(text, sizeof text, "The pattern has unsaved changes.");
  }
  char title[128];
  std::snprintf(title, sizeof title, "%s: unsaved changes", host_program_name());
  const SDL_MessageBoxButtonData buttons[] = {
      {0, 1, "Quit without saving"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
       "Cancel"},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, window, title, text, 2, buttons,
                                  nullptr};
  int chosen = 0;
  return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}
