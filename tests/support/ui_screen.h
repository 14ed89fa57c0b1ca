#pragma once
// What the tests of the menu bar, the pop-up, the text field and the message boxes share: their
// fixture (the screen set up, colour 15, the whole screen as clip) and a background that shows
// every dot drawn or left out.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/alloc_seam.h"
#include "display/gr.h"
#include "display/rect.h"
#include "input/mouse.h"
#include "machine/mouse_driver.h"
#include "support/watch.h"

// Stripes in several colours on every byte column, so that a dot drawn or left out shows.
void paint_background();
bool same_clip(const Rect& a, const Rect& b);
inline std::vector<WatchStep> steps(std::initializer_list<WatchStep> list) { return list; }
// For mem_alloc_seam: no memory at all.
inline void* no_memory(size_t) { return nullptr; }

class ui : public ::testing::Test {
 protected:
  void SetUp() override {
    gr_init();
    gr_reset_clip();
    gr_set_color(15);
  }
  void TearDown() override { gr_reset_clip(); }
  static void with_mouse() {
    mouse_driver_install(true);
    ms_init();
  }
};
