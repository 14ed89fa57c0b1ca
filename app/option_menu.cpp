#include <cstdio>

#include "app/app.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "input/speed_dialog.h"
#include "platform/chars.h"
#include "ui/ui.h"

const char* const app_option_labels[3] = {"Xsize", "Ysize", "Mouse speed"};
const char app_option_hotkeys[3] = {'X', 'Y', 'M'};

int16_t app_option_menu() {
  bool redraw = true;
  for (;;) {
    if (redraw) {
      ui_menu_bar(0, "Option", 3, app_option_labels);
      redraw = false;
    }
    // Steps are not acted on: the cell cursor stays put while the Option menu waits.
    InputEvent e;
    ev_poll(&e);
    uint8_t c = e.ch;
    if (c == CH_ENTER) {
      int16_t r = ui_popup_menu(3, app_option_labels, 3, 0, 20, app_option_hotkeys);
      c = r < 0 ? 0 : static_cast<uint8_t>(app_option_hotkeys[r]);
    }
    switch (ch_upper(c)) {
      case CH_ESC:
        return 1;
      case 'X':
        app_size_dialog(0);
        redraw = true;
        break;
      case 'Y':
        app_size_dialog(1);
        redraw = true;
        break;
      case 'M':
        ms_speed_dialog();
        redraw = true;
        break;
      default:
        break;
    }
  }
}

// A decimal number as the size field gives it: an optional sign, then digits up to the first
// other character; no digits at all is 0.
static int16_t app_parse_number(const char* s) {
  int sign = 1;
  if (*s == '+' || *s == '-') {
    if (*s == '-') sign = -1;
    s++;
  }
  int16_t n = 0;
  for (; *s >= '0' && *s <= '9'; s++) n = static_cast<int16_t>(n * 10 + (*s - '0'));
  return static_cast<int16_t>(sign * n);
}

int16_t app_size_dialog(int16_t which) {
  int i = which == 0 ? 0 : 1;
  int16_t* value = i == 0 ? &pat_size.xsize : &pat_size.ysize;
  int16_t largest = i == 0 ? pat_max_size.xsize : pat_max_size.ysize;
  ui_menu_bar(0, app_size_prompts[i], 0, nullptr);
  int16_t n;
  for (;;) {
    // The field always opens on the current value; a refused number is simply offered again.
    char number[16];
    std::snprintf(number, sizeof number, "%d", *value);
    if (ui_text_field(0, 10, 3, number) == UI_CANCEL) return 0;
    n = app_parse_number(number);
    if (n >= 1 && n <= largest) break;
  }
  *value = n;
  ed_cursor_x = 0;
  ed_cursor_y = 0;
  ed_limits_reset();
  grid_redraw_all();
  return 1;
}
