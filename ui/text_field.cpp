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

// One character of the code field in its cell: as the built-in font draws it, or a hollow box.
static void ui_draw_code(int16_t cx, int16_t y, uint32_t code) {
  gr_erase_cell(cx, y);
  if (code >= 0x20 && code < 0x7F)
    gr_putc(cx, y, static_cast<uint8_t>(code), GR_PSET);
  else
    gr_frame(static_cast<int16_t>(cx + 1), static_cast<int16_t>(y + 1), static_cast<int16_t>(cx + 6),
             static_cast<int16_t>(y + 7), 15, GR_PSET);
}

int16_t ui_code_field(int16_t x, int16_t y, int16_t max, std::vector<uint32_t>* codes) {
  gr_set_color(15);
  if (max > UI_FIELD_MAX || max < 0 || codes->size() > static_cast<size_t>(max)) return 0;
  std::vector<uint32_t> text = *codes;
  ev_text_clear();  // characters typed before the field opened are not its

  UiWholeScreen whole;
  gr_fill_box(x, y, static_cast<int16_t>(x + 8 * max), static_cast<int16_t>(y + 9), 0, GR_PSET);
  for (size_t i = 0; i < text.size(); i++) ui_draw_code(static_cast<int16_t>(x + 8 * i), y, text[i]);
  int16_t cx = static_cast<int16_t>(x + 8 * text.size());
  ui_draw_caret(cx, y);

  for (;;) {
    InputEvent e;
    const uint16_t flags = ev_poll(&e);
    uint32_t code = 0;
    if (flags & EV_TEXT) {
      if (e.text < 0xA0) continue;  // a control code
      code = e.text;
    } else if (!(flags & EV_CHAR)) {
      continue;
    } else if (e.ch == CH_BACKSPACE) {
      if (text.empty()) continue;
      gr_erase_cell(cx, y);
      cx = static_cast<int16_t>(cx - 8);
      text.pop_back();
      ui_draw_caret(cx, y);
      continue;
    } else if (e.ch == CH_ENTER) {
      gr_erase_cell(cx, y);
      *codes = text;
      return 0;
    } else if (e.ch == CH_ESC) {
      gr_erase_cell(cx, y);
      return (flags & EV_SHIFT) ? UI_CANCEL_SHIFT : UI_CANCEL;
    } else if (e.ch >= 0x20 && e.ch < 0x7F) {
      code = e.ch;
    } else {
      continue;
    }
    if (text.size() >= static_cast<size_t>(max)) continue;
    text.push_back(code);
    ui_draw_code(cx, y, code);
    cx = static_cast<int16_t>(cx + 8);
    ui_draw_caret(cx, y);
  }
}
