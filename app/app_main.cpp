#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/config.h"
#include "display/gr.h"
#include "editor/block.h"
#include "editor/dot_mode.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "input/events.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "platform/chars.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "ui/ui.h"

const char app_title_text[] =
    "\x7F\x7F\x7F\x7F\x7F"
    "  Yarvo  Version 1.0  "
    "\x7F\x7F\x7F\x7F\x7F";
const char app_banner_text[] = "Yarvo Version 1.0  (C) 2026 The Yarvo authors";
const char* const app_main_labels[4] = {"File", "Dot", "Edit", "Option"};
const char app_main_hotkeys[4] = {'F', 'D', 'E', 'O'};

constexpr int APP_EXIT_FAILURE = 255;
constexpr int APP_BANNER_MS = 1000;

// The main menu: hot keys work without the pop-up, in either case; every command draws its own
// bar and the main bar is drawn again when it returns. Only Quit in the File menu ends the loop.
static void app_main_menu() {
  bool redraw = true;
  int16_t quit = 0;
  while (quit == 0) {
    if (redraw) {
      ui_menu_bar(1, app_title_text, 4, app_main_labels);
      redraw = false;
    }
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    if (flags & EV_MOVE) {
      ed_cursor_step(e.dx, e.dy);
      continue;
    }
    uint8_t c = e.ch;
    if (c == CH_ENTER) {
      int16_t r = ui_popup_menu(4, app_main_labels, 4, 0, 20, app_main_hotkeys);
      c = r < 0 ? 0 : static_cast<uint8_t>(app_main_hotkeys[r]);
    }
    c = ch_upper(c);
    redraw = true;
    switch (c) {
      case CH_ESC:
        break;
      case 'D':
        ed_dot_mode();
        break;
      case 'E':
        ed_edit_menu();
        break;
      case 'F':
        quit = file_menu();
        break;
      case 'O':
        app_option_menu();
        break;
      default:
        redraw = false;
        break;
    }
  }
}

// What the host shows of the pattern: its file name and whether it has unsaved changes.
static void app_describe_document(HostDocument* doc) {
  doc->file_name = file_name;
  doc->unsaved = hist_unsaved();
}

int app_main(int argc, char** argv) {
  host_set_document_source(app_describe_document);
  if (cfg_read() == 0) return APP_EXIT_FAILURE;
  if (pat_alloc() == 0) {
    std::fputs("Memory allocation error\n", stdout);
    std::fflush(stdout);
    return APP_EXIT_FAILURE;
  }
  gr_init();
  // No critical-error handler here: a failing file operation fails back to its caller, which
  // reports it.
  gr_set_color(14);
  gr_puts(100, 150, app_banner_text, GR_PSET);
  dos_delay_ms(APP_BANNER_MS);
  ms_init();  // without a mouse driver the keyboard alone drives the program
  ed_cursor_home();
  if (argc == 2) {
    std::strncpy(file_name, argv[1], FILE_NAME_MAX);
    file_name[FILE_NAME_MAX] = '\0';
    file_load();  // reports a file it cannot load itself
  }
  ms_pointer_hide();
  grid_redraw_all();
  ms_pointer_show();
  app_main_menu();
  gr_exit();
  return 0;
}
