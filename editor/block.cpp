#include "editor/block.h"

#include "display/pointer.h"
#include "editor/cursor.h"
#include "editor/cursor_menu.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "input/events.h"
#include "base/chars.h"
#include "ui/ui.h"

BlockState ed_block;

void ed_block_reset() { ed_block = BlockState{}; }

static const char* const place_titles[4] = {"Copy", "Move", "H_mirror", "V_mirror"};

// The range frame is drawn by exclusive-or; drawing it again with the same rectangle removes it.
static void block_toggle_range() {
  MsPointerHidden hidden;
  grid_draw_range(&ed_block.range);
}

static void ed_range_begin() {
  ed_block.anchor_x = pat_state.cursor_x;
  ed_block.anchor_y = pat_state.cursor_y;
  ed_block.range = {pat_state.cursor_x, pat_state.cursor_y, pat_state.cursor_x, pat_state.cursor_y};
  ed_block.active = 1;
}

static void ed_range_follow() {
  ed_block.range.x1 = ed_block.anchor_x < pat_state.cursor_x ? ed_block.anchor_x : pat_state.cursor_x;
  ed_block.range.y1 = ed_block.anchor_y < pat_state.cursor_y ? ed_block.anchor_y : pat_state.cursor_y;
  ed_block.range.x2 = ed_block.anchor_x > pat_state.cursor_x ? ed_block.anchor_x : pat_state.cursor_x;
  ed_block.range.y2 = ed_block.anchor_y > pat_state.cursor_y ? ed_block.anchor_y : pat_state.cursor_y;
}

static void ed_range_cancel() {
  if (ed_block.active != 1) return;
  block_toggle_range();
  ed_block.active = 0;
}

static void ed_draw_range_at(int16_t ox, int16_t oy) {
  Rect r = {static_cast<int16_t>(ed_block.range.x1 + ox), static_cast<int16_t>(ed_block.range.y1 + oy),
            static_cast<int16_t>(ed_block.range.x2 + ox), static_cast<int16_t>(ed_block.range.y2 + oy)};
  grid_draw_range(&r);
}

static void block_toggle_range_at(int16_t ox, int16_t oy) {
  MsPointerHidden hidden;
  ed_draw_range_at(ox, oy);
}

// The block follows the cursor; the limits keep its left edge at or right of column 0 and its
// right edge at or left of the last column, and likewise for rows. A one-cell block is the
// cursor's cell itself and needs no narrowing.
static void ed_place_limits() {
  const Rect& r = ed_block.range;
  if (ed_block.active == 1 && (r.x1 != r.x2 || r.y1 != r.y2)) {
    ed_limits_set(static_cast<int16_t>(pat_state.cursor_x - r.x1), static_cast<int16_t>(pat_state.cursor_y - r.y1),
                  static_cast<int16_t>(pat_state.cursor_x + pat_width() - r.x2),
                  static_cast<int16_t>(pat_state.cursor_y + pat_height() - r.y2));
    return;
  }
  ed_block.range = {pat_state.cursor_x, pat_state.cursor_y, pat_state.cursor_x, pat_state.cursor_y};
}

static int16_t ed_select_range() {
  ui_prompt_line("End (or Enter)");
  ed_range_begin();
  block_toggle_range();
  for (;;) {
    InputEvent e;
    ev_poll(&e);
    if (e.flags & EV_MOVE) {
      block_toggle_range();
      ed_cursor_step(e.dx, e.dy);
      ed_range_follow();
      block_toggle_range();
      continue;
    }
    const uint8_t c = ch_upper(e.ch);
    if (c == CH_ENTER || c == 'E') {
      block_toggle_range();
      return 1;
    }
    if (e.ch == CH_ESC) {
      ed_range_cancel();
      return 0;
    }
  }
}

static int16_t ed_fill_range(int16_t fill) {
  ui_menu_bar(0, fill ? "Fill" : "Delete", 0, nullptr);
  if (ed_select_range() != 1) return 1;
  {
    MsPointerHidden hidden;
    hist_begin();
    grid_update(pat_fill(ed_block.range, fill ? 1 : 0));
    hist_end();
  }
  ed_block.active = 0;
  return 1;
}

static int16_t ed_place_block(int16_t mode) {
  if (mode < PLACE_COPY || mode > PLACE_V_MIRROR) return 1;
  ui_menu_bar(0, place_titles[mode], 0, nullptr);
  if (ed_select_range() == 0) return 1;

  // Copy and Move let the user drag the block; the mirrors act at once, in place.
  const bool dragged = mode == PLACE_COPY || mode == PLACE_MOVE;
  if (dragged) {
    ui_prompt_line("Place (or Enter)");
    ed_place_limits();
  }
  const int16_t origin_x = pat_state.cursor_x, origin_y = pat_state.cursor_y;
  int16_t ox = 0, oy = 0;
  ed_draw_range_at(0, 0);
  for (;;) {
    InputEvent e = {0, 'P', 0, 0, EV_NAV_NONE};
    if (dragged) ev_poll(&e);
    if (e.flags & EV_MOVE) {
      block_toggle_range_at(ox, oy);
      ed_cursor_step(e.dx, e.dy);
      ox = static_cast<int16_t>(pat_state.cursor_x - origin_x);
      oy = static_cast<int16_t>(pat_state.cursor_y - origin_y);
      block_toggle_range_at(ox, oy);
      continue;
    }
    const uint8_t c = ch_upper(e.ch);
    if (c == CH_ENTER || c == 'P') {
      MsPointerHidden hidden;
      ed_draw_range_at(ox, oy);
      hist_begin();
      grid_update(pat_transfer(ed_block.range, static_cast<PlaceMode>(mode), ox, oy));
      hist_end();
      break;
    }
    if (e.ch == CH_ESC) {
      block_toggle_range_at(ox, oy);
      break;
    }
  }
  ed_block.active = 0;
  ed_limits_set(0, 0, 200, 200);
  return 1;
}

// The cursor moves freely while the Edit menu waits: it stands on the first corner of the range
// when an operation is chosen. The pop-up opens higher than the others', at y 6.
static constexpr UiCommand edit_commands[] = {
    {"Copy", 'C', ui_redraw_after<ed_place_block>, PLACE_COPY},
    {"Move", 'M', ui_redraw_after<ed_place_block>, PLACE_MOVE},
    {"H mirror", 'H', ui_redraw_after<ed_place_block>, PLACE_H_MIRROR},
    {"V mirror", 'V', ui_redraw_after<ed_place_block>, PLACE_V_MIRROR},
    {"Fill", 'F', ui_redraw_after<ed_fill_range>, 1},
    {"Delete", 'D', ui_redraw_after<ed_fill_range>, 0},
};
static constexpr UiMenuText edit_text = ui_menu_text(edit_commands);
static constexpr UiMenu edit_table =
    ui_menu_of({.title = "Edit", .popup_y = 6, .hooks = &ed_cursor_menu_hooks}, edit_commands, edit_text);

int16_t ed_edit_menu() {
  ui_menu_run(edit_table);
  return 0;
}
