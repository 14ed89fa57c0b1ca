/*
 * Runs the File menu in-process on scripted keys and checks what it returns, draws, writes to disk
 * and leaves in the editor's shared state. Each table row is one visit to the menu: its steps are
 * the keys in order, usually closing with the Esc that leaves the menu. The pattern, its size and
 * cursor, and doc.name outlive a visit, so loops set up again what an earlier row could have
 * changed. Screen captures are taken at a chosen step index, before that step's key has acted, and
 * compared with lines drawn for the purpose.
 */
#include "editor/document.h"
#include "file/file_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_menu_screen.h"

namespace {


using namespace file_menu_screen;
using file_menu_commands = FileMenu;  // the File menu over the grid, as the program shows it
namespace fs = std::filesystem;

// The result is 1 only after a confirmed Quit. A refused Quit already ends the menu with 0, so
// those rows need no closing Esc, whereas Esc in the pop-up closes just the pop-up and a second
// one is needed.
TEST_F(file_menu_commands, leaves_on_esc_and_ends_the_program_only_when_quit_is_confirmed) {
  struct Case {
    const char* name;
    Steps steps;
    int16_t result;
  } cases[] = {
      {"Esc", {esc}, 0},
      {"q answered n", {w_char('q'), w_char('n')}, 0},
      {"Q answered Y", {w_char('Q'), w_char('Y')}, 1},
      {"q answered Esc", {w_char('q'), esc}, 0},
      {"Quit through the pop-up, Yes", {enter, down, down, down, enter, w_char('y')}, 1},
      {"the pop-up's hot key q, Yes", {enter, w_char('q'), w_char('y')}, 1},
      {"the pop-up left with Esc, then Esc", {enter, esc, esc}, 0},
      {"letters that are no command", {w_char('x'), w_key(HK_BACKSPACE), esc}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_menu(c.steps), c.result);
  }
}

TEST_F(file_menu_commands, draws_its_bar_and_moves_the_cursor) {
  Shot title, items;
  EXPECT_EQ(run_menu({w_key(HK_RIGHT), w_key(HK_DOWN), esc}, [&](int i) {
              // Index 0 is before the first key, so the bar has to be there on entry. Text lines
              // are ten pixels high: rows 0 to 9 hold the title, 10 to 19 the items.
              if (i != 0) return;
              title = shot(0, 0, 511, 9);
              items = shot(0, 10, 511, 19);
            }),
            0);
  EXPECT_EQ(pat_state.cursor_x, 1);
  EXPECT_EQ(pat_state.cursor_y, 1);
  EXPECT_TRUE(same_shot(line_with(0, "File", false), title));
  EXPECT_TRUE(same_shot(line_with(1, "Load  Save  Ms-dos  Quit  Initialize", false), items));
}

TEST_F(file_menu_commands, initialize_empties_pattern_and_name_and_keeps_size_and_cursor) {
  struct Case {
    const char* name;
    Steps steps;
    bool cleared;
  } cases[] = {
      {"i answered y", {w_char('i'), w_char('y'), esc}, true},
      {"I answered N", {w_char('I'), w_char('N'), esc}, false},
      {"I answered Esc", {w_char('I'), esc, esc}, false},
      {"Initialize through the pop-up, Yes", {enter, down, down, down, down, enter, w_char('y'), esc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier row may have emptied the pattern, so it is built afresh for each one. Size and
    // cursor are checked in the refused rows as well.
    pat_clear();
    some_pattern();
    doc.name = "A.VEK";
    EXPECT_EQ(run_menu(c.steps), 0);
    EXPECT_EQ(dot(3, 4), c.cleared ? 0 : 1);
    EXPECT_EQ(dot(30, 20), c.cleared ? 0 : 1);  // outside the size too
    EXPECT_EQ(doc.name, c.cleared ? "" : "A.VEK");
    EXPECT_EQ(pat_state.size.xsize, 3);
    EXPECT_EQ(pat_state.size.ysize, 2);
    EXPECT_EQ(pat_state.cursor_x, 5);
    EXPECT_EQ(pat_state.cursor_y, 6);
  }
}

// Only a dot in the last part of the path counts as an extension: dir.x/name still gets .VEK.
// Directories that exist keep their spelling on disk, while the held name is upper case
// throughout.
TEST_F(file_menu_commands, save_adds_the_default_extension_and_holds_the_name_upper_case) {
  fs::create_directories("Sub");
  fs::create_directories("dir.x");
  struct Case {
    const char* typed;
    const char* on_disk;
    const char* name;  // file_name afterwards, also in the header
  } cases[] = {
      {"NAME", "NAME.VEK", "NAME.VEK"},
      {"NAME.", "NAME", "NAME."},  // no extension added, and the file is NAME
      {"lower", "LOWER.VEK", "LOWER.VEK"},
      {"low.pat", "LOW.PAT", "LOW.PAT"},
      {"sub\\x", "Sub/X.VEK", "SUB\\X.VEK"},
      {"dir.x/name", "dir.x/NAME.VEK", "DIR.X/NAME.VEK"},
  };
  pat_put(2, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Save offers the current name in its field, so it is emptied to let the result come from the
    // typed text alone.
    doc.name.clear();
    EXPECT_EQ(run_menu(save_typed(c.typed) + Steps{esc}), 0);
    EXPECT_EQ(doc.name, c.name);
    EXPECT_EQ(read_file(c.on_disk), vek_text(c.name, 2, 2, {"", "..*"}));
  }
  EXPECT_EQ(directory_entries("."),
            (std::vector<std::string>{"LOW.PAT", "LOWER.VEK", "NAME", "NAME.VEK", "Sub", "dir.x"}));
}

TEST_F(file_menu_commands, save_offers_the_current_name_and_esc_abandons_it) {
  doc.name = "KEEP.VEK";
  struct Case {
    const char* name;
    Steps steps;
    const char* saved;  // nullptr: nothing written
  } cases[] = {
      {"Enter saves under the name offered", {w_char('s'), enter, esc}, "KEEP.VEK"},
      {"Esc in the field", {w_char('s'), w_char('Z'), esc, esc}, nullptr},
      {"Shift+Esc goes on with the name offered", {w_char('s'), w_char('Z'), w_key(HK_ESC, true), esc},
       "KEEP.VEK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the file of an earlier row still there, Save would ask about overwriting, and these
    // steps hold no answer to that.
    fs::remove("KEEP.VEK");
    EXPECT_EQ(run_menu(c.steps), 0);
    EXPECT_EQ(doc.name, "KEEP.VEK");
    EXPECT_EQ(fs::exists("KEEP.VEK"), c.saved != nullptr);
  }
}

TEST_F(file_menu_commands, save_asks_before_overwriting_and_keeps_the_files_own_spelling) {
  struct Case {
    const char* name;
    WatchStep answer;
    bool replaced;
  } cases[] = {
      {"No", w_char('n'), false},
      {"Esc", esc, false},
      {"Yes", w_char('y'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("Name.Vek", "old");
    doc.name.clear();
    Shot question;
    EXPECT_EQ(run_menu_taking_line(save_typed("name"), {c.answer, esc}, 0, &question), 0);
    EXPECT_EQ(read_file("Name.Vek"), c.replaced ? vek_text("NAME.VEK", 2, 2, {}) : "old");
    // One entry proves that the answer Yes wrote into Name.Vek itself and made no NAME.VEK beside
    // it, though the question shows the upper-case name.
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"Name.Vek"});
    EXPECT_TRUE(same_shot(line_with(0, "File \"NAME.VEK\" exists : Overwrite OK?", false), question));
  }
}

TEST_F(file_menu_commands, a_failed_save_keeps_the_old_file_and_says_so) {
  const std::string old_text = vek_text("OLD.VEK", 1, 1, {"*"});
  write_file("OLD.VEK", old_text);
  // The largest size makes the saved text outgrow the 100-byte limit below, so the write fails
  // after the overwrite was confirmed.
  pat_state.size = pat_max_size;
  doc.name = "OLD.VEK";
  Shot shown_message;
  int16_t result;
  watch_start({w_char('s'), enter, w_char('y'), enter, esc}, [&](int i) {
    // Steps 0 to 2 choose Save, accept the name and confirm; the message is on screen when step 3,
    // the Enter that dismisses it, is due.
    if (i == 3) shown_message = shot(0, 10, 511, 19);
  });
  {
    FileSizeLimit limit(100);
    result = file_menu();
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(watch_overrun(), 0);
  EXPECT_EQ(watch_pending(), 0);
  EXPECT_EQ(watch_beeps(), 1);
  watch_stop();
  EXPECT_EQ(read_file("OLD.VEK"), old_text);
  EXPECT_EQ(directory_entries("."), std::vector<std::string>{"OLD.VEK"});
  EXPECT_TRUE(same_shot(message("File \"OLD.VEK\" write error."), shown_message));
}

TEST_F(file_menu_commands, a_file_that_cannot_be_created_is_reported) {
  Shot shown_message;
  EXPECT_EQ(run_menu_taking_line(save_typed("nodir\\x"), {enter, esc}, 1, &shown_message), 0);
  EXPECT_TRUE(same_shot(message("File \"NODIR\\X.VEK\" open error."), shown_message));
  // The typed name is held even though nothing was written, unlike a name abandoned with Esc.
  EXPECT_EQ(doc.name, "NODIR\\X.VEK");
  EXPECT_TRUE(directory_entries(".").empty());
}

}  // namespace
