#include "editor/undo.h"

#include "display/pointer.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "machine/beep.h"

// The view after a step was taken back or made again: a new size redraws the whole editing area,
// as a size change does, with the cursor moved inside a smaller size; otherwise only the changed
// cells inside the size are painted again. A step that took the pattern into or out of a font
// (a Load) redraws all as well: the font's cell lines change with it.
static void undo_show(const HistApplied& applied) {
  MsPointerHidden hidden;
  if (applied.size_changed || grid_cell_stale()) {
    const int16_t w = pat_width(), h = pat_height();
    if (pat_state.cursor_x >= w) pat_state.cursor_x = static_cast<int16_t>(w - 1);
    if (pat_state.cursor_y >= h) pat_state.cursor_y = static_cast<int16_t>(h - 1);
    ed_limits_reset();
    grid_redraw_all();
  } else if (applied.cells_changed) {
    Rect cells = applied.cells;
    if (cells.x2 >= pat_width()) cells.x2 = static_cast<int16_t>(pat_width() - 1);
    if (cells.y2 >= pat_height()) cells.y2 = static_cast<int16_t>(pat_height() - 1);
    if (cells.x1 <= cells.x2 && cells.y1 <= cells.y2) grid_update(cells);
  }
}

bool ed_undo_key(uint16_t flags) {
  if (!(flags & (EV_UNDO | EV_REDO))) return false;
  const HistApplied applied = (flags & EV_UNDO) ? hist_undo() : hist_redo();
  if (applied.done)
    undo_show(applied);
  else
    snd_beep();
  return true;
}

UiNext ed_undo_menu_hook(uint16_t flags, const InputEvent&) {
  return ed_undo_key(flags) ? UI_NEXT_WAIT : UI_NEXT_PASS;
}
