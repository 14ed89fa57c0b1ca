#include <cstring>

#include "display/gr.h"
#include "input/events.h"
#include "machine/beep.h"
#include "base/chars.h"
#include "ui/ui.h"

const char* const ui_confirm_labels[2] = {"No", "Yes"};
const char ui_confirm_hotkeys[2] = {'N', 'Y'};

static const char ui_hit_any_key[] = "Hit any key.";

// Line 1 holds the message and the notice; line 0 keeps the title of the menu that called.
static void ui_draw_message(const char* text) {
  UiWholeScreen whole;
  gr_set_color(15);
  gr_fill_box(0, 10, UI_LINE_X2, 19, 0, GR_PSET);
  gr_puts(0, 10, text, GR_PSET);
  // The notice starts 20 dots after the end of the message; past the screen's edge it would show
  // nothing anyway.
  long notice_x = 8L * static_cast<long>(std::strlen(text)) + 20;
  if (notice_x <= gr_state.max_x) gr_puts(static_cast<int16_t>(notice_x), 10, ui_hit_any_key, GR_PSET);
}

int16_t ui_message_box(const char* text) {
  ui_draw_message(text);
  snd_beep();
  for (;;) {
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    if (flags & EV_CHAR) return static_cast<int16_t>(flags);
  }
}

int16_t ui_confirm(const char* question) {
  ui_menu_bar(0, question, 2, ui_confirm_labels);
  for (;;) {
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    if (!(flags & EV_CHAR)) continue;
    uint8_t c = e.ch;
    if (c == CH_ENTER) {
      int16_t r = ui_popup_menu(2, ui_confirm_labels, 2, 0, 20, ui_confirm_hotkeys);
      if (r < 0) return r;
      c = static_cast<uint8_t>(ui_confirm_hotkeys[r]);
    }
    switch (ch_upper(c)) {
      case CH_ESC:
        return (flags & EV_SHIFT) ? UI_CANCEL_SHIFT : UI_CANCEL;
      case 'N':
        return 1;
      case 'Y':
        return 0;
      default:
        break;
    }
  }
}
