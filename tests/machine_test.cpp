#include "machine/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Both descriptions are in every program; each test program runs on the machine its name says.
TEST(machine, descriptions) {
  struct Case {
    const Machine* m;
    const char* name;
    const char* program;
    int height, planes, max_ysize;
    const char* height_prompt;
    bool nec_mouse;
    int max_height;
  };
  const Case cases[] = {
      {&machine_pc98, "pc98", "yarvo98", 400, 3, 9, "Ysize (1-9)", true, 91},
      {&machine_vga, "vga", "yarvovga", 480, 4, 10, "Ysize (1-10)", false, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.m->name, c.name);
    EXPECT_STREQ(c.m->program_name, c.program);
    EXPECT_EQ(c.m->screen_width, 640);
    EXPECT_EQ(c.m->screen_height, c.height);
    EXPECT_EQ(c.m->planes, c.planes);
    EXPECT_EQ(c.m->max_xsize, 12);
    EXPECT_EQ(c.m->max_ysize, c.max_ysize);
    EXPECT_STREQ(c.m->size_prompts[0], "Xsize (1-12)");
    EXPECT_STREQ(c.m->size_prompts[1], c.height_prompt);
    EXPECT_EQ(c.m->nec_mouse, c.nec_mouse);
    EXPECT_EQ(machine_max_width(*c.m), 121);
    EXPECT_EQ(machine_max_height(*c.m), c.max_height);
  }
  const char* under_test = std::getenv("YARVO_MACHINE");  // set by ctest
  if (under_test) {
    EXPECT_STREQ(machine.name, under_test);
  }
  EXPECT_TRUE(&machine == &machine_pc98 || &machine == &machine_vga);
}

}  // namespace
