#include "support/state.h"

#include <gtest/gtest.h>

#include "display/pointer.h"
#include "editor/document.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "support/watch.h"
#include "ui/ui.h"

void test_reset_program() {
  watch_stop();
  host_install(nullptr);
  kbd_reset();
  mouse_driver_install(false);
  ms_present = 0;
  ms_speed = 8;
  ms_prev_left = 0;
  ms_prev_right = 0;
  ms_pointer_shown = 0;
  ms_pointer_x = 0;
  ms_pointer_y = 0;
  if (pat_dots()) pat_clear();
  pat_size = {2, 2};
  ed_cursor_x = 0;
  ed_cursor_y = 0;
  doc_reset();
  file_alloc_hook = nullptr;
  pat_alloc_hook = nullptr;
  ui_alloc_hook = nullptr;
  snd_nobeep = 0;
  hist_set_limits(HIST_MAX_STEPS, HIST_MAX_BYTES);
  hist_reset();
}

namespace {

struct ResetBeforeEachTest : ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { test_reset_program(); }
};

const bool reset_listened = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return true;
}();

}  // namespace
