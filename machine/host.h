#pragma once
// Where the emulated machine meets the real one: the interface the machine's models and the DOS
// services call. Exactly one host (host/window, host/headless) fills it in; a host feeds the
// models (keys, mouse travel and buttons) and shows what video memory holds. The editor only hands
// down what the hosts need to know of it (the program's name, the pattern's state, the recovery).
#include <cstdint>

struct HostOps {
  void (*poll)();                 // the start of one input poll of the program
  void (*delay_ms)(int ms);       // a wait (the banner pause, a beep)
  void (*tone)(int hz);           // speaker on at hz, 0 = off
  void (*display_changed)();      // the screen mode changed (graphics on/off, video mode set)
  void (*shell_begin)();          // the command interpreter takes the terminal
  void (*shell_end)();
  void (*exit)(int status);       // end the program now
};

void host_install(const HostOps* ops);  // nullptr: no host (tests): nothing waits or shows
// Whether the host shows a window (set by the window host): the command interpreter of a program
// without a terminal then gets a terminal window of its own.
void host_set_shows_window(bool shows);
bool host_shows_window();
void host_poll();
void host_delay_ms(int ms);
void host_tone(int hz);
void host_display_changed();
void host_shell_begin();
void host_shell_end();
[[noreturn]] void host_exit(int status);

// What the program above hands down about itself and its pattern. The window title, the close
// question and the recovery on an unexpected end read it; the host never calls the editor.
struct HostDocument {
  const char* file_name;  // the pattern's file name, "" when it has none
  bool unsaved;           // the pattern differs from the one last loaded or saved
  const char* glyph = "";  // in a font, the glyph's code points and characters in UTF-8
                           // ("U+0041 A"); "" otherwise
};
void host_set_program_name(const char* name);  // "yarvo98" or "yarvovga", before the host starts
const char* host_program_name();               // "yarvo" until set
void host_set_document_source(void (*describe)(HostDocument* doc));
HostDocument host_document();  // {"", false, ""} without a source
// The close question's Save: writes the pattern as Save does, to its own file (with no name yet,
// the program's own Save field comes first). 1 when the pattern was saved; 0 when not (the field
// was left with Esc, or the save failed and the program said so on its screen).
void host_set_close_save(int (*save)());
int host_close_save();  // 0 without one
// While the program reads a file at start-up, that file's path ("" again afterwards): a start-up
// box puts it before each line the program writes meanwhile.
void host_set_output_source(const char* path);
const char* host_output_source();  // "" when none
// A notice for the user at start-up (where the glyphs of a font went): on standard error, and
// handed to the copy that a host keeps for its start-up box, when it has one.
void host_notice(const char* text);
void host_set_notice_copy(void (*copy)(const char* text));
// The recovery writer: run once, just before the program is ended from outside (a signal, the
// display gone); it writes an unsaved pattern to a safe place and says where.
void host_set_recovery(void (*recover)());
void host_recover();  // runs the writer at most once; nothing without one
