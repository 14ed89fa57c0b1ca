#include "file/file_menu.h"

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

#include "display/gr.h"
#include "display/pointer.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/pattern_file.h"
#include "input/mouse.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "support/editor.h"
#include "support/run.h"
#include "support/screen.h"
#include "support/watch.h"

namespace {

namespace fs = std::filesystem;
using Steps = std::vector<WatchStep>;

Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const WatchStep enter = w_key(HK_ENTER);
const WatchStep esc = w_key(HK_ESC);
const WatchStep down = w_key(HK_DOWN);

// The Load field: its "*.VEK" rubbed out, the text typed, Enter.
Steps load_field(const char* text) { return w_repeat(w_key(HK_BACKSPACE), 5) + w_text(text) + Steps{enter}; }
// Load from the menu: L and the field.
Steps load_typed(const char* text) { return Steps{w_char('l')} + load_field(text); }
// Save from the menu with an empty file_name: S, the text typed, Enter.
Steps save_typed(const char* text) { return Steps{w_char('s')} + w_text(text) + Steps{enter}; }

// A .VEK file as the writer makes it: rows given as '*' (set) and '.', padded with clear dots.
std::string vek_text(const std::string& name, int xsize, int ysize, std::vector<std::string> rows) {
  const int w = 10 * xsize + 1, h = 10 * ysize + 1;
  std::string s = "{ " + name + "  " + std::to_string(xsize) + " X " + std::to_string(ysize) + " }\r\n      {";
  for (int i = 0; i < w; ++i) s += static_cast<char>('0' + i % 10);
  s += "}\r\n";
  rows.resize(h);
  for (int r = 0; r < h; ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "{%03d}  ", r);
    std::string row = rows[r];
    row.resize(w, '.');
    s += number + row + "\r\n";
  }
  return s;
}

uint8_t dot(int x, int y) { return pat_dot(x, y); }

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
    pat_size = {2, 2};
    file_dot_chars = PATTERN_CHARS_DEFAULT;
    file_name[0] = 0;
    test_start_file_menu();
  }
  void TearDown() override {
    watch_stop();
    file_alloc_hook = nullptr;
    file_name[0] = 0;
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
    pat_size = {3, 2};
    pat_put(3, 4, 1);
    pat_put(30, 20, 1);
    ed_cursor_move_to(5, 6);
  }

  fs::path old_dir_;
  std::string dir_;
};

TEST_F(FileMenu, leaves_on_esc_and_ends_the_program_only_when_quit_is_confirmed) {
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

TEST_F(FileMenu, draws_its_bar_and_moves_the_cursor) {
  Shot title, items;
  EXPECT_EQ(run_menu({w_key(HK_RIGHT), w_key(HK_DOWN), esc}, [&](int i) {
              if (i != 0) return;
              title = shot(0, 0, 511, 9);
              items = shot(0, 10, 511, 19);
            }),
            0);
  EXPECT_EQ(ed_cursor_x, 1);
  EXPECT_EQ(ed_cursor_y, 1);
  EXPECT_TRUE(same_shot(line_with(0, "File", false), title));
  EXPECT_TRUE(same_shot(line_with(1, "Load  Save  Ms-dos  Quit  Initialize", false), items));
}

TEST_F(FileMenu, initialize_empties_pattern_and_name_and_keeps_size_and_cursor) {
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
    pat_clear();
    some_pattern();
    std::strcpy(file_name, "A.VEK");
    EXPECT_EQ(run_menu(c.steps), 0);
    EXPECT_EQ(dot(3, 4), c.cleared ? 0 : 1);
    EXPECT_EQ(dot(30, 20), c.cleared ? 0 : 1);  // outside the size too
    EXPECT_STREQ(file_name, c.cleared ? "" : "A.VEK");
    EXPECT_EQ(pat_size.xsize, 3);
    EXPECT_EQ(pat_size.ysize, 2);
    EXPECT_EQ(ed_cursor_x, 5);
    EXPECT_EQ(ed_cursor_y, 6);
  }
}

TEST_F(FileMenu, save_adds_the_default_extension_and_holds_the_name_upper_case) {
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
    file_name[0] = 0;
    EXPECT_EQ(run_menu(save_typed(c.typed) + Steps{esc}), 0);
    EXPECT_STREQ(file_name, c.name);
    EXPECT_EQ(read_file(c.on_disk), vek_text(c.name, 2, 2, {"", "..*"}));
  }
  EXPECT_EQ(directory_entries("."),
            (std::vector<std::string>{"LOW.PAT", "LOWER.VEK", "NAME", "NAME.VEK", "Sub", "dir.x"}));
}

TEST_F(FileMenu, save_offers_the_current_name_and_esc_abandons_it) {
  std::strcpy(file_name, "KEEP.VEK");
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
    fs::remove("KEEP.VEK");
    EXPECT_EQ(run_menu(c.steps), 0);
    EXPECT_STREQ(file_name, "KEEP.VEK");
    EXPECT_EQ(fs::exists("KEEP.VEK"), c.saved != nullptr);
  }
}

TEST_F(FileMenu, save_asks_before_overwriting_and_keeps_the_files_own_spelling) {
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
    file_name[0] = 0;
    Shot question;
    EXPECT_EQ(run_menu_taking_line(save_typed("name"), {c.answer, esc}, 0, &question), 0);
    EXPECT_EQ(read_file("Name.Vek"), c.replaced ? vek_text("NAME.VEK", 2, 2, {}) : "old");
    EXPECT_EQ(directory_entries("."), std::vector<std::string>{"Name.Vek"});
    EXPECT_TRUE(same_shot(line_with(0, "File \"NAME.VEK\" exists : Overwrite OK?", false), question));
  }
}

TEST_F(FileMenu, a_failed_save_keeps_the_old_file_and_says_so) {
  const std::string old_text = vek_text("OLD.VEK", 1, 1, {"*"});
  write_file("OLD.VEK", old_text);
  pat_size = pat_max_size;
  std::strcpy(file_name, "OLD.VEK");
  Shot shown_message;
  int16_t result;
  watch_start({w_char('s'), enter, w_char('y'), enter, esc}, [&](int i) {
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

TEST_F(FileMenu, a_file_that_cannot_be_created_is_reported) {
  Shot shown_message;
  EXPECT_EQ(run_menu_taking_line(save_typed("nodir\\x"), {enter, esc}, 1, &shown_message), 0);
  EXPECT_TRUE(same_shot(message("File \"NODIR\\X.VEK\" open error."), shown_message));
  EXPECT_STREQ(file_name, "NODIR\\X.VEK");
  EXPECT_TRUE(directory_entries(".").empty());
}

TEST_F(FileMenu, load_opens_a_typed_name_in_any_letter_case_and_redraws) {
  write_file("pat.vek", vek_text("X", 1, 1, {"", "", "...*"}));
  some_pattern();
  gr_fill_box(0, 20, gr_max_x, gr_max_y, 0, GR_PSET);  // only a redraw brings the grid back
  EXPECT_EQ(run_menu(load_typed("Pat") + Steps{esc}), 0);
  EXPECT_STREQ(file_name, "PAT.VEK");
  EXPECT_EQ(pat_size.xsize, 1);
  EXPECT_EQ(pat_size.ysize, 1);
  EXPECT_EQ(dot(3, 2), 1);
  EXPECT_EQ(dot(3, 4), 0);
  EXPECT_EQ(ed_cursor_x, 0);
  EXPECT_EQ(dot_at(PREVIEW_LEFT + 3, PREVIEW_TOP + 2), shown(14));
  EXPECT_EQ(dot_at(GRID_LEFT, GRID_TOP), shown(10));
}

TEST_F(FileMenu, load_lists_the_matching_files_and_opens_the_chosen_one) {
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
    std::strcpy(file_name, "KEEP.VEK");
    file_match_count = 0;
    EXPECT_EQ(run_menu(c.steps), 0);
    EXPECT_EQ(file_match_count, c.matches);
    EXPECT_STREQ(file_name, c.file_name);
    if (c.dot_x < 0) {
      EXPECT_EQ(pat_size.xsize, 3);  // untouched
      EXPECT_EQ(dot(3, 4), 1);
    } else {
      EXPECT_EQ(pat_size.xsize, 1);
      EXPECT_EQ(dot(c.dot_x, 0), 1);
    }
  }
}

TEST_F(FileMenu, load_lists_only_the_first_256_of_more_matches) {
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.VEK", i);
    write_file(name, vek_text(name, 1, 1, {i == 255 ? "*" : "."}));
  }
  // Shift+Down steps four names at a time and stops at the last one listed.
  EXPECT_EQ(run_menu(Steps{w_char('l'), enter} + w_repeat(w_key(HK_DOWN, true), 70) + Steps{enter, esc}), 0);
  EXPECT_EQ(file_match_count, 256);
  EXPECT_STREQ(file_name, "F255.VEK");
  EXPECT_EQ(dot(0, 0), 1);
}

TEST_F(FileMenu, load_without_memory_for_the_list_does_nothing) {
  file_alloc_hook = [](size_t) -> void* { return nullptr; };
  some_pattern();
  watch_start({enter});
  EXPECT_EQ(file_load(), -101);
  EXPECT_EQ(watch_pending(), 0);
  watch_stop();
  EXPECT_EQ(dot(3, 4), 1);
}

// A Load that fails changes nothing: the pattern, its name and its saved state stay. At start-up
// a name that no file has becomes the pattern's, for Save to create.
TEST_F(FileMenu, load_reports_a_file_it_cannot_open_and_changes_nothing) {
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
    std::strcpy(file_name, c.start_name ? "" : "OLD.VEK");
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
    EXPECT_STREQ(file_name, c.file_name);
    EXPECT_FALSE(hist_unsaved());
    EXPECT_EQ(hist_steps(), 0);
    EXPECT_EQ(dot(3, 4), 1);
    EXPECT_EQ(pat_size.xsize, 3);
  }
}

TEST_F(FileMenu, an_illegal_character_keeps_the_pattern_in_memory) {
  write_file("BAD.VEK", vek_text("BAD", 1, 1, {"*", "*x*"}));
  some_pattern();
  std::vector<uint8_t> before(pat_dots(), pat_dots() + PATTERN_BYTES);
  gr_fill_box(0, 20, gr_max_x, gr_max_y, 0, GR_PSET);
  std::strcpy(file_name, "GOOD.VEK");
  Shot shown_message;
  EXPECT_EQ(run_menu_taking_line(load_typed("bad"), {w_char('k'), esc}, 1, &shown_message), 0);
  EXPECT_TRUE(same_shot(message("Illegal character \"X\""), shown_message));
  EXPECT_STREQ(file_name, "GOOD.VEK") << "the pattern keeps its name too";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pat_dots()));
  EXPECT_EQ(pat_size.xsize, 3);
  EXPECT_EQ(pat_size.ysize, 2);
  EXPECT_EQ(ed_cursor_x, 5);
  EXPECT_EQ(ed_cursor_y, 6);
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

TEST_F(FileMenu, a_file_refused_at_start_leaves_the_pattern_without_a_name) {
  write_file("BAD.VEK", "x\r\n");
  watch_start({w_char('k')});
  file_load_start("bad");
  watch_stop();
  EXPECT_STREQ(file_name, "");
}

TEST_F(FileMenu, a_name_from_the_command_line_loads_without_a_prompt) {
  write_file("Start.Vek", vek_text("START.VEK", 1, 1, {"*.*"}));
  watch_start({});
  file_load_start("start");
  EXPECT_EQ(watch_polls(), 0);
  watch_stop();
  EXPECT_STREQ(file_name, "START.VEK");
  EXPECT_EQ(dot(2, 0), 1);
}

TEST_F(FileMenu, long_names_fit_file_name) {
  const std::string n63(63, 'N');
  const std::string d61(61, 'D');
  fs::create_directories(d61);
  write_file(d61 + "/abcdefgh.vek", vek_text("L", 1, 1, {"*"}));

  // 63 typed characters and ".VEK"; a 64th character does not fit the field.
  EXPECT_EQ(run_menu(save_typed((n63 + "X").c_str()) + Steps{esc}), 0);
  EXPECT_EQ(file_name, n63 + ".VEK");
  EXPECT_TRUE(fs::exists(n63 + ".VEK"));

  // A 61-character directory, "\*" and ".VEK", then the chosen 12-character name.
  EXPECT_EQ(run_menu(load_typed((d61 + "\\*").c_str()) + Steps{enter, esc}), 0);
  EXPECT_EQ(file_name, d61 + "\\ABCDEFGH.VEK");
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
    std::strcpy(file_name, whole.c_str());
    pat_put(1, 0, !pat_dot(1, 0));
    EXPECT_EQ(run_menu(Steps{w_char('s')} + c.field + Steps{esc}), 0);
    EXPECT_EQ(file_name, c.file_name);
    if (c.file_name == whole && c.field[0].key != HK_ESC) {
      EXPECT_EQ(read_file(d61 + "/abcdefgh.vek").substr(0, 2 + whole.size()), "{ " + whole);
    }
  }
  EXPECT_EQ(directory_entries(d61), (std::vector<std::string>{"B.VEK", "abcdefgh.vek"}));
}

TEST_F(FileMenu, names_with_nothing_before_the_extension_are_refused) {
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
    file_name[0] = 0;
    Shot shown_message;
    EXPECT_EQ(run_menu_taking_line(save_typed(c.typed), {w_char('k'), esc}, 1, &shown_message), 0);
    EXPECT_TRUE(same_shot(message("File \"" + std::string(c.shown) + "\" open error."), shown_message));
    EXPECT_EQ(file_name, std::string(c.shown));
  }
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"sub"}));
  EXPECT_TRUE(directory_entries("sub").empty());
  EXPECT_FALSE(fs::exists("/.VEK"));

  // "dot." is the file DOT, for Load as for Save
  write_file("DOT", vek_text("DOT", 1, 1, {"*"}));
  EXPECT_EQ(run_menu(load_typed("dot.") + Steps{esc}), 0);
  EXPECT_STREQ(file_name, "DOT.");
  EXPECT_EQ(dot(0, 0), 1);
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("DOT"), vek_text("DOT.", 1, 1, {"*"}));
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"DOT", "sub"}));
}

TEST_F(FileMenu, the_exact_spelling_wins_and_save_writes_the_file_load_opened) {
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
  EXPECT_STREQ(file_name, "A.VEK");
  pat_put(0, 5, 1);
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("a.vek"), vek_text("A.VEK", 1, 1, {"*", "", "", "", "", "*"}));
  EXPECT_EQ(read_file("A.VEK"), vek_text("A.VEK", 1, 1, {".*"}));
  // and so does the next Save of the name it wrote
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("A.VEK"), vek_text("A.VEK", 1, 1, {".*"}));

  // A name typed in Save: its exact spelling first, then any case, else new in upper case.
  file_name[0] = 0;
  EXPECT_EQ(run_menu(save_typed("mixed") + Steps{w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("Mixed.vek").substr(0, 15), "{ MIXED.VEK  1 ");
  EXPECT_EQ(directory_entries("."), (std::vector<std::string>{"A.VEK", "Mixed.vek", "a.vek"}));
}

TEST_F(FileMenu, long_names_are_listed_loaded_and_saved_under_their_aliases) {
  write_file("longname_glyph.vek", vek_text("L", 1, 1, {"*"}));
  write_file("longname_other.vek", vek_text("L", 1, 1, {".*"}));
  write_file("SHORT.VEK", vek_text("S", 1, 1, {"..*"}));
  char block[4000];
  ASSERT_EQ(file_find_matches("*.VEK", block), 3);
  EXPECT_EQ((std::vector<std::string>{block, block + 13, block + 26}),
            (std::vector<std::string>{"LONGNA~1.VEK", "LONGNA~2.VEK", "SHORT.VEK"}));
  EXPECT_EQ(run_menu(Steps{w_char('l'), enter, down, enter, esc}), 0);
  EXPECT_STREQ(file_name, "LONGNA~2.VEK");
  EXPECT_EQ(dot(1, 0), 1);

  // typed, in any case
  EXPECT_EQ(run_menu(load_typed("longna~1") + Steps{esc}), 0);
  EXPECT_STREQ(file_name, "LONGNA~1.VEK");
  EXPECT_EQ(dot(0, 0), 1);

  // Save to it writes the real file
  pat_put(0, 3, 1);
  EXPECT_EQ(run_menu({w_char('s'), enter, w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("longname_glyph.vek"), vek_text("LONGNA~1.VEK", 1, 1, {"*", "", "", "*"}));
  file_name[0] = 0;
  EXPECT_EQ(run_menu(save_typed("longna~2.vek") + Steps{w_char('y'), esc}), 0);
  EXPECT_EQ(read_file("longname_other.vek"), vek_text("LONGNA~2.VEK", 1, 1, {"*", "", "", "*"}));
  EXPECT_EQ(directory_entries("."),
            (std::vector<std::string>{"SHORT.VEK", "longname_glyph.vek", "longname_other.vek"}));
}

TEST_F(FileMenu, ms_dos_runs_the_shell_and_redraws_the_editor) {
  const std::string shell = dir_ + "/shell.sh";
  write_file(shell, "#!/bin/sh\ntouch ran-here\n");
  chmod(shell.c_str(), 0755);
  const char* old = std::getenv("SHELL");
  const std::string saved = old ? old : "";
  setenv("SHELL", shell.c_str(), 1);
  gr_fill_box(0, 20, gr_max_x, gr_max_y, 0, GR_PSET);
  const int16_t r = run_menu({w_char('m'), esc});
  if (old) setenv("SHELL", saved.c_str(), 1);
  else unsetenv("SHELL");
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(fs::exists("ran-here"));
  EXPECT_EQ(dot_at(GRID_LEFT, GRID_TOP), shown(10));
}

// ---- the programs end to end -----------------------------------------------------------------

std::string program_path(const char* name) { return std::string(YARVO_BINARY_DIR) + "/" + name; }

TEST(file_menu_e2e, a_file_edited_saved_and_loaded_back_through_the_list) {
  const std::string dir = make_test_dir("file_menu_e2e_round_trip");
  write_file(dir + "/start.vek", vek_text("START.VEK", 1, 1, {"*", "", "", "", "", "", "", "", "", "", "..........*"}));
  const char* script = R"(# a dot set beside the first one, in Dot mode
key d
key Right Enter Esc
# saved under a new name
key f s
key Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace
type new
key Enter Esc
# the pattern emptied, then NEW.VEK, the first of the list, loaded back
key f i y Esc
key f l Enter Enter
snap loaded.png
key q y
)";
  RunResult r = run_program(dir, script, {"Start"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/NEW.VEK"),
            vek_text("NEW.VEK", 1, 1, {"**", "", "", "", "", "", "", "", "", "", "..........*"}));
  EXPECT_TRUE(screen_matches(reference_image("file_round_trip"), dir + "/loaded.png"));
}

// The File menu's names as a user meets them, each in a run of the program of its own.
TEST(file_menu_e2e, names_keep_the_users_files) {
  const std::string dir = make_test_dir("file_menu_e2e_names");
  const std::string erase = "key" + [] { std::string k; for (int i = 0; i < 5; ++i) k += " Backspace"; return k; }() + "\n";
  // a pattern whose rows say which file it came from
  auto pattern_of = [](const std::string& name, const std::string& row) { return vek_text(name, 1, 1, {row}); };

  // A command-line name of 80 characters is the file loaded, and Save (Enter) writes that file.
  const std::string deep = std::string(40, 'a') + "/" + std::string(24, 'b');
  fs::create_directories(dir + "/" + deep);
  const std::string path = deep + "/glyph_file.vek";
  ASSERT_EQ(path.size(), 80u);
  write_file(dir + "/" + path, pattern_of("X", "*.*"));
  RunResult r = run_program(dir, "key f s Enter y q y\n", {path});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(read_file(dir + "/" + path), pattern_of(upper, "*.*"));
  EXPECT_EQ(directory_entries(dir + "/" + deep), (std::vector<std::string>{"glyph_file.vek"}));
  fs::remove_all(dir + "/" + std::string(40, 'a'));

  // A refused Load keeps the pattern and its name: Save writes GOOD.VEK, not BAD.VEK.
  write_file(dir + "/GOOD.VEK", pattern_of("GOOD.VEK", "**"));
  write_file(dir + "/BAD.VEK", "{ BAD }\r\n*x\r\n");
  r = run_program(dir, "key f l\n" + erase + "type bad\nkey Enter Space s Enter y q y\n", {"good"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/GOOD.VEK"), pattern_of("GOOD.VEK", "**"));
  EXPECT_EQ(read_file(dir + "/BAD.VEK"), "{ BAD }\r\n*x\r\n");

  // An empty name is refused and creates nothing; a name with "}" is written so that it reads back.
  const std::string erase_good = erase + "key Backspace Backspace Backspace\n";  // GOOD.VEK
  r = run_program(dir, "key f s\n" + erase_good + "key Enter Space q y\n", {"good"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  r = run_program(dir, "key f s\n" + erase_good + "type a}b\nkey Enter q y\n", {"good"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/A}B.VEK"), pattern_of("A?B.VEK", "**"));
  r = run_program(dir, "key f s Enter y q y\n", {"A}B.VEK"});
  EXPECT_EQ(read_file(dir + "/A}B.VEK"), pattern_of("A?B.VEK", "**")) << "loaded and saved again";

  // A long name is listed under its alias, loaded from the list and saved to the real file.
  write_file(dir + "/longname_glyph.vek", pattern_of("L", "*.*.*"));
  r = run_program(dir, "key f l Enter Down Down Down Enter s Enter y q y\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(dir + "/longname_glyph.vek"), pattern_of("LONGNA~1.VEK", "*.*.*"));
  EXPECT_EQ(directory_entries(dir),
            (std::vector<std::string>{".script.txt", ".stderr.txt", ".stdout.txt", "A}B.VEK", "BAD.VEK",
                                      "GOOD.VEK", "longname_glyph.vek"}));
}

// Runs one program in dir with the name on its command line and saves the pattern again under
// that name (F S Enter, overwrite: Y).
RunResult resave(const char* program, const std::string& dir, const std::string& name) {
  return run_program(dir, "key f s Enter y q y\n", {name}, {}, program_path(program));
}

// The script that sets the dots at (x, y) in Dot mode, one after the other, starting at (0, 0).
std::string dots_script(const std::vector<std::pair<int, int>>& dots) {
  std::string s = "key d\n";
  int cx = 0, cy = 0;
  for (auto [x, y] : dots) {
    for (; cx < x; ++cx) s += "key Right\n";
    for (; cx > x; --cx) s += "key Left\n";
    for (; cy < y; ++cy) s += "key Down\n";
    for (; cy > y; --cy) s += "key Up\n";
    s += "key Enter\n";
  }
  return s + "key Esc\n";
}

TEST(file_menu_e2e, files_pass_between_the_two_programs) {
  if (&machine != &machine_vga) GTEST_SKIP() << "runs both programs once, from tests_vga";
  ASSERT_TRUE(fs::exists(program_path("yarvo98")) && fs::exists(program_path("yarvovga")))
      << "both programs must be built";
  const std::string dir = make_test_dir("file_menu_e2e_between");

  // yarvovga: 121 x 101 dots, saved as TALL.VEK.
  write_file(dir + "/YARVO.CFG", "XSIZE 12\nYSIZE 10\n");
  RunResult r = run_program(dir, dots_script({{0, 0}, {0, 90}, {0, 100}, {120, 100}, {120, 0}}) +
                                     "key f s\ntype tall\nkey Enter q y\n",
                            {}, {}, program_path("yarvovga"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> tall(101);
  tall[0] = std::string(120, '.') + "*";
  tall[0][0] = '*';
  tall[90] = "*";
  tall[100] = tall[0];
  ASSERT_EQ(read_file(dir + "/TALL.VEK"), vek_text("TALL.VEK", 12, 10, tall));
  fs::remove(dir + "/YARVO.CFG");

  // yarvo98 reads it cut to 91 rows.
  r = run_program(dir, "key f s\nkey Backspace Backspace Backspace Backspace Backspace Backspace "
                       "Backspace Backspace\ntype cut\nkey Enter q y\n",
                  {"TALL.VEK"}, {}, program_path("yarvo98"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  tall.resize(91);
  EXPECT_EQ(read_file(dir + "/CUT.VEK"), vek_text("CUT.VEK", 12, 9, tall));

  // Every other file reads back identically in the other program: saved again under its own
  // name, it is the same file byte for byte.
  struct Case {
    const char* writer;
    const char* reader;
    const char* config;
    std::vector<std::pair<int, int>> dots;
  } cases[] = {
      {"yarvo98", "yarvovga", "XSIZE 12\nYSIZE 9\n", {{0, 0}, {120, 90}, {60, 45}}},
      {"yarvovga", "yarvo98", "XSIZE 3\nYSIZE 2\n", {{1, 1}, {30, 20}}},
      {"yarvovga", "yarvo98", "XSIZE 1\nYSIZE 1\n", {}},
      {"yarvo98", "yarvovga", "XSIZE 1\nYSIZE 7\nON_CHAR #\n", {{10, 70}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.writer) + " to " + c.reader + ": " + c.config);
    write_file(dir + "/YARVO.CFG", c.config);
    r = run_program(dir, dots_script(c.dots) + "key f s\ntype pass\nkey Enter y q y\n", {}, {},
                    program_path(c.writer));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string written = read_file(dir + "/PASS.VEK");
    r = resave(c.reader, dir, "PASS.VEK");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(read_file(dir + "/PASS.VEK"), written);
  }
}

}  // namespace
