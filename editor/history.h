#pragma once
// The edit history of the pattern: the steps that undo and redo walk, and whether the pattern
// differs from the one last loaded or saved (the window title, the close question and the
// recovery file all ask this one place).
// - A step is whatever changed between hist_begin and hist_end: dots anywhere in the store, the
//   size, and the document's name and glyph width (editor/document.h), read when a change begins
//   and ends and written back by undo and redo. A change that changed nothing is no step.
// - A new step drops the steps that could have been redone. The oldest steps go first once more
//   than HIST_MAX_STEPS are kept or they hold more than HIST_MAX_BYTES.
// - Each state of the pattern has a number of its own; the saved state is one of them, so undoing
//   back to it makes the pattern saved again (the document's saved, which hist_unsaved reads).
// Nothing here draws: undo and redo say which cells they changed (editor/undo.h repaints them).
#include <cstddef>
#include <cstdint>

#include "display/rect.h"

constexpr int HIST_MAX_STEPS = 1000;
constexpr size_t HIST_MAX_BYTES = 16u << 20;

void hist_reset();  // no steps; the pattern as it is now is the saved one
void hist_begin();  // a change is about to be made (a second begin before its end is ignored)
void hist_end();    // the change is made: a step when anything changed
void hist_cancel(); // a change begun and not made: no step, whatever changed meanwhile
void hist_mark_saved();  // the pattern as it is now is what its file holds
bool hist_unsaved();

// What undo or redo did: whether there was a step, whether the size changed, and the cells of the
// store (not cut to the size) whose dots changed; no cell when only the size or the name did.
struct HistApplied {
  bool done;
  bool size_changed;
  bool cells_changed;
  Rect cells;
};
HistApplied hist_undo();
HistApplied hist_redo();

// For tests: the steps kept, and other limits than the program's.
int hist_steps();
int hist_redo_steps();
size_t hist_bytes();
void hist_set_limits(int max_steps, size_t max_bytes);
