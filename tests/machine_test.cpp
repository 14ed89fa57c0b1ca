// The machines' descriptions against what follows from them: the prompts name the limits, the
// largest pattern's grid fits the screen, and each test program runs on the machine it is for.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "editor/grid.h"
#include "support/run.h"

namespace {

const Machine* const machines[] = {&machine_pc98, &machine_vga};

TEST(machine, each_description_agrees_with_itself) {
  for (const Machine* m : machines) {
    SCOPED_TRACE(m->name);
    EXPECT_EQ(m->size_prompts[0], "Xsize (1-" + std::to_string(m->max_xsize) + ")");
    EXPECT_EQ(m->size_prompts[1], "Ysize (1-" + std::to_string(m->max_ysize) + ")");
    EXPECT_LE(GRID_LEFT + CELL_PITCH * machine_max_width(*m), m->screen_width) << "the grid's right edge";
    EXPECT_LE(GRID_TOP + CELL_PITCH * machine_max_height(*m), m->screen_height) << "the grid's bottom edge";
    EXPECT_TRUE(m->planes >= 1 && m->planes <= 4) << "a colour number has four bits";
    EXPECT_EQ(m->screen_width % 8, 0) << "a plane's row is whole bytes";
  }
}

TEST(machine, each_program_runs_on_its_own_machine) {
  std::set<std::string> names, programs;
  for (const Machine* m : machines) {
    names.insert(m->name);
    programs.insert(m->program_name);
  }
  EXPECT_EQ(names.size(), std::size(machines));
  EXPECT_EQ(programs.size(), std::size(machines));
  const char* under_test = std::getenv("YARVO_MACHINE");  // set by ctest
  if (under_test) {
    EXPECT_STREQ(machine.name, under_test);
  }
  EXPECT_TRUE(std::string(test_editor_path()).ends_with(std::string("/") + machine.program_name));
  EXPECT_TRUE(&machine == &machine_pc98 || &machine == &machine_vga);
}

}  // namespace
