#include "app/speed_dialog.h"

#include <cstdio>

#include "display/gr.h"
#include "input/events.h"
#include "input/mouse.h"
#include "base/chars.h"
#include "ui/ui.h"

static const char* const ms_speed_labels[2] = {"\x03:fast", "\x04:slow"};

int16_t ms_speed_dialog() {
  ui_menu_bar(0, "Mouse speed", 2, ms_speed_labels);
  int16_t v = ms_state.speed;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      // The value stands on the top line, right of the title.
      UiWholeScreen whole;
      gr_set_color(15);
      gr_fill_box(105, 0, UI_LINE_X2, 9, 0, GR_PSET);
      char text[8];
      std::snprintf(text, sizeof text, "%d", v);
      gr_puts(105, 0, text, GR_PSET);
      redraw = false;
    }
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    if (flags & EV_MOVE) {
      // Up is faster: fewer dots of travel per cell.
      v = ms_speed_clamp(static_cast<int16_t>(v + e.dy));
      redraw = true;
      continue;
    }
    if (!(flags & EV_CHAR)) continue;
    if (e.ch == CH_ENTER) {
      ms_state.speed = v;
      return 1;
    }
    if (e.ch == CH_ESC) return 1;
  }
}
