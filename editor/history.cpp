#include "editor/history.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "editor/document.h"
#include "editor/pattern.h"

namespace {

// One step: the bytes of the store that changed (one run from the first changed byte to the last),
// as they were and as they became, with the size and the name on both sides.
struct HistStep {
  uint32_t offset;
  std::vector<uint8_t> before, after;
  PatternSize size_before, size_after;
  bool name_changed;
  std::string name_before, name_after;
  int16_t width_before, width_after;
  uint64_t state_before, state_after;
  size_t bytes;
};

// The module's state: the steps, how far they are applied, the limits, which state the pattern
// and its file are in, and the change begun and not yet ended.
struct HistState {
  std::deque<HistStep> list;
  size_t at = 0;  // steps applied; those from here on can be redone
  size_t total = 0;
  int max_steps = HIST_MAX_STEPS;
  size_t max_bytes = HIST_MAX_BYTES;

  uint64_t state = 0;        // the state the pattern is in now
  uint64_t saved_state = 0;  // the state its file holds
  uint64_t next_state = 1;

  bool pending = false;
  Pattern before;  // the pattern as the change found it
  std::string name_before;
  int16_t width_before = -1;
};
HistState hist;

// The state the pattern is in now, and with it whether the document is saved.
void hist_enter(uint64_t state) {
  hist.state = state;
  doc.saved = hist.state == hist.saved_state;
}

void hist_drop_redo() {
  while (hist.list.size() > hist.at) {
    hist.total -= hist.list.back().bytes;
    hist.list.pop_back();
  }
}

// The oldest steps go first; the newest one always stays.
void hist_trim() {
  while (hist.list.size() > 1 &&
         (hist.list.size() > static_cast<size_t>(hist.max_steps) || hist.total > hist.max_bytes)) {
    hist.total -= hist.list.front().bytes;
    hist.list.pop_front();
    --hist.at;
  }
}

bool same_size(PatternSize a, PatternSize b) { return a.xsize == b.xsize && a.ysize == b.ysize; }

HistApplied hist_apply(const HistStep& step, bool forward) {
  static Pattern work;
  pat_get(&work);
  const std::vector<uint8_t>& dots = forward ? step.after : step.before;
  if (!dots.empty()) std::memcpy(work.dots + step.offset, dots.data(), dots.size());
  work.size = forward ? step.size_after : step.size_before;
  pat_install(work);
  if (step.name_changed) doc.name = forward ? step.name_after : step.name_before;
  doc.glyph_width = forward ? step.width_after : step.width_before;
  hist_enter(forward ? step.state_after : step.state_before);

  HistApplied applied = {true, !same_size(step.size_before, step.size_after), !dots.empty(), {0, 0, 0, 0}};
  if (applied.cells_changed) {
    const uint32_t first = step.offset;
    const uint32_t last = step.offset + static_cast<uint32_t>(dots.size()) - 1;
    const int16_t y1 = static_cast<int16_t>(first / PATTERN_STRIDE);
    const int16_t y2 = static_cast<int16_t>(last / PATTERN_STRIDE);
    if (y1 == y2)
      applied.cells = {static_cast<int16_t>(first % PATTERN_STRIDE), y1,
                       static_cast<int16_t>(last % PATTERN_STRIDE), y2};
    else
      applied.cells = {0, y1, PATTERN_STRIDE - 1, y2};
  }
  return applied;
}

}  // namespace

void hist_reset() {
  hist.list.clear();
  hist.at = 0;
  hist.total = 0;
  hist.pending = false;
  hist.saved_state = 0;
  hist_enter(0);
  hist.next_state = 1;
}

void hist_begin() {
  if (hist.pending) return;
  pat_get(&hist.before);
  hist.name_before = doc.name;
  hist.width_before = doc.glyph_width;
  hist.pending = true;
}

void hist_cancel() { hist.pending = false; }

void hist_end() {
  if (!hist.pending) return;
  hist.pending = false;

  const uint8_t* now = pat_dots();
  int first = 0;
  while (first < PATTERN_BYTES && now[first] == hist.before.dots[first]) ++first;
  int last = PATTERN_BYTES - 1;
  while (last >= first && now[last] == hist.before.dots[last]) --last;
  const std::string name_after = doc.name;
  const bool dots_changed = first < PATTERN_BYTES;
  const bool name_changed = name_after != hist.name_before;
  const int16_t width_after = doc.glyph_width;
  if (!dots_changed && !name_changed && width_after == hist.width_before && same_size(hist.before.size, pat_state.size))
    return;

  HistStep step;
  step.offset = dots_changed ? static_cast<uint32_t>(first) : 0;
  if (dots_changed) {
    step.before.assign(hist.before.dots + first, hist.before.dots + last + 1);
    step.after.assign(now + first, now + last + 1);
  }
  step.size_before = hist.before.size;
  step.size_after = pat_state.size;
  step.name_changed = name_changed;
  if (name_changed) {
    step.name_before = hist.name_before;
    step.name_after = name_after;
  }
  step.width_before = hist.width_before;
  step.width_after = width_after;
  step.state_before = hist.state;
  step.state_after = hist.next_state++;
  step.bytes = sizeof(HistStep) + step.before.size() + step.after.size() + step.name_before.size() +
               step.name_after.size();

  hist_drop_redo();
  hist.total += step.bytes;
  hist.list.push_back(std::move(step));
  hist.at = hist.list.size();
  hist_enter(hist.list.back().state_after);
  hist_trim();
}

void hist_mark_saved() {
  hist.saved_state = hist.state;
  doc.saved = true;
}

bool hist_unsaved() { return !doc.saved; }

HistApplied hist_undo() {
  if (hist.at == 0) return {false, false, false, {0, 0, 0, 0}};
  hist.pending = false;
  --hist.at;
  return hist_apply(hist.list[hist.at], false);
}

HistApplied hist_redo() {
  if (hist.at == hist.list.size()) return {false, false, false, {0, 0, 0, 0}};
  hist.pending = false;
  return hist_apply(hist.list[hist.at++], true);
}

int hist_steps() { return static_cast<int>(hist.at); }
int hist_redo_steps() { return static_cast<int>(hist.list.size() - hist.at); }
size_t hist_bytes() { return hist.total; }

void hist_set_limits(int max_steps, size_t max_bytes) {
  hist.max_steps = max_steps;
  hist.max_bytes = max_bytes;
  hist_trim();
}
