#include <cstdio>

#include "app/app.h"
#include "app/speed_dialog.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "base/chars.h"
#include "machine/machine.h"
#include "ui/ui.h"

static constexpr UiCommand app_option_commands[] = {
    {"Xsize", 'X', ui_redraw_after<app_size_dialog>, 0},
    {"Ysize", 'Y', ui_redraw_after<app_size_dialog>, 1},
    {"Mouse speed", 'M', ui_redraw_after<ms_speed_dialog>, 0},
};
static constexpr UiMenuText app_option_text = ui_menu_text(app_option_commands);
const char* const (&app_option_labels)[3] = app_option_text.labels;
const char (&app_option_hotkeys)[3] = app_option_text.hotkeys;

// Steps are not acted on: the cell cursor stays put while the Option menu waits.
static constexpr UiMenu app_option_table =
    ui_menu_of({.title = "Option"}, app_option_commands, app_option_text);

int16_t app_option_menu() {
  ui_menu_run(app_option_table);
  return 1;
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
  int16_t* value = i == 0 ? &pat_state.size.xsize : &pat_state.size.ysize;
  int16_t largest = i == 0 ? pat_max_size.xsize : pat_max_size.ysize;
  ui_menu_bar(0, machine.size_prompts[i], 0, nullptr);
  int16_t n;
  for (;;) {
    // The field always opens on the current value; a refused number is simply offered again.
    char number[16];
    std::snprintf(number, sizeof number, "%d", *value);
    if (ui_text_field(0, 10, 3, number) == UI_CANCEL) return 0;
    n = app_parse_number(number);
    if (n >= 1 && n <= largest) break;
  }
  hist_begin();
  *value = n;
  hist_end();  // a step when the size changed
  pat_state.cursor_x = 0;
  pat_state.cursor_y = 0;
  ed_limits_reset();
  grid_redraw_all();
  return 1;
}
