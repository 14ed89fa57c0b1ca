#pragma once
// What the tests of the File menu in-process share: the steps that type into its fields, and its
// fixture (a fresh directory, the editor's screen at size 2 x 2, the menu run over steps).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/alloc_seam.h"
#include "display/gr.h"
#include "display/pointer.h"
#include "editor/cursor.h"
#include "editor/document.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "pattern/pattern_file.h"
#include "input/mouse.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "support/editor.h"
#include "support/run.h"
#include "support/screen.h"
#include "support/watch.h"

namespace file_menu_screen {

namespace fs = std::filesystem;
using Steps = std::vector<WatchStep>;

inline Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline const WatchStep enter = w_key(HK_ENTER);
inline const WatchStep esc = w_key(HK_ESC);
inline const WatchStep down = w_key(HK_DOWN);

// The Load field: its "*.VEK" rubbed out, the text typed, Enter.
inline Steps load_field(const char* text) { return w_repeat(w_key(HK_BACKSPACE), 5) + w_text(text) + Steps{enter}; }
// Load from the menu: L and the field.
inline Steps load_typed(const char* text) { return Steps{w_char('l')} + load_field(text); }
// Save from the menu with an empty file_name: S, the text typed, Enter.
inline Steps save_typed(const char* text) { return Steps{w_char('s')} + w_text(text) + Steps{enter}; }

inline uint8_t dot(int x, int y) { return pat_dot(x, y); }

// The File menu in-process, in a fresh directory, over the editor's screen at size 2 x 2.
class FileMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = make_test_dir(std::string("file_menu_") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::current_path(dir_);
    if (!pat_dots()) {
      ASSERT_EQ(pat_alloc(), 1);
    }
    pat_clear();
    pat_state.size = {2, 2};
    file_state.dot_chars = PATTERN_CHARS_DEFAULT;
    doc.name.clear();
    test_start_file_menu();
  }
  void TearDown() override {
    watch_stop();
    mem_alloc_seam = nullptr;
    doc.name.clear();
    fs::current_path(old_dir_);
  }

  // Runs the File menu over the steps, which must end it themselves; its result.
  int16_t run_menu(const Steps& steps, std::function<void(int)> look = {}) {
    watch_start(steps, std::move(look));
    int16_t r = file_menu();
    EXPECT_EQ(watch_overrun(), 0) << "the steps did not leave the File menu";
    EXPECT_EQ(watch_pending(), 0) << "the File menu ended before the steps did";
    watch_stop();
    return r;
  }

  // run_menu over first, then rest; *taken is line 0 or 1 as it stands once the menu has handled
  // first (the question or message shown there).
  int16_t run_menu_taking_line(const Steps& first, const Steps& rest, int line, Shot* taken) {
    const int at = static_cast<int>(first.size());
    return run_menu(first + rest, [&](int i) {
      if (i == at) *taken = shot(0, 10 * line, 511, 10 * line + 9);
    });
  }

  // Line 0 or 1 as the bar or a message box draws the text there, drawn on a cleared line.
  static Shot line_with(int line, const std::string& text, bool hit_any_key) {
    Rect clip;
    gr_get_clip(&clip);
    gr_reset_clip();
    Shot before = shot(0, 10 * line, 511, 10 * line + 9);
    gr_fill_box(0, 10 * line, 511, 10 * line + 9, 0, GR_PSET);
    gr_set_color(15);
    gr_puts(0, 10 * line, text.c_str(), GR_PSET);
    if (hit_any_key) gr_puts(8 * static_cast<int16_t>(text.size()) + 20, 10, "Hit any key.", GR_PSET);
    Shot drawn = shot(0, 10 * line, 511, 10 * line + 9);
    // put the screen back as the program left it
    for (int y = before.y1; y <= before.y2; ++y)
      for (int x = before.x1; x <= before.x2; ++x) gr_pset(x, y, before.at(x, y), GR_PSET);
    gr_set_clip(&clip);
    return drawn;
  }
  static Shot message(const std::string& text) { return line_with(1, text, true); }

  void some_pattern() {
    pat_state.size = {3, 2};
    pat_put(3, 4, 1);
    pat_put(30, 20, 1);
    ed_cursor_move_to(5, 6);
  }

  fs::path old_dir_;
  std::string dir_;
};

}  // namespace file_menu_screen
