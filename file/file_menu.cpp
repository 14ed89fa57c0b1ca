#include "file/file_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/gr.h"
#include "editor/cursor_menu.h"
#include "editor/grid.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/pattern_file.h"
#include "input/events.h"
#include "base/chars.h"
#include "dos/dos.h"
#include "base/printable.h"
#include "ui/ui.h"

char file_name[FILE_NAME_BYTES] = "";
static char* file_match_table[FILE_MAX_MATCHES];  // the list pop-up's labels, into the block
int16_t file_match_count = 0;
void* (*file_alloc_hook)(size_t bytes) = nullptr;
void (*file_after_save)() = nullptr;

constexpr int FILE_MATCH_BLOCK_BYTES = 4000;
constexpr int FILE_MATCH_NAME_BYTES = 13;
constexpr int FILE_MESSAGE_BYTES = FILE_NAME_BYTES + 64;

static const char* const file_prompt_labels[1] = {"filename? "};
static const char file_default_ext[] = ".VEK";
static const char file_default_pattern[] = "*.VEK";

static int file_is_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

// The last path element: what follows the drive and directory parts.
static char* file_last_element(char* name) {
  char* last = name;
  for (char* p = name; *p; ++p) {
    if (file_is_separator(*p)) last = p + 1;
  }
  return last;
}

// Appends the default extension when the last path element has none ("NAME." has one: the dot);
// true when it did.
static bool file_add_default_ext(char* name) {
  if (std::strchr(file_last_element(name), '.')) return false;
  size_t len = std::strlen(name);
  if (len + sizeof file_default_ext > FILE_NAME_BYTES) return false;  // cannot happen: room is kept
  std::memcpy(name + len, file_default_ext, sizeof file_default_ext);
  return true;
}

// The spelling a name is looked up by, its exact spelling first: the name as typed, before it is
// upper-cased, with an added default extension in the letter case of a name typed in small
// letters ("a" looks for a.vek first).
static std::string file_spelling(const char* name, bool ext_added) {
  std::string s = name;
  if (!ext_added) return s;
  const size_t base = static_cast<size_t>(file_last_element(const_cast<char*>(name)) - name);
  bool lower = false, upper = false;
  for (size_t i = base; i + 4 < s.size(); ++i) {
    lower = lower || (s[i] >= 'a' && s[i] <= 'z');
    upper = upper || (s[i] >= 'A' && s[i] <= 'Z');
  }
  if (lower && !upper) s.replace(s.size() - 4, 4, ".vek");
  return s;
}

// The file that goes with the pattern: file_name as it stood after the last Load or Save, and the
// Linux path it was found at. While file_name is unchanged Save writes that very path, even when
// another spelling of the name (A.VEK beside a.vek) would match first.
static std::string file_opened_name;
static std::string file_opened_path;
// The name the pattern has while the menu's Load runs: a refused file leaves the pattern with it.
static std::string file_name_before_load;

static void file_remember_opened(const std::string& looked_up) {
  char path[FILE_NAME_BYTES + 256];
  file_opened_name = file_name;
  file_opened_path = dos_real_path(looked_up.c_str(), path, sizeof path) ? path : "";
}

const char* file_disk_path() {
  return file_opened_name == file_name ? file_opened_path.c_str() : "";
}

static void file_show_message(const char* format, const char* name) {
  char text[FILE_MESSAGE_BYTES];
  std::snprintf(text, sizeof text, format, name);
  ui_message_box(text);
}

int16_t file_has_wildcard(const char* name) {
  return std::strpbrk(name, "?*") != nullptr;
}

int16_t file_find_matches(const char* pattern, char* block) {
  file_match_count = 0;
  char name[DOS_FIND_NAME_BYTES];
  DosFind* find = dos_find_first(pattern, name);
  if (!find) return 0;
  do {
    // A label the pop-up cannot show would make it choose item 0 unseen.
    if (std::strlen(name) > static_cast<size_t>(UI_POPUP_MAX_LABEL)) continue;
    char* slot = block + FILE_MATCH_NAME_BYTES * file_match_count;
    std::strncpy(slot, name, FILE_MATCH_NAME_BYTES - 1);
    slot[FILE_MATCH_NAME_BYTES - 1] = 0;
    file_match_table[file_match_count++] = slot;
  } while (file_match_count < FILE_MAX_MATCHES && dos_find_next(find, name));
  dos_find_close(find);
  return file_match_count;
}

// Offers the names that match file_name; on a choice file_name becomes the typed drive and
// directory followed by the chosen name. 1 chosen, 0 none found or none chosen, -101 no memory.
static int16_t file_choose_match() {
  char* block = static_cast<char*>(file_alloc_hook ? file_alloc_hook(FILE_MATCH_BLOCK_BYTES)
                                                   : std::malloc(FILE_MATCH_BLOCK_BYTES));
  if (!block) return UI_NO_MEMORY;
  int16_t chosen = -1;
  if (file_find_matches(file_name, block) > 0) {
    chosen = ui_popup_menu(file_match_count, file_match_table, UI_POPUP_MAX_ROWS, 0, 20, nullptr);
  }
  if (chosen >= 0) {
    char* name_part = file_last_element(file_name);
    size_t room = FILE_NAME_BYTES - static_cast<size_t>(name_part - file_name);
    std::snprintf(name_part, room, "%s", file_match_table[chosen]);
  }
  std::free(block);
  return chosen >= 0;
}

// While a name field edits file_name in place (Load and Save ask in it), the pattern's own name
// is the one it had before: the close question's Save writes under that.
static const std::string* file_name_behind_field = nullptr;

struct FileNameField {
  explicit FileNameField(const std::string& own) { file_name_behind_field = &own; }
  ~FileNameField() { file_name_behind_field = nullptr; }
  FileNameField(const FileNameField&) = delete;
  FileNameField& operator=(const FileNameField&) = delete;
};

int16_t file_load() {
  // Only the menu's Load gives the pattern's name; at start-up the pattern has none.
  const std::string had = file_name_before_load;
  file_name_before_load.clear();
  bool ext_added;
  if (file_name[0]) {
    ext_added = file_add_default_ext(file_name);  // a name from the command line is never a pattern
  } else {
    ui_menu_bar(0, "Load", 1, file_prompt_labels);
    std::strcpy(file_name, file_default_pattern);
    const FileNameField field(had);
    if (ui_text_field(80, 10, FILE_NAME_MAX, file_name) < 0) return 0;
    ext_added = file_add_default_ext(file_name);
    if (file_has_wildcard(file_name)) {
      int16_t r = file_choose_match();
      if (r != 1) return r;
      ext_added = false;  // the chosen name is the list's
    }
  }
  const std::string spelling = file_spelling(file_name, ext_added);
  ch_upper_string(file_name);

  DosFile* f = dos_open_read(spelling.c_str());
  if (!f) {
    file_show_message("Can not open File \"%s\".", file_name);
    return 0;
  }
  static Pattern loaded;
  const FileReadResult read = file_read_pattern(f, pat_max_size, &loaded);
  dos_close(f);
  if (read.status != FILE_READ_OK) {
    // The pattern stays as it was, and so does its name: Save offers that, not the refused file.
    std::snprintf(file_name, FILE_NAME_BYTES, "%s", had.c_str());
    // A byte that is no printable character is shown as \xNN.
    const std::string shown = plat_printable(std::string(1, static_cast<char>(read.ch)));
    char text[32];
    std::snprintf(text, sizeof text, "Illegal character \"%s\"", shown.c_str());
    ui_message_box(text);
    return 1;
  }
  file_remember_opened(spelling);
  pat_install(loaded);
  ed_cursor_home();
  // The pattern now is the file's: a step when it replaced another (Load from the menu).
  hist_end();
  hist_mark_saved();
  return 1;
}

int16_t file_load_named(const char* name) {
  if (std::strlen(name) > static_cast<size_t>(FILE_PATH_MAX)) {
    // No file has such a name; and file_name keeps no part of it that Save could write to.
    file_name[0] = 0;
    file_show_message("Can not open File \"%s\".", name);
    return 0;
  }
  std::strcpy(file_name, name);
  return file_load();
}

// Where Save writes file_name (upper case, with its extension), typed as spelling: the file Load
// opened or Save wrote while the name is unchanged; else an existing file of that name, its exact
// spelling first; else a new file of the upper-case name.
static std::string file_save_target(const std::string& spelling) {
  if (!file_opened_path.empty() && file_opened_name == file_name) {
    // Only a file that is still there, at a path that still names itself (no part of it reads
    // differently as a DOS name).
    char again[FILE_NAME_BYTES + 256];
    if (dos_exists(file_opened_path.c_str()) &&
        dos_real_path(file_opened_path.c_str(), again, sizeof again) && file_opened_path == again) {
      return file_opened_path;
    }
  }
  if (dos_exists(spelling.c_str())) return spelling;
  return file_name;
}

static int16_t file_write_to(const std::string& target);

// The question before file_name's existing file is replaced: true for Yes.
static bool file_overwrite_ok() {
  char question[FILE_MESSAGE_BYTES];
  std::snprintf(question, sizeof question, "File \"%s\" exists : Overwrite OK?", file_name);
  return ui_confirm(question) == 0;
}

int16_t file_save() {
  ui_menu_bar(0, "Save", 1, file_prompt_labels);
  // The field holds 63 characters: a longer name (from the command line, or a typed directory
  // with a chosen list entry) is offered cut to them, and the field left as offered (Enter or
  // Shift+Esc) saves under the whole name again. Nothing is ever saved under the cut name.
  const std::string whole = file_name;
  file_name[FILE_NAME_MAX] = 0;
  const std::string offered = file_name;
  int16_t r;
  {
    const FileNameField field(whole);
    r = ui_text_field(80, 10, FILE_NAME_MAX, file_name);
  }
  if (r == UI_CANCEL || r == UI_CANCEL_SHIFT || offered == file_name) {
    std::strcpy(file_name, whole.c_str());
  }
  if (r == UI_CANCEL) return 0;
  const bool ext_added = file_add_default_ext(file_name);
  const std::string spelling = file_spelling(file_name, ext_added);
  ch_upper_string(file_name);
  const std::string target = file_save_target(spelling);
  if (dos_exists(target.c_str()) && !file_overwrite_ok()) return 0;
  return file_write_to(target);
}

int16_t file_save_again() { return file_write_to(file_save_target(file_name)); }

int16_t file_save_on_close() {
  // What a name field holds is put back, to the byte, unless the program ends.
  char held[FILE_NAME_BYTES];
  std::memcpy(held, file_name, sizeof held);
  const std::string* behind = file_name_behind_field;
  if (behind) std::snprintf(file_name, FILE_NAME_BYTES, "%s", behind->c_str());
  int16_t written;
  if (file_name[0] && !file_has_wildcard(file_name)) {
    const std::string target = file_save_target(file_name);
    const bool own = !file_opened_path.empty() && target == file_opened_path;
    const bool ok = own || !dos_exists(target.c_str()) || file_overwrite_ok();
    written = ok ? file_write_to(target) : 0;
  } else {
    written = file_save();
  }
  if (!written) {
    std::memcpy(file_name, held, sizeof held);
    file_name_behind_field = behind;
  }
  return written;
}

// Writes the pattern under file_name to target. The old file is replaced only once the new one
// is completely on disk.
static int16_t file_write_to(const std::string& target) {
  DosFile* f = dos_open_replace(target.c_str());
  if (!f) {
    file_show_message("File \"%s\" open error.", file_name);
    return 0;
  }
  static Pattern saved;
  pat_get(&saved);
  int16_t written = file_write_pattern(f, file_name, saved);
  if (!dos_close(f)) written = 0;
  if (!written) file_show_message("File \"%s\" write error.", file_name);
  if (written) {
    file_remember_opened(target);
    hist_mark_saved();
    if (file_after_save) file_after_save();
  }
  return written;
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
// name: the file to load, nullptr to ask for it.
static int16_t file_load_as_step(const char* name) {
  file_name_before_load = file_name;
  hist_begin();  // with the name as it was: the step of a Load gives it back
  file_name[0] = 0;
  const int16_t r = name ? file_load_named(name) : file_load();
  hist_cancel();  // nothing was loaded: no step
  return r;
}

int16_t file_load_step(const char* name) {
  const std::string had = file_name;
  const int16_t r = file_load_as_step(name);
  if (r != 1) std::snprintf(file_name, FILE_NAME_BYTES, "%s", had.c_str());  // nothing was opened
  return r;
}

static UiNext file_run_load(int16_t) {
  file_load_as_step(nullptr);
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
    file_name[0] = 0;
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
