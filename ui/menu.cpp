/*
 * Draws the two-line bar and the prompt line at the top of the screen, lets the user choose from a
 * scrolling pop-up, and runs a menu from its table of commands. ui_menu_run polls for events,
 * offers them to the menu's hooks and hands what they pass on to ui_menu_take_key, which may open
 * the pop-up and turns the chosen index back into a hot key. The pop-up keeps its state in a
 * Popup, whose highlight is drawn by inversion and so must be taken off before the list moves.
 */
#include <cstring>

#include "display/gr.h"
#include "input/events.h"
#include "base/chars.h"
#include "ui/ui.h"


void ui_menu_bar(int16_t emphasis, const char* title, int16_t count, const char* const* labels) {
  UiWholeScreen whole;
  gr_fill_box(0, 0, UI_LINE_X2, 19, 0, GR_PSET);
  if (title) {
    gr_set_color(emphasis != 0 ? 14 : 15);
    gr_puts(0, 0, title, GR_PSET);
  }
  // Labels stand side by side, two empty character cells apart.
  int16_t p = 0;
  for (int16_t i = 0; i < count; i++) {
    gr_set_color(15);
    gr_puts(p, 10, labels[i], GR_PSET);
    // With "No" and "Yes" the second label starts at 8 * 2 + 16 = 32.
    p = static_cast<int16_t>(p + 8 * static_cast<int16_t>(std::strlen(labels[i])) + 16);
  }
}

void ui_prompt_line(const char* text) {
  UiWholeScreen whole;
  gr_fill_box(0, 10, UI_LINE_X2, 19, 0, GR_PSET);
  if (!text) return;
  gr_set_color(15);
  gr_puts(0, 10, text, GR_PSET);
}

namespace {

// One open pop-up: its box, its list and where the list stands.
struct Popup {
  // Both corners belong to the box; x is a multiple of 8.
  int16_t x, y, x2, y2;
  int16_t n;     // rows shown
  int16_t top;   // the item on shown row 0
  int16_t cur;   // the highlighted item
  int16_t count;
  const char* const* labels;
};

void popup_draw_label(const Popup& p, int16_t item, int16_t row) {
  gr_set_color(15);
  gr_puts(static_cast<int16_t>(p.x + 12), static_cast<int16_t>(p.y + 5 + 10 * row), p.labels[item],
          GR_PSET);
}

// Drawn once it shows, drawn again it is gone: the bar inverts whole byte columns.
void popup_toggle_highlight(const Popup& p) {
  // cur and top must be the same when the bar is taken off as when it was drawn, or another row is
  // inverted instead.
  int16_t row = static_cast<int16_t>(p.cur - p.top);
  // The bar is 11 dots high on a pitch of 10. On the last row it ends at y2 - 4, one dot below
  // what popup_clear_list erases, so clearing the list does not remove it.
  gr_fill_box(static_cast<int16_t>(p.x + 9), static_cast<int16_t>(p.y + 5 + 10 * row),
              static_cast<int16_t>(p.x2 - 8), static_cast<int16_t>(p.y + 15 + 10 * row), 15, GR_XOR);
}

void popup_clear_list(const Popup& p) {
  gr_fill_box(static_cast<int16_t>(p.x + 12), static_cast<int16_t>(p.y + 5),
              static_cast<int16_t>(p.x2 - 8), static_cast<int16_t>(p.y2 - 5), 0, GR_PSET);
}

// Brings cur into view: the rows still shown are moved, only the rows that come into view drawn.
void popup_scroll_to_cur(Popup& p) {
  int16_t lx1 = static_cast<int16_t>(p.x + 12);
  int16_t lx2 = static_cast<int16_t>(p.x2 - 8);
  if (p.cur < p.top) {
    // With 5 rows, top 4 and cur 2, d is 2: the upper three rows move down by 20 dots, and items 2
    // and 3 are drawn in rows 0 and 1.
    int16_t d = static_cast<int16_t>(p.top - p.cur);
    if (d < p.n) {
      gr_scroll_rect(lx1, static_cast<int16_t>(p.y + 5), lx2, static_cast<int16_t>(p.y2 - 5 - 10 * d),
                     static_cast<int16_t>(p.y + 5 + 10 * d));
    } else {
      // A jump of n rows or more keeps no shown row, so the list is emptied and d cut to n, which
      // draws every row once.
      popup_clear_list(p);
      d = p.n;
    }
    for (int16_t k = 0; k < d; k++) popup_draw_label(p, static_cast<int16_t>(p.cur + k), k);
    p.top = p.cur;
    return;
  }
  int16_t last = static_cast<int16_t>(p.top + p.n - 1);
  if (p.cur > last) {
    // With 5 rows, top 0 and cur 6, last is 4 and d is 2: rows 2 to 4 move up, items 5 and 6 are
    // drawn in rows 3 and 4, and top becomes 2.
    int16_t d = static_cast<int16_t>(p.cur - last);
    if (d < p.n) {
      gr_scroll_rect(lx1, static_cast<int16_t>(p.y + 5 + 10 * d), lx2, static_cast<int16_t>(p.y2 - 5),
                     static_cast<int16_t>(p.y + 5));
    } else {
      popup_clear_list(p);
      d = p.n;
    }
    for (int16_t k = 0; k < d; k++)
      popup_draw_label(p, static_cast<int16_t>(p.cur - d + 1 + k), static_cast<int16_t>(p.n - d + k));
    p.top = static_cast<int16_t>(p.cur - p.n + 1);
  }
}

}  // namespace

int16_t ui_popup_menu(int16_t count, const char* const* labels, int16_t rows, int16_t x, int16_t y,
                      const char* hotkeys) {
  if (rows > UI_POPUP_MAX_ROWS) rows = UI_POPUP_MAX_ROWS;
  int16_t w = 0;
  for (int16_t i = 0; i < count; i++) {
    size_t len = std::strlen(labels[i]);
    if (len > static_cast<size_t>(UI_POPUP_MAX_LABEL)) return 0;
    if (static_cast<int16_t>(len) > w) w = static_cast<int16_t>(len);
  }
  // A list shorter than the rows asked for gets a smaller box; a longer one scrolls.
  if (rows > count) rows = count;

  Popup p;
  // Rounds down to a multiple of 8, so 13 becomes 8.
  p.x = static_cast<int16_t>(x & ~7);
  p.y = y;
  p.n = rows;
  p.x2 = static_cast<int16_t>(p.x + 8 * (w + 3) - 1);
  // Four rows at y 20 end at 69: the rows fill 25 to 64, with 5 dots above and below.
  p.y2 = static_cast<int16_t>(y + 10 * (p.n + 1) - 1);
  p.top = 0;
  p.cur = 0;
  p.count = count;
  p.labels = labels;

  UiWholeScreen whole;
  GrSavedRect under;
  // Saved before anything is drawn, so a failure leaves the screen as it was; the clip comes back
  // on this return too.
  if (!gr_save_rect(p.x, p.y, p.x2, p.y2, &under)) return UI_NO_MEMORY;
  gr_fill_box(p.x, p.y, p.x2, p.y2, 0, GR_PSET);
  gr_frame(static_cast<int16_t>(p.x + 4), static_cast<int16_t>(p.y + 2), static_cast<int16_t>(p.x2 - 4),
           static_cast<int16_t>(p.y2 - 2), 9, GR_PSET);
  gr_frame(static_cast<int16_t>(p.x + 3), static_cast<int16_t>(p.y + 1), static_cast<int16_t>(p.x2 - 3),
           static_cast<int16_t>(p.y2 - 1), 9, GR_PSET);
  for (int16_t k = 0; k < p.n; k++) popup_draw_label(p, k, k);
  popup_toggle_highlight(p);

  int16_t result = 0;
  for (;;) {
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    if (flags & EV_MOVE) {
      // Purely sideways travel must skip the toggles, which work only as a pair.
      if (e.dy == 0) continue;
      popup_toggle_highlight(p);
      int8_t d = e.dy;
      // Shift makes the step four times as long, within the event's 8-bit step.
      if (flags & EV_SHIFT) d = static_cast<int8_t>(d * 4);
      int16_t cur = static_cast<int16_t>(p.cur + d);
      // The highlight stops at either end and does not wrap round.
      if (cur < 0) cur = 0;
      if (cur > count - 1) cur = static_cast<int16_t>(count - 1);
      p.cur = cur;
      popup_scroll_to_cur(p);
      popup_toggle_highlight(p);
      continue;
    }
    if (e.ch == CH_ENTER) {
      result = p.cur;
      break;
    }
    if (e.ch == CH_ESC) {
      result = (flags & EV_SHIFT) ? UI_CANCEL_SHIFT : UI_CANCEL;
      break;
    }
    if (!hotkeys || e.ch == 0) continue;
    // Items scrolled out of view take part in the search as well.
    uint8_t c = ch_upper(e.ch);
    int16_t found = -1;
    for (int16_t i = 0; i < count; i++) {
      // Reads count entries and needs no terminator, so hotkeys may be a plain array of that
      // length.
      if (static_cast<uint8_t>(hotkeys[i]) == c) {
        found = i;
        break;
      }
    }
    if (found >= 0) {
      result = found;
      break;
    }
  }

  // The rounded p.x, not the x passed in, is where the dots were saved.
  gr_restore_rect(p.x, p.y, under);
  return result;
}

// The menu's own keys: Enter opens the pop-up, whose choice stands for its hot key; the letter,
// upper-cased, runs its command; Esc leaves. *key becomes the upper-cased key.
static UiNext ui_menu_take_key(const UiMenu& menu, uint8_t* key) {
  uint8_t c = *key;
  if (c == CH_ENTER) {
    int16_t r = ui_popup_menu(menu.count, menu.labels, menu.count, 0, menu.popup_y, menu.hotkeys);
    // A cancelled pop-up becomes key 0, which ends in UI_NEXT_WAIT below: Esc there closes only
    // the pop-up and not the menu.
    c = r < 0 ? 0 : static_cast<uint8_t>(menu.hotkeys[r]);
  }
  c = ch_upper(c);
  *key = c;
  if (c == CH_ESC) return menu.esc_leaves ? UI_NEXT_LEAVE : UI_NEXT_REDRAW;
  if (c == 0) return UI_NEXT_WAIT;
  for (int16_t i = 0; i < menu.count; i++) {
    const UiCommand& command = menu.commands[i];
    if (static_cast<uint8_t>(command.hotkey) == c) return command.run(command.arg);
  }
  return UI_NEXT_WAIT;
}

uint8_t ui_menu_run(const UiMenu& menu) {
  bool redraw = true;
  for (;;) {
    if (redraw) {
      ui_menu_bar(menu.emphasis ? 1 : 0, menu.title, menu.count, menu.labels);
      redraw = false;
    }
    InputEvent e;
    uint16_t flags = ev_poll(&e);
    const UiMenuHooks* hooks = menu.hooks;
    if (hooks && hooks->step && (flags & EV_MOVE)) {
      hooks->step(e.dx, e.dy);
      // Travel taken by the step hook ends here and never reaches the other hook or the menu's
      // keys.
      continue;
    }
    UiNext next = hooks && hooks->other ? hooks->other(flags, e) : UI_NEXT_PASS;
    // Stays 0 when the other hook itself asks to leave, so the caller then gets 0 and no key.
    uint8_t key = 0;
    if (next == UI_NEXT_PASS) {
      key = e.ch;
      next = ui_menu_take_key(menu, &key);
    }
    // After a choice in the pop-up this is the chosen item's hot key, not Enter.
    if (next == UI_NEXT_LEAVE) return key;
    if (next == UI_NEXT_REDRAW) redraw = true;
  }
}
