#include "file/file_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/gr.h"
#include "editor/cursor.h"
#include "editor/cursor_menu.h"
#include "editor/document.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_names.h"
#include "pattern/pattern_file.h"
#include "input/events.h"
#include "dos/dos.h"
#include "base/alloc.h"
#include "base/printable.h"
#include "base/read_file.h"
#include "base/safe_write.h"
#include "ui/ui.h"

FileMenuState file_state;
static FileHooks file_hooks;

void file_set_hooks(const FileHooks& hooks) { file_hooks = hooks; }

static char* file_match_table[FILE_MAX_MATCHES];  // the list pop-up's labels, into the block

constexpr int FILE_MATCH_BLOCK_BYTES = 4000;
constexpr int FILE_MATCH_NAME_BYTES = 13;
constexpr int FILE_MESSAGE_BYTES = FILE_NAME_BYTES + 64;
// The most Load reads: far more than the largest pattern with comments takes, and little enough
// that a file of any size is refused at once.
constexpr long FILE_LOAD_MAX_BYTES = 16L << 20;

static const char* const file_prompt_labels[1] = {"filename? "};
static const char file_default_pattern[] = "*.VEK";

static void file_show_message(const char* format, const char* name) {
  char text[FILE_MESSAGE_BYTES];
  std::snprintf(text, sizeof text, format, name);
  ui_message_box(text);
}

int16_t file_find_matches(const char* pattern, char* block) {
  file_state.match_count = 0;
  char name[DOS_FIND_NAME_BYTES];
  DosFind* find = dos_find_first(pattern, name);
  if (!find) return 0;
  do {
    // A label the pop-up cannot show would make it choose item 0 unseen.
    if (std::strlen(name) > static_cast<size_t>(UI_POPUP_MAX_LABEL)) continue;
    char* slot = block + FILE_MATCH_NAME_BYTES * file_state.match_count;
    std::strncpy(slot, name, FILE_MATCH_NAME_BYTES - 1);
    slot[FILE_MATCH_NAME_BYTES - 1] = 0;
    file_match_table[file_state.match_count++] = slot;
  } while (file_state.match_count < FILE_MAX_MATCHES && dos_find_next(find, name));
  dos_find_close(find);
  return file_state.match_count;
}

// The list's lines in a glyph directory: each name, then two blanks and its glyph's character
// in a column of their own ("0041.VEK  A"); a name whose glyph has none stands alone. Empty
// outside a font, where the list shows the names alone.
static std::vector<std::string> file_list_lines(const std::string& dir) {
  const int16_t count = file_state.match_count;
  const std::string chars = file_hooks.list_chars ? file_hooks.list_chars(dir, file_match_table, count) : "";
  if (chars.size() != static_cast<size_t>(count)) return {};
  size_t width = 0;
  for (int16_t i = 0; i < count; ++i) width = std::max(width, std::strlen(file_match_table[i]));
  if (width + 3 > static_cast<size_t>(UI_POPUP_MAX_LABEL)) return {};
  std::vector<std::string> lines(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i) {
    std::string& line = lines[static_cast<size_t>(i)];
    line = file_match_table[i];
    if (chars[static_cast<size_t>(i)]) line += std::string(width + 2 - line.size(), ' ') + chars[static_cast<size_t>(i)];
  }
  return lines;
}

// Offers the names that match *name; on a choice *name becomes the typed drive and directory
// followed by the chosen name. 1 chosen, 0 none found or none chosen, -101 no memory.
static int16_t file_choose_match(std::string* name) {
  char* block = static_cast<char*>(mem_alloc(FILE_MATCH_BLOCK_BYTES));
  if (!block) return UI_NO_MEMORY;
  int16_t chosen = -1;
  const std::string dir = name->substr(0, file_last_element(*name));
  if (file_find_matches(name->c_str(), block) > 0) {
    const std::vector<std::string> lines = file_list_lines(dir);
    std::vector<const char*> labels(file_match_table, file_match_table + file_state.match_count);
    for (size_t i = 0; i < lines.size(); ++i) labels[i] = lines[i].c_str();
    chosen = ui_popup_menu(file_state.match_count, labels.data(), UI_POPUP_MAX_ROWS, 0, 20, nullptr);
  }
  if (chosen >= 0) *name = dir + file_match_table[chosen];
  std::free(block);
  return chosen >= 0;
}

enum FileLoaded { FILE_LOADED, FILE_NOT_OPENED, FILE_REFUSED };

// Load once the name is chosen: the file's pattern in place of the current one, as one step of
// the history. A file that cannot be opened, is too large or is refused changes nothing, the
// pattern's name and its saved state included (the message is shown).
static FileLoaded file_load_as(const FileName& name) {
  const std::string path = file_load_path(name);
  std::string bytes;
  const WholeReadResult got =
      path.empty() ? WHOLE_READ_CANNOT_OPEN : whole_read(path.c_str(), FILE_LOAD_MAX_BYTES, &bytes);
  if (got != WHOLE_READ_OK) {
    file_show_message(got == WHOLE_READ_TOO_BIG ? "File \"%s\" is too large." : "Can not open File \"%s\".",
                      name.held.c_str());
    return got == WHOLE_READ_TOO_BIG ? FILE_REFUSED : FILE_NOT_OPENED;
  }
  static Pattern loaded;
  const FileReadResult read = file_read_pattern(bytes, pat_max_size, file_state.dot_chars, &loaded);
  if (read.status != FILE_READ_OK) {
    // A byte that is no printable character is shown as \xNN.
    const std::string shown = printable_text(std::string(1, static_cast<char>(read.ch)));
    char text[32];
    std::snprintf(text, sizeof text, "Illegal character \"%s\"", shown.c_str());
    ui_message_box(text);
    return FILE_REFUSED;
  }
  hist_begin();
  doc.name = name.held;
  doc_remember(name.held, path);
  pat_install(loaded);
  ed_cursor_home();
  if (file_hooks.after_load) file_hooks.after_load();
  hist_end();
  hist_mark_saved();
  return FILE_LOADED;
}

// The question before the existing file of the pattern's name is replaced: true for Yes. Save
// asks it for every regular file of that name, also one it may not read.
static bool file_overwrite_ok() {
  char question[FILE_MESSAGE_BYTES];
  std::snprintf(question, sizeof question, "File \"%s\" exists : Overwrite OK?", doc.name.c_str());
  return ui_confirm(question) == 0;
}

int16_t file_load_named(const char* name) {
  if (std::strlen(name) > static_cast<size_t>(FILE_PATH_MAX)) {
    // No file has such a name.
    file_show_message("Can not open File \"%s\".", name);
    return 0;
  }
  return file_load_as(file_name_of(name, true)) == FILE_LOADED;
}

void file_load_start(const char* name) {
  doc.name.clear();
  if (std::strlen(name) > static_cast<size_t>(FILE_PATH_MAX)) {
    file_load_named(name);  // says so; and no part of it is kept for Save to write to
    return;
  }
  const FileName n = file_name_of(name, true);
  if (file_load_path(n).empty()) doc.name = n.held;
  file_load_as(n);
}

int16_t file_load() {
  ui_menu_bar(0, "Load", 1, file_prompt_labels);
  char field[FILE_NAME_BYTES];
  // The folder's wildcard where it fits the field, else the current directory's.
  const std::string start = (file_hooks.load_folder ? file_hooks.load_folder() : std::string()) + file_default_pattern;
  std::snprintf(field, sizeof field, "%s", start.size() <= FILE_NAME_MAX ? start.c_str() : file_default_pattern);
  if (ui_text_field(80, 10, FILE_NAME_MAX, field) < 0) return 0;
  FileName name = file_name_of(field, true);
  if (file_has_wildcard(name.held.c_str())) {
    std::string chosen = name.spelling;
    const int16_t r = file_choose_match(&chosen);
    if (r != 1) return r;
    name = file_name_of(chosen.c_str(), false);  // the chosen name is the list's
  }
  return file_load_as(name) == FILE_LOADED;
}

// Writes the pattern under its held name to path. The old file is replaced only once the new one
// is completely on disk.
static int16_t file_write_to(const FileName& name, const std::string& path) {
  static Pattern saved;
  pat_get(&saved);
  const SafeResult written =
      path.empty() ? SAFE_CANNOT_OPEN : safe_write_file(path.c_str(), file_pattern_text(doc.name.c_str(), saved, file_state.dot_chars), true);
  if (written != SAFE_DONE) {
    file_show_message(written == SAFE_WRITE_FAILED ? "File \"%s\" write error." : "File \"%s\" open error.", doc.name.c_str());
    return 0;
  }
  doc_remember(name.held, path);
  hist_mark_saved();
  if (file_hooks.after_save) file_hooks.after_save();
  return 1;
}

int16_t file_save() {
  ui_menu_bar(0, "Save", 1, file_prompt_labels);
  // The field holds FILE_NAME_MAX characters: a longer name (from the command line, or a typed
  // directory with a chosen list entry) is offered cut to them, and the field left as offered
  // (Enter or Shift+Esc) saves under the whole name again. Nothing is ever saved under the cut
  // name.
  const std::string whole = doc.name;
  char field[FILE_NAME_BYTES];
  std::snprintf(field, sizeof field, "%s", whole.c_str());
  field[FILE_NAME_MAX] = 0;
  const std::string offered = field;
  const int16_t r = ui_text_field(80, 10, FILE_NAME_MAX, field);
  if (r == UI_CANCEL) return 0;
  const bool as_offered = r == UI_CANCEL_SHIFT || offered == field;
  const FileName name = file_name_of(as_offered ? whole.c_str() : field, true);
  doc.name = name.held;
  const FileSaveTarget target = file_save_target(name);

  if (target.exists && !file_overwrite_ok()) return 0;
  return file_write_to(name, target.path);
}

int16_t file_save_again() {
  const FileName name = file_name_of(doc.name.c_str(), false);
  return file_write_to(name, file_save_target(name).path);
}

int16_t file_save_on_close() {
  // A name field edits a copy: the document's name is the pattern's own all along.
  const std::string had = doc.name;
  int16_t written;
  if (!doc.name.empty() && !file_has_wildcard(doc.name.c_str())) {
    const FileName name = file_name_of(doc.name.c_str(), false);
    const FileSaveTarget target = file_save_target(name);
    const bool own = !target.path.empty() && target.path == doc_disk_path();
    const bool ok = own || !target.exists || file_overwrite_ok();
    written = ok ? file_write_to(name, target.path) : 0;
  } else {
    written = file_save();
  }
  if (!written) doc.name = had;
  return written;
}

UiNext file_save_key() {
  file_save_on_close();
  return UI_NEXT_REDRAW;
}

void file_shell() {
  gr_exit();
  int ran = dos_run_shell();
  gr_init();
  grid_redraw_all();
  // A program without a terminal of its own found no terminal window to run the shell in.
  if (!ran) ui_message_box("Can not run the shell.");
}

// Load redraws the whole editing area, whatever it showed on the way.
static UiNext file_run_load(int16_t) {
  file_load();
  grid_redraw_all();
  return UI_NEXT_REDRAW;
}

// Set by Quit, read by file_menu: whether the program is to end.
static bool file_quit_confirmed = false;

// Quit leaves the File menu whatever the answer.
static UiNext file_run_quit(int16_t) {
  file_quit_confirmed = ui_confirm("Quit OK?") == 0;
  return UI_NEXT_LEAVE;
}

// The size and the cursor stay.
static UiNext file_run_initialize(int16_t) {
  if (ui_confirm("Data initialize OK?") == 0) {
    hist_begin();
    pat_clear();
    grid_redraw_all();
    doc.name.clear();
    if (file_hooks.after_load) file_hooks.after_load();
    hist_end();
    hist_mark_saved();  // the empty pattern stands for no file at all
  }
  return UI_NEXT_REDRAW;
}

static constexpr UiCommand file_menu_commands[] = {
    {"Load", 'L', file_run_load, 0},
    {"Save", 'S', ui_redraw_after<file_save>, 0},
    {"Ms-dos", 'M', ui_redraw_after<file_shell>, 0},
    {"Quit", 'Q', file_run_quit, 0},
    {"Initialize", 'I', file_run_initialize, 0},
};
static constexpr UiMenuText file_menu_text = ui_menu_text(file_menu_commands);
static constexpr UiMenu file_table =
    ui_menu_of({.title = "File", .hooks = &ed_cursor_menu_hooks}, file_menu_commands, file_menu_text);

int16_t file_menu() {
  file_quit_confirmed = false;
  ui_menu_run(file_table);
  return file_quit_confirmed ? 1 : 0;
}
