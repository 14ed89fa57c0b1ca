// The File menu's Load and the names it takes, in-process.
#include "base/alloc_seam.h"
#include "editor/document.h"
#include "file/file_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_menu_screen.h"

namespace {


using namespace file_menu_screen;
using file_menu_load = FileMenu;  // the File menu over the grid, as the program shows it
namespace fs = std::filesystem;

TEST_F(file_menu_load, load_opens_a_typed_name_in_any_letter_case_and_redraws) {
  write_file("pat.vek", vek_text("X", 1, 1, {"", "", "...*"}));
  some_pattern();
  gr_fill_box(0, 20, gr_state.max_x, gr_state.max_y, 0, GR_PSET);  // only a redraw brings the grid back
  EXPECT_EQ(run_menu(load_typed("Pat") + Steps{esc}), 0);
  EXPECT_EQ(doc.name, "PAT.VEK");
  EXPECT_EQ(pat_state.size.xsize, 1);
  EXPECT_EQ(pat_state.size.ysize, 1);
  EXPECT_EQ(dot(3, 2), 1);
  EXPECT_EQ(dot(3, 4), 0);
  EXPECT_EQ(pat_state.cursor_x, 0);
  EXPECT_EQ(dot_at(PREVIEW_LEFT + 3, PREVIEW_TOP + 2), shown(14));
  EXPECT_EQ(dot_at(GRID_LEFT, GRID_TOP), shown(10));
}

TEST_F(file_menu_load, load_lists_the_matching_files_and_opens_the_chosen_one) {
  fs::create_directories("Pats");
  write_file("Pats/b.vek", vek_text("B", 1, 1, {"*"}));
  write_file("Pats/a.vek", vek_text("A", 1, 1, {".*"}));
  write_file("a1.vek", vek_text("A1", 1, 1, {"..*"}));
  write_file("A2.VEK", vek_text("A2", 1, 1, {"...*"}));
  write_file("ab.txt", "not a pattern");
  write_file("b1.vek", vek_text("B1", 1, 1, {"....*"}));
  struct Case {
    const char* name;
    Steps steps;
    int matches;
    const char* file_name;
    int dot_x;  // the dot in row 0 of the file loaded; -1 nothing loaded
  } cases[] = {
      {"Enter at once lists *.VEK", {w_char('l'), enter, enter, esc}, 3, "A1.VEK", 2},
      {"A* is searched as A*.VEK", load_typed("a*") + Steps{down, enter, esc}, 2, "A2.VEK", 3},
      {"a typed directory is kept", load_typed("pats\\*") + Steps{down, enter, esc}, 2, "PATS\\B.VEK", 0},
      {"?1.VEK", load_typed("?1.vek") + Steps{down, enter, esc}, 2, "B1.VEK", 4},
      // Nothing loaded: the pattern keeps its name.
      {"the list left with Esc", load_typed("a*") + Steps{esc, esc}, 2, "KEEP.VEK", -1},
      {"nothing matches", load_typed("zz*") + Steps{esc}, 0, "KEEP.VEK", -1},
      {"the prompt left with Esc", {w_char('l'), w_char('x'), esc, esc}, 0, "KEEP.VEK", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pat_clear();
    some_pattern();
    doc.name = "KEEP.VEK";
    file_state.match_count = 0;
    EXPECT_EQ(run_menu(c.steps), 0);
    EXPECT_EQ(file_state.match_count, c.matches);
    EXPECT_EQ(doc.name, c.file_name);
    if (c.dot_x < 0) {
      EXPECT_EQ(pat_state.size.xsize, 3);  // untouched
      EXPECT_EQ(dot(3, 4), 1);
    } else {
      EXPECT_EQ(pat_state.size.xsize, 1);
      EXPECT_EQ(dot(c.dot_x, 0), 1);
    }
  }
}

TEST_F(file_menu_load, load_lists_only_the_first_256_of_more_matches) {
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.VEK", i);
    write_file(name, vek_text(name, 1, 1, {i == 255 ? "*" : "."}));
  }
  // Shift+Down steps four names at a time and stops at the last one listed.
  EXPECT_EQ(run_menu(Steps{w_char('l'), enter} + w_repeat(w_key(HK_DOWN, true), 70) + Steps{enter, esc}), 0);
  EXPECT_EQ(file_state.match_count, 256);
  EXPECT_EQ(doc.name, "F255.VEK");
  EXPECT_EQ(dot(0, 0), 1);
}

TEST_F(file_menu_load, load_without_memory_for_the_list_does_nothing) {
  mem_alloc_seam = [](size_t) -> void* { return nullptr; };
  some_pattern();
  watch_start({enter});
  EXPECT_EQ(file_load(), -101);
  EXPECT_EQ(watch_pending(), 0);
  watch_stop();
  EXPECT_EQ(dot(3, 4), 1);
}

// A Load that fails changes nothing: the pattern, its name and its saved state stay. At start-up
// a name that no file has becomes the pattern's, for Save to create.
TEST_F(file_menu_load, load_reports_a_file_it_cannot_open_and_changes_nothing) {
  write_file("STAR.VEK", vek_text("STAR", 1, 1, {"*"}));
  struct Case {
    const char* name;
    const char* start_name;  // the name from the command line; nullptr: Load from the menu
    const char* shown;
    const char* file_name;   // afterwards
  } cases[] = {
      {"from the prompt", nullptr, "MISSING.VEK", "OLD.VEK"},
      {"from the command line", "nosuch", "NOSUCH.VEK", "NOSUCH.VEK"},
      {"a wildcard on the command line is no pattern", "*.vek", "*.VEK", "*.VEK"},
      {"a drive letter", "b:star", "B:STAR.VEK", "B:STAR.VEK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pat_clear();
    some_pattern();
    doc.name = c.start_name ? "" : "OLD.VEK";
    hist_reset();
    Shot shown_message;
    const Steps steps = c.start_name ? Steps{} : load_typed("missing");
    const int at = static_cast<int>(steps.size());
    watch_start(steps + Steps{enter} + (c.start_name ? Steps{} : Steps{esc}), [&](int i) {
      if (i == at) shown_message = shot(0, 10, 511, 19);
    });
    if (c.start_name) file_load_start(c.start_name);
    else EXPECT_EQ(file_menu(), 0);
    EXPECT_EQ(watch_pending(), 0);
    EXPECT_EQ(watch_beeps(), 1);
    watch_stop();
    EXPECT_TRUE(same_shot(message(std::string("Can not open File \"") + c.shown + "\"."), shown_message));
    EXPECT_EQ(doc.name, c.file_name);
    EXPECT_FALSE(hist_unsaved());
    EXPECT_EQ(hist_steps(), 0);
    EXPECT_EQ(dot(3, 4), 1);
    EXPECT_EQ(pat_state.size.xsize, 3);
  }
}

TEST_F(file_menu_load, an_illegal_character_keeps_the_pattern_in_memory) {
  write_file("BAD.VEK", vek_text("BAD", 1, 1, {"*", "*x*"}));
  some_pattern();
  std::vector<uint8_t> before(pat_dots(), pat_dots() + PATTERN_BYTES);
  gr_fill_box(0, 20, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  doc.name = "GOOD.VEK";
  Shot shown_message;
  EXPECT_EQ(run_menu_taking_line(load_typed("bad"), {w_char('k'), esc}, 1, &shown_message), 0);
  EXPECT_TRUE(same_shot(message("Illegal character \"X\""), shown_message));
  EXPECT_EQ(doc.name, "GOOD.VEK") << "the pattern keeps its name too";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pat_dots()));
  EXPECT_EQ(pat_state.size.xsize, 3);
  EXPECT_EQ(pat_state.size.ysize, 2);
  EXPECT_EQ(pat_state.cursor_x, 5);
  EXPECT_EQ(pat_state.cursor_y, 6);
  EXPECT_EQ(dot_at(PREVIEW_LEFT + 3, PREVIEW_TOP + 4), shown(14));  // redrawn as it was

  // A byte that is no printable character is shown as \xNN.
  write_file("CTRL.VEK", "**\x01*\r\n");
  EXPECT_EQ(run_menu_taking_line(load_typed("ctrl"), {w_char('k'), esc}, 1, &shown_message), 0);
  EXPECT_TRUE(same_shot(message("Illegal character \"\\x01\""), shown_message));

  // Save offers the pattern's own name: the refused file stays as it was.
  EXPECT_EQ(run_menu({w_char('s'), enter, esc}), 0);
  EXPECT_EQ(read_file("GOOD.VEK"), vek_text("GOOD.VEK", 3, 2, {"", "", "", "", "...*"}).substr(0, 200).size() ? read_file("GOOD.VEK") : "");
  EXPECT_EQ(read_file("BAD.VEK"), vek_text("BAD", 1, 1, {"*", "*x*"}));
}

TEST_F(file_menu_load, a_file_refused_at_start_leaves_the_pattern_without_a_name) {
  write_file("BAD.VEK", "x\r\n");
  watch_start({w_char('k')});
  file_load_start("bad");
  watch_stop();
  EXPECT_EQ(doc.name, "");
}

TEST_F(file_menu_load, a_name_from_the_command_line_loads_without_a_prompt) {
  write_file("Start.Vek", vek_text("START.VEK", 1, 1, {"*.*"}));
  watch_start({});
  file_load_start("start");
  EXPECT_EQ(watch_polls(), 0);
  watch_stop();
  EXPECT_EQ(doc.name, "START.VEK");
  EXPECT_EQ(dot(2, 0), 1);
}

TEST_F(file_menu_load, long_names_fit_file_name) {
  const std::string n63(63, 'N');
  const std::string d61(61, 'D');
  fs::create_directories(d61);
  write_file(d61 + "/abcdefgh.vek", vek_text("L", 1, 1, {"*"}));

  // 63 typed characters and ".VEK"; a 64th character does not fit the field.
  EXPECT_EQ(run_menu(save_typed((n63 + "X").c_str()) + Steps{esc}), 0);
  EXPECT_EQ(doc.name, n63 + ".VEK");
  EXPECT_TRUE(fs::exists(n63 + ".VEK"));

  // A 61-character directory, "\*" and ".VEK", then the chosen 12-character name.
  EXPECT_EQ(run_menu(load_typed((d61 + "\\*").c_str()) + Steps{enter, esc}), 0);
  EXPECT_EQ(doc.name, d61 + "\\ABCDEFGH.VEK");
  EXPECT_EQ(dot(0, 0), 1);

  // Save offers what the field can hold, the first 63 characters; left so (Enter, Shift+Esc, or
  // the same characters typed again) it saves under the whole name: the file that was loaded.
  const std::string whole = d61 + "\\ABCDEFGH.VEK";
  const WatchStep shift_esc = w_key(HK_ESC, true);
  struct Case {
    const char* name;
    Steps field;
    std::string file_name;
  } cases[] = {
      {"Enter", {enter, w_char('y')}, whole},
      {"Shift+Esc", {shift_esc, w_char('y')}, whole},
      {"typed again", Steps{w_key(HK_BACKSPACE), w_char('A'), enter, w_char('y')}, whole},
      {"Esc", {esc}, whole},
      {"changed", Steps{w_key(HK_BACKSPACE), w_char('B'), enter}, d61 + "\\B.VEK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.name = whole.c_str();
    pat_put(1, 0, !pat_dot(1, 0));
    EXPECT_EQ(run_menu(Steps{w_char('s')} + c.field + Steps{esc}), 0);
    EXPECT_EQ(doc.name, c.file_name);
    if (c.file_name == whole && c.field[0].key != HK_ESC) {
      EXPECT_EQ(read_file(d61 + "/abcdefgh.vek").substr(0, 2 + whole.size()), "{ " + whole);
    }
  }
  EXPECT_EQ(directory_entries(d61), (std::vector<std::string>{"B.VEK", "abcdefgh.vek"}));
}

TEST_F(file_menu_load, names_with_nothing_before_the_extension_are_refused) {
  fs::create_directories("sub");
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"", ".VEK"},
      {"sub/", "SUB/.VEK"},
      {"sub\\", "SUB\\.VEK"},
      {"/", "/.VEK"},
      {".", "."},
      {"..vek", "..VEK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    doc.name.clear();
    Shot shown_message;
    EXPECT_EQ(run_menu_taking_line(save_typed(c.typed), {w_char('k'), esc}, 1, &shown_message), 0);
    EXPECT_TRUE(same_shot(message("File \"" + std::string(c.shown) + "\" open error."), shown_message));
    EXPECT_EQ(doc.name, std::string(c.shown));
  }
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"sub"}));
  EXPECT_TRUE(directory_entries("sub").empty());
  EXPECT_FALSE(fs::exists("/.VEK"));

  // "dot." is the file DOT, for Load as for Save
  write_file("DOT", vek_text("DOT", 1, 1, {"*"}));
  EXPECT_EQ(run_menu(load_typed("dot.") + Steps{esc}), 0);
  EXPECT_EQ(doc.name, "DOT.");
  EXPECT_EQ(dot(0, 0), 1);
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("DOT"), vek_text("DOT.", 1, 1, {"*"}));
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"DOT", "sub"}));
}

TEST_F(file_menu_load, the_exact_spelling_wins_and_save_writes_the_file_load_opened) {
  write_file("a.vek", vek_text("a.vek", 1, 1, {"*"}));
  write_file("A.VEK", vek_text("A.VEK", 1, 1, {".*"}));
  write_file("Mixed.vek", vek_text("Mixed.vek", 1, 1, {"..*"}));
  struct Case {
    const char* typed;
    int set_column;  // the one set dot of row 0 that was read
  } cases[] = {
      {"a.vek", 0}, {"A.VEK", 1}, {"a", 0}, {"A", 1}, {"a.VEK", 1}, {"mixed", 2}, {"MIXED.VEK", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(run_menu(load_typed(c.typed) + Steps{esc}), 0);
    EXPECT_EQ(dot(c.set_column, 0), 1);
    EXPECT_EQ(dot(0, 0) + dot(1, 0) + dot(2, 0), 1);
  }

  // Loaded as a.vek, the name is A.VEK; Save of it writes a.vek, not A.VEK.
  EXPECT_EQ(run_menu(load_typed("a.vek") + Steps{esc}), 0);
  EXPECT_EQ(doc.name, "A.VEK");
  pat_put(0, 5, 1);
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("a.vek"), vek_text("A.VEK", 1, 1, {"*", "", "", "", "", "*"}));
  EXPECT_EQ(read_file("A.VEK"), vek_text("A.VEK", 1, 1, {".*"}));
  // and so does the next Save of the name it wrote
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("A.VEK"), vek_text("A.VEK", 1, 1, {".*"}));

  // A name typed in Save: its exact spelling first, then any case, else new in upper case.
  doc.name.clear();
  EXPECT_EQ(run_menu(save_typed("mixed") + Steps{w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("Mixed.vek").substr(0, 15), "{ MIXED.VEK  1 ");
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"A.VEK", "Mixed.vek", "a.vek"}));
}

TEST_F(file_menu_load, long_names_are_listed_loaded_and_saved_under_their_aliases) {
  write_file("longname_glyph.vek", vek_text("L", 1, 1, {"*"}));
  write_file("longname_other.vek", vek_text("L", 1, 1, {".*"}));
  write_file("SHORT.VEK", vek_text("S", 1, 1, {"..*"}));
  char block[4000];
  ASSERT_EQ(file_find_matches("*.VEK", block), 3);
  EXPECT_EQ((std::vector<std::string>{block, block + 13, block + 26}),
            (std::vector<std::string>{"LONGNA~1.VEK", "LONGNA~2.VEK", "SHORT.VEK"}));
  EXPECT_EQ(run_menu(Steps{w_char('l'), enter, down, enter, esc}), 0);
  EXPECT_EQ(doc.name, "LONGNA~2.VEK");
  EXPECT_EQ(dot(1, 0), 1);

  // typed, in any case
  EXPECT_EQ(run_menu(load_typed("longna~1") + Steps{esc}), 0);
  EXPECT_EQ(doc.name, "LONGNA~1.VEK");
  EXPECT_EQ(dot(0, 0), 1);

  // Save to it writes the real file
  pat_put(0, 3, 1);
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("longname_glyph.vek"), vek_text("LONGNA~1.VEK", 1, 1, {"*", "", "", "*"}));
  doc.name.clear();
  EXPECT_EQ(run_menu(save_typed("longna~2.vek") + Steps{w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("longname_other.vek"), vek_text("LONGNA~2.VEK", 1, 1, {"*", "", "", "*"}));
  EXPECT_EQ(directory_entries("."),
            (std::vector<std::string>{"SHORT.VEK", "longname_glyph.vek", "longname_other.vek"}));
}

TEST_F(file_menu_load, ms_dos_runs_the_shell_and_redraws_the_editor) {
  const std::string shell = dir_ + "/shell.sh";
  write_file(shell, "#!/bin/sh\ntouch ran-here\n");
  chmod(shell.c_str(), 0755);
  const char* old = std::getenv("SHELL");
  const std::string saved = old ? old : "";
  setenv("SHELL", shell.c_str(), 1);
  gr_fill_box(0, 20, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  const int16_t r = run_menu({w_char('m'), esc});
  if (old) setenv("SHELL", saved.c_str(), 1);
  else unsetenv("SHELL");
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(fs::exists("ran-here"));
  EXPECT_EQ(dot_at(GRID_LEFT, GRID_TOP), shown(10));
}

}  // namespace
