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

std::deque<HistStep> hist_list;
size_t hist_at = 0;  // steps applied; those from here on can be redone
size_t hist_total = 0;
int hist_max_steps = HIST_MAX_STEPS;
size_t hist_max_bytes = HIST_MAX_BYTES;

uint64_t hist_state = 0;        // the state the pattern is in now
uint64_t hist_saved_state = 0;  // the state its file holds
uint64_t hist_next_state = 1;

bool hist_pending = false;
Pattern hist_before;  // the pattern as the change found it
std::string hist_name_before;
int16_t hist_width_before = -1;

// The state the pattern is in now, and with it whether the document is saved.
void hist_enter(uint64_t state) {
  hist_state = state;
  doc.saved = hist_state == hist_saved_state;
}

void hist_drop_redo() {
  while (hist_list.size() > hist_at) {
    hist_total -= hist_list.back().bytes;
    hist_list.pop_back();
  }
}

// The oldest steps go first; the newest one always stays.
void hist_trim() {
  while (hist_list.size() > 1 &&
         (hist_list.size() > static_cast<size_t>(hist_max_steps) || hist_total > hist_max_bytes)) {
    hist_total -= hist_list.front().bytes;
    hist_list.pop_front();
    --hist_at;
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
  hist_list.clear();
  hist_at = 0;
  hist_total = 0;
  hist_pending = false;
  hist_saved_state = 0;
  hist_enter(0);
  hist_next_state = 1;
}

void hist_begin() {
  if (hist_pending) return;
  pat_get(&hist_before);
  hist_name_before = doc.name;
  hist_width_before = doc.glyph_width;
  hist_pending = true;
}

void hist_cancel() { hist_pending = false; }

void hist_end() {
  if (!hist_pending) return;
  hist_pending = false;

  const uint8_t* now = pat_dots();
  int first = 0;
  while (first < PATTERN_BYTES && now[first] == hist_before.dots[first]) ++first;
  int last = PATTERN_BYTES - 1;
  while (last >= first && now[last] == hist_before.dots[last]) --last;
  const std::string name_after = doc.name;
  const bool dots_changed = first < PATTERN_BYTES;
  const bool name_changed = name_after != hist_name_before;
  const int16_t width_after = doc.glyph_width;
  if (!dots_changed && !name_changed && width_after == hist_width_before && same_size(hist_before.size, pat_state.size))
    return;

  HistStep step;
  step.offset = dots_changed ? static_cast<uint32_t>(first) : 0;
  if (dots_changed) {
    step.before.assign(hist_before.dots + first, hist_before.dots + last + 1);
    step.after.assign(now + first, now + last + 1);
  }
  step.size_before = hist_before.size;
  step.size_after = pat_state.size;
  step.name_changed = name_changed;
  if (name_changed) {
    step.name_before = hist_name_before;
    step.name_after = name_after;
  }
  step.width_before = hist_width_before;
  step.width_after = width_after;
  step.state_before = hist_state;
  step.state_after = hist_next_state++;
  step.bytes = sizeof(HistStep) + step.before.size() + step.after.size() + step.name_before.size() +
               step.name_after.size();

  hist_drop_redo();
  hist_total += step.bytes;
  hist_list.push_back(std::move(step));
  hist_at = hist_list.size();
  hist_enter(hist_list.back().state_after);
  hist_trim();
}

void hist_mark_saved() {
  hist_saved_state = hist_state;
  doc.saved = true;
}

bool hist_unsaved() { return !doc.saved; }

HistApplied hist_undo() {
  if (hist_at == 0) return {false, false, false, {0, 0, 0, 0}};
  hist_pending = false;
  --hist_at;
  return hist_apply(hist_list[hist_at], false);
}

HistApplied hist_redo() {
  if (hist_at == hist_list.size()) return {false, false, false, {0, 0, 0, 0}};
  hist_pending = false;
  return hist_apply(hist_list[hist_at++], true);
}

int hist_steps() { return static_cast<int>(hist_at); }
int hist_redo_steps() { return static_cast<int>(hist_list.size() - hist_at); }
size_t hist_bytes() { return hist_total; }

void hist_set_limits(int max_steps, size_t max_bytes) {
  hist_max_steps = max_steps;
  hist_max_bytes = max_bytes;
  hist_trim();
}
