#pragma once
// The File menu: Load (with a wildcard list), Save, Ms-dos, Quit and Initialize.
// - Names follow the rules of file/file_names.h; the pattern's name and its file are the
//   document's (editor/document.h).
// - Save replaces an existing file only once the new one is completely on disk, and asks first
//   whenever a file of that name exists.
// - A Load that fails (the file cannot be opened, is too large or holds an illegal character)
//   changes nothing: the pattern, its name and its saved state stay as they were.
#include <cstddef>
#include <cstdint>
#include <string>

#include "file/file_names.h"
#include "pattern/pattern_file.h"
#include "ui/ui.h"

constexpr int FILE_MAX_MATCHES = 256;

// The module's state: the characters of a set and a clear dot in the files Save and Load write
// and read (ON_CHAR and OFF_CHAR of the configuration), and how many names Load's last list held.
struct FileMenuState {
  PatternChars dot_chars = PATTERN_CHARS_DEFAULT;
  int16_t match_count = 0;
};
extern FileMenuState file_state;

int16_t file_menu();  // 1 when Quit was confirmed
int16_t file_load();  // Load with its prompt: 1 loaded, 0 not, -101 no memory for the list
// What Load does once the name is chosen, for a name typed in the field or given on the command
// line (of any length), without asking for it: the file in place of the pattern as one step of the history, the cursor
// at home, the name the pattern's; or the message, and nothing changed. 1 loaded, 0 not. The
// caller redraws.
int16_t file_load_named(const char* name);
// Start-up: Load of the name from the command line. A name that no file has becomes the
// pattern's, for Save to create; a file that is there and is not loaded leaves the pattern
// without a name.
void file_load_start(const char* name);
int16_t file_save();  // 1 the file was written completely
// Saves under the pattern's name without asking (the caller has asked): 1 written completely.
int16_t file_save_again();
// The close question's Save: the pattern's own file without a question (another file of its name
// only after the overwrite question), or the Save field first when it has no name. 1 written
// completely; the name is as it was when nothing was written.
int16_t file_save_on_close();
// Ctrl+S in the menus over the grid and in Dot mode: the same Save at once; the bar is to be drawn
// again.
UiNext file_save_key();
// What the program above adds to Load and Save; each none by default.
struct FileHooks {
  // Run after every Save that wrote its file completely.
  void (*after_save)() = nullptr;
  // Run inside the step of every Load and Initialize, once the pattern and its name are the new
  // ones, so that what goes with the name changes in the same step.
  void (*after_load)() = nullptr;
  // The directory Load's field and list start in ("LAT15/", with its separator), "" or none for
  // the current one.
  std::string (*load_folder)() = nullptr;
  // In a glyph directory, the character of each of Load's listed names (count of them, in dir,
  // the typed drive and directory part): one byte each, 0 where the glyph has none the list can
  // show; "" where dir holds no font or no listed glyph has a character.
  std::string (*list_chars)(const std::string& dir, const char* const* names, int16_t count) = nullptr;
};
void file_set_hooks(const FileHooks& hooks);
void file_shell();
int16_t file_find_matches(const char* pattern, char* block);
