#include <cstring>

#include "display/gr.h"
#include "input/events.h"
#include "base/chars.h"
#include "ui/ui.h"

// The caret is the font's solid block; every cell is erased before something is drawn into it,
// since text is drawn transparently.
static void ui_draw_caret(int16_t cx, int16_t y) {
  gr_erase_cell(cx, y);
  gr_putc(cx, y, UI_CARET_CODE, GR_PSET);
}

int16_t ui_text_field(int16_t x, int16_t y, int16_t max, char* text) {
  gr_set_color(15);
  size_t start_len = std::strlen(text);
  if (max > UI_FIELD_MAX || max < 0 || start_len > static_cast<size_t>(max)) return 0;
  int16_t len = static_cast<int16_t>(start_len);

  // Esc puts back the whole field as it was, so the caller's buffer is exactly as on entry, also
  // beyond its terminator where typed characters went.
  char original[UI_FIELD_MAX + 1];
  std::memcpy(original, text, static_cast<size_t>(max) + 1);

  UiWholeScreen whole;
  gr_fill_box(x, y, static_cast<int16_t>(x + 8 * max), static_cast<int16_t>(y + 9), 0, GR_PSET);
  gr_puts(x, y, text, GR_PSET);
  int16_t cx = static_cast<int16_t>(x + 8 * len);
  ui_draw_caret(cx, y);

  for (;;) {
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    if (!(flags & EV_CHAR)) continue;
    switch (e.ch) {
      case CH_BACKSPACE:
        if (len == 0) break;
        gr_erase_cell(cx, y);
        cx = static_cast<int16_t>(cx - 8);
        len--;
        ui_draw_caret(cx, y);
        break;
      case CH_ENTER:
        text[len] = '\0';
        gr_erase_cell(cx, y);
        return 0;
      case CH_ESC:
        std::memcpy(text, original, static_cast<size_t>(max) + 1);
        gr_erase_cell(cx, y);
        return (flags & EV_SHIFT) ? UI_CANCEL_SHIFT : UI_CANCEL;
      default:
        if (len >= max) break;
        text[len] = static_cast<char>(e.ch);
        gr_erase_cell(cx, y);
        gr_putc(cx, y, e.ch, GR_PSET);
        len++;
        cx = static_cast<int16_t>(cx + 8);
        ui_draw_caret(cx, y);
        break;
    }
  }
}
