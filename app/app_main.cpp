#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/config.h"
#include "app/font_start.h"
#include "display/gr.h"
#include "display/pointer.h"
#include "editor/block.h"
#include "editor/cursor.h"
#include "editor/cursor_menu.h"
#include "editor/document.h"
#include "editor/dot_mode.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/undo.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "file/font_map.h"
#include "file/sample_line.h"
#include "file/glyph_font.h"
#include "file/recovery.h"
#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "base/chars.h"
#include "dos/dos.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "ui/ui.h"

const char app_title_text[] =
    "\x7F\x7F\x7F\x7F\x7F"
    "  Yarvo  Version 1.0  "
    "\x7F\x7F\x7F\x7F\x7F";
const char app_banner_text[] = "Yarvo Version 1.0  (C) 2026 The Yarvo authors";
constexpr int APP_EXIT_FAILURE = 255;
constexpr int APP_BANNER_MS = 1000;

static UiNext app_run_file_menu(int16_t) { return file_menu() ? UI_NEXT_LEAVE : UI_NEXT_REDRAW; }

// The main menu: every command draws its own bar and the main bar is drawn again when it
// returns. Esc only draws the bar again; the loop ends when Quit is confirmed in the File menu.
static constexpr UiCommand app_main_commands[] = {
    {"File", 'F', app_run_file_menu, 0},
    {"Dot", 'D', ui_redraw_after<ed_dot_mode>, 0},
    {"Edit", 'E', ui_redraw_after<ed_edit_menu>, 0},
    {"Option", 'O', ui_redraw_after<app_option_menu>, 0},
};
static constexpr UiMenuText app_main_text = ui_menu_text(app_main_commands);
const char* const (&app_main_labels)[4] = app_main_text.labels;
const char (&app_main_hotkeys)[4] = app_main_text.hotkeys;

// The keys of a font, in the main menu and in Dot mode: the font map's Tab, then the paging and
// width keys.
static UiNext app_font_keys(uint16_t flags, const InputEvent& e) {
  const UiNext map = file_font_map_key(flags, e);
  if (map != UI_NEXT_PASS) return map;
  const UiNext sample = file_sample_key(flags, e);
  return sample != UI_NEXT_PASS ? sample : file_font_key(flags, e);
}

// After a Save, the font's checks and the sample line's glyphs read again.
static void app_after_save() {
  file_font_check_cell();
  file_sample_forget();
  file_sample_draw();
}

// Over the grid's own hooks the main menu takes the font's keys.
static UiNext app_main_other_events(uint16_t flags, const InputEvent& e) {
  const UiNext keys = ed_menu_keys(flags, e);
  return keys != UI_NEXT_PASS ? keys : app_font_keys(flags, e);
}
static constexpr UiMenuHooks app_main_hooks = {ed_cursor_step, app_main_other_events};

static constexpr UiMenu app_main_table = ui_menu_of(
    {.title = app_title_text, .emphasis = true, .esc_leaves = false, .hooks = &app_main_hooks},
    app_main_commands, app_main_text);

// What the host shows of the pattern: its file as it is on disk (its name as held until it has
// one there) and whether it has unsaved changes.
static void app_describe_document(HostDocument* shown) {
  const std::string& disk = doc_disk_path();
  shown->file_name = disk.empty() ? doc.name.c_str() : disk.c_str();
  shown->unsaved = !doc.saved;
  shown->glyph = file_font_glyph_text();
}

// The close question's Save, over whatever the screen shows at the time: the two lines of the bar
// that Save's field and messages draw on come back as they were when the program goes on.
static int app_close_save() {
  const UiWholeScreen whole;
  const uint8_t color = gr_state.color;
  constexpr int16_t bar_bottom = 19;
  GrSavedRect under;
  gr_save_rect(0, 0, gr_state.max_x, bar_bottom, &under);
  const int16_t saved = file_save_on_close();
  gr_restore_rect(0, 0, under);
  gr_set_color(color);
  return saved;
}

void app_reset_state() {
  host_install(nullptr);
  kbd_reset();
  mouse_driver_install(false);
  ms_state_reset();
  ev_state_reset();
  ms_pointer_reset();
  pat_state_reset();
  doc_reset();
  ed_block_reset();
  ed_dot = DotState{};
  file_state = FileMenuState{};
  snd_state = SndState{};
  gr_state_reset();
  hist_set_limits(HIST_MAX_STEPS, HIST_MAX_BYTES);
  hist_reset();
}

int app_main(int argc, char** argv) {
  host_set_document_source(app_describe_document);
  host_set_close_save(app_close_save);
  host_set_recovery(file_recover);
  grid_set_cell_source(file_font_cell);
  ed_dot_set_other_events(app_font_keys);
  ed_set_save_key(file_save_key);
  grid_set_after_draw(file_sample_draw);
  file_set_hooks({.after_save = app_after_save,
                  .after_load = file_font_take_width,
                  .load_folder = file_font_load_folder,
                  .list_chars = file_font_list_chars});
  if (cfg_read() == 0) return APP_EXIT_FAILURE;
  if (pat_alloc() == 0) {
    std::fputs("Memory allocation error\n", stdout);
    std::fflush(stdout);
    return APP_EXIT_FAILURE;
  }
  // A font or a glyph directory named on the command line gives the glyph to open; a font is taken
  // apart now, before the screen is taken.
  std::string start_name;
  const bool open_start = argc == 2 && app_start_name(argv[1], &start_name);
  file_recovery_notice(open_start ? start_name : "");
  gr_init();
  // No critical-error handler here: a failing file operation fails back to its caller, which
  // reports it.
  gr_set_color(14);
  gr_puts(100, 150, app_banner_text, GR_PSET);
  dos_delay_ms(APP_BANNER_MS);
  ms_init();  // without a mouse driver the keyboard alone drives the program
  ed_cursor_home();
  if (open_start) {
    file_load_start(start_name.c_str());  // reports a file it cannot load itself
  }
  // The history starts from the empty pattern, or from the file named on the command line.
  hist_reset();
  grid_redraw_all();
  ui_menu_run(app_main_table);
  gr_exit();
  return 0;
}
