// The edit history on its own: what makes a step, undo and redo of dots, size and name, redo
// dropped by a new change, the limits, and the saved state across undo and redo.
#include "editor/cursor.h"
#include "editor/history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/document.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "editor/undo.h"
#include "support/editor.h"

namespace {

class history : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pat_dots()) {
      ASSERT_EQ(pat_alloc(), 1);
    }
    doc_reset();
  }
  // One step that sets the dot (x, y).
  static void dot_step(int16_t x, int16_t y) {
    hist_begin();
    pat_put(x, y, 1);
    hist_end();
  }
};

TEST_F(history, a_change_that_changed_nothing_is_no_step) {
  hist_begin();
  hist_end();
  pat_put(1, 1, 1);
  hist_begin();
  pat_put(1, 1, 1);  // set already outside a step
  hist_end();
  hist_begin();
  pat_put(2, 2, 1);
  hist_cancel();
  hist_end();  // after a cancel: nothing begun
  EXPECT_EQ(hist_steps(), 0);
  EXPECT_FALSE(hist_undo().done);
  EXPECT_FALSE(hist_redo().done);
}

TEST_F(history, undo_and_redo_walk_the_steps_and_say_which_cells_changed) {
  dot_step(3, 4);
  hist_begin();  // one step of several cells, as a stroke or a block operation makes
  pat_put(10, 5, 1);
  pat_put(2, 7, 1);
  hist_end();
  EXPECT_EQ(hist_steps(), 2);

  HistApplied a = hist_undo();
  EXPECT_TRUE(a.done);
  EXPECT_FALSE(a.size_changed);
  EXPECT_TRUE(a.cells_changed);
  EXPECT_EQ(a.cells.y1, 5);  // the rows from the first changed cell to the last, whole
  EXPECT_EQ(a.cells.y2, 7);
  EXPECT_EQ(a.cells.x1, 0);
  EXPECT_EQ(a.cells.x2, PATTERN_STRIDE - 1);
  EXPECT_EQ(pat_dot(10, 5), 0);
  EXPECT_EQ(pat_dot(2, 7), 0);
  EXPECT_EQ(pat_dot(3, 4), 1);

  a = hist_undo();
  EXPECT_EQ(a.cells.x1, 3);  // one row: just the cells that changed
  EXPECT_EQ(a.cells.x2, 3);
  EXPECT_EQ(a.cells.y1, 4);
  EXPECT_EQ(pat_dot(3, 4), 0);
  EXPECT_FALSE(hist_undo().done);

  EXPECT_TRUE(hist_redo().done);
  EXPECT_TRUE(hist_redo().done);
  EXPECT_FALSE(hist_redo().done);
  EXPECT_EQ(pat_dot(3, 4), 1);
  EXPECT_EQ(pat_dot(10, 5), 1);
  EXPECT_EQ(pat_dot(2, 7), 1);
}

TEST_F(history, a_size_step_keeps_the_dots_and_a_load_step_brings_back_the_whole_store_and_name) {
  pat_put(20, 20, 1);
  hist_begin();
  pat_state.size = {1, 1};
  hist_end();
  HistApplied a = hist_undo();
  EXPECT_TRUE(a.size_changed);
  EXPECT_FALSE(a.cells_changed);
  EXPECT_EQ(pat_state.size.xsize, 2);
  EXPECT_EQ(pat_dot(20, 20), 1);
  hist_redo();
  EXPECT_EQ(pat_state.size.xsize, 1);

  // A Load: everything replaced, outside the size too, and the name with it.
  pat_put(127, 150, 1);
  hist_begin();
  static Pattern loaded;
  std::memset(&loaded, 0, sizeof loaded);
  loaded.size = {3, 2};
  pat_put_in(&loaded, 0, 0, 1);
  pat_install(loaded);
  doc.name = "B.VEK";
  hist_end();
  hist_undo();
  EXPECT_EQ(doc.name, "");
  EXPECT_EQ(pat_state.size.xsize, 1);
  EXPECT_EQ(pat_dot(127, 150), 1);
  EXPECT_EQ(pat_dot(20, 20), 1);
  EXPECT_EQ(pat_dot(0, 0), 0);
  hist_redo();
  EXPECT_EQ(doc.name, "B.VEK");
  EXPECT_EQ(pat_state.size.xsize, 3);
  EXPECT_EQ(pat_dot(127, 150), 0);
  EXPECT_EQ(pat_dot(0, 0), 1);

  // A name given meanwhile (Save as another name) is left alone by steps that did not change it.
  doc.name = "C.VEK";
  dot_step(5, 5);
  hist_undo();
  EXPECT_EQ(doc.name, "C.VEK");
}

TEST_F(history, a_width_step_is_undone_and_redone_with_its_saved_state) {
  hist_reset();
  doc.glyph_width = 8;
  hist_mark_saved();
  hist_begin();
  doc.glyph_width = 9;
  hist_end();
  EXPECT_EQ(hist_steps(), 1);
  EXPECT_TRUE(hist_unsaved());
  const HistApplied undone = hist_undo();
  EXPECT_TRUE(undone.done);
  EXPECT_FALSE(undone.cells_changed);
  EXPECT_EQ(doc.glyph_width, 8);
  EXPECT_FALSE(hist_unsaved());
  hist_redo();
  EXPECT_EQ(doc.glyph_width, 9);
}

TEST_F(history, a_new_change_after_an_undo_drops_what_could_have_been_redone) {
  dot_step(1, 1);
  dot_step(2, 2);
  dot_step(3, 3);
  hist_undo();
  hist_undo();
  EXPECT_EQ(hist_redo_steps(), 2);
  dot_step(9, 9);
  EXPECT_EQ(hist_redo_steps(), 0);
  EXPECT_FALSE(hist_redo().done);
  EXPECT_EQ(hist_steps(), 2);
  EXPECT_EQ(pat_dot(2, 2), 0);
  hist_undo();
  hist_undo();
  EXPECT_EQ(pat_dot(1, 1), 0);
  EXPECT_EQ(pat_dot(9, 9), 0);
}

TEST_F(history, the_oldest_steps_go_first_at_either_limit) {
  hist_set_limits(3, HIST_MAX_BYTES);
  for (int16_t i = 0; i < 5; ++i) dot_step(i, 0);
  EXPECT_EQ(hist_steps(), 3);
  while (hist_undo().done) {
  }
  EXPECT_EQ(pat_dot(1, 0), 1);  // the two oldest can no longer be taken back
  EXPECT_EQ(pat_dot(2, 0), 0);

  // By size: Loads of whole stores, some 40000 bytes each, against a limit of 100000.
  hist_set_limits(HIST_MAX_STEPS, 100000);
  hist_reset();
  static Pattern full;
  for (int i = 0; i < 4; ++i) {
    std::memset(full.dots, i & 1, sizeof full.dots);
    full.size = pat_state.size;
    hist_begin();
    pat_install(full);
    hist_end();
  }
  EXPECT_EQ(hist_steps(), 2);
  EXPECT_LE(hist_bytes(), 100000u);

  // The program's own limits: 1000 steps, or 16 MiB, whichever comes first.
  hist_set_limits(HIST_MAX_STEPS, HIST_MAX_BYTES);
  pat_clear();
  hist_reset();
  for (int i = 0; i < 1005; ++i) dot_step(static_cast<int16_t>(i % 100), static_cast<int16_t>(i / 100));
  EXPECT_EQ(hist_steps(), 1000);
  hist_reset();
  for (int i = 0; i < 500; ++i) {
    std::memset(full.dots, i & 1, sizeof full.dots);
    hist_begin();
    pat_install(full);
    hist_end();
  }
  EXPECT_LE(hist_bytes(), HIST_MAX_BYTES);
  EXPECT_GT(hist_bytes(), HIST_MAX_BYTES - 50000);
  EXPECT_LT(hist_steps(), 500);
}

TEST_F(history, the_saved_state_holds_across_undo_and_redo) {
  EXPECT_FALSE(hist_unsaved());  // start-up: the empty pattern
  dot_step(1, 1);
  EXPECT_TRUE(hist_unsaved());
  hist_undo();
  EXPECT_FALSE(hist_unsaved()) << "back at the saved state";
  hist_redo();
  EXPECT_TRUE(hist_unsaved());
  hist_mark_saved();  // Save
  EXPECT_FALSE(hist_unsaved());
  dot_step(2, 2);
  hist_undo();
  EXPECT_FALSE(hist_unsaved());
  hist_undo();
  EXPECT_TRUE(hist_unsaved()) << "before the save";
  hist_redo();
  EXPECT_FALSE(hist_unsaved());

  // The saved state on a branch that a new change dropped is never reached again.
  hist_redo();
  hist_undo();
  hist_undo();
  dot_step(7, 7);
  EXPECT_TRUE(hist_unsaved());
  hist_undo();
  EXPECT_TRUE(hist_unsaved());
  // A change that changed nothing keeps the state, saved or not.
  hist_mark_saved();
  hist_begin();
  hist_end();
  EXPECT_FALSE(hist_unsaved());
}

}  // namespace

// Undo on the screen: the cursor stays, moved inside a size that shrank, and the view is that of
// the size and dots undo brought back.
namespace {

TEST(undo, the_cursor_is_kept_inside_the_size_undo_brings_back) {
  test_start_view(1, 1);
  hist_begin();
  pat_state.size = {2, 2};
  ed_cursor_home();
  hist_end();
  pat_put(15, 4, 1);  // outside a step: stays whatever undo does
  ed_cursor_move_to(15, 4);
  EXPECT_TRUE(ed_undo_key(EV_UNDO));
  EXPECT_EQ(pat_state.size.xsize, 1);
  EXPECT_EQ(pat_state.cursor_x, 10);
  EXPECT_EQ(pat_state.cursor_y, 4);
  EXPECT_EQ(ed_limits.xend, 11);
  EXPECT_EQ(ed_limits.yend, 11);
  EXPECT_TRUE(ed_undo_key(EV_REDO));
  EXPECT_EQ(pat_state.size.xsize, 2);
  EXPECT_EQ(pat_state.cursor_x, 10) << "a size that grew moves the cursor nowhere";
  EXPECT_EQ(ed_limits.xend, 21);
  EXPECT_FALSE(ed_undo_key(EV_CHAR | EV_CTRL)) << "any other event is no undo";
}

}  // namespace
