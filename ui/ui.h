#pragma once
// Screen furniture shared by every menu: the two-line menu bar, the prompt line, the pop-up menu
// (also a scrolling list), the one-line text field, the message box and the Yes/No question, and
// the one loop that runs every menu from its table of commands.
// All of them draw with the whole screen as clip and put the caller's clip back.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "display/gr.h"
#include "input/events.h"

constexpr int16_t UI_CANCEL = -1;
constexpr int16_t UI_CANCEL_SHIFT = -2;
constexpr int16_t UI_NO_MEMORY = -101;

constexpr int16_t UI_LINE_X2 = 511;
constexpr int16_t UI_POPUP_MAX_ROWS = 10;
constexpr int16_t UI_POPUP_MAX_LABEL = 28;
constexpr int16_t UI_FIELD_MAX = 64;
constexpr uint8_t UI_CARET_CODE = 0x7F;

// While it lives, drawing has the whole screen as clip; at its end the caller's clip is back. So
// the bar, the pop-up and the dialogs draw on lines 0 and 1 whatever clip their caller had set.
struct UiWholeScreen {
  Rect saved;
  UiWholeScreen() {
    gr_get_clip(&saved);
    gr_reset_clip();
  }
  ~UiWholeScreen() { gr_set_clip(&saved); }
  UiWholeScreen(const UiWholeScreen&) = delete;
  UiWholeScreen& operator=(const UiWholeScreen&) = delete;
};

void ui_menu_bar(int16_t emphasis, const char* title, int16_t count, const char* const* labels);
void ui_prompt_line(const char* text);
int16_t ui_popup_menu(int16_t count, const char* const* labels, int16_t rows, int16_t x, int16_t y,
                      const char* hotkeys);
int16_t ui_text_field(int16_t x, int16_t y, int16_t max, char* text);
// The text field for any characters: those of the keys and those the host's text input gives
// beyond them (EV_TEXT), as code points, up to max of them (at most UI_FIELD_MAX). One the
// built-in font has not (beyond printable ASCII) shows as a hollow box. Enter gives 0 with the
// text in *codes; Esc gives UI_CANCEL (UI_CANCEL_SHIFT with Shift) and leaves *codes as it was.
int16_t ui_code_field(int16_t x, int16_t y, int16_t max, std::vector<uint32_t>* codes);
int16_t ui_message_box(const char* text);
int16_t ui_confirm(const char* question);  // 0 Yes, 1 No, negative cancelled or no memory

// A menu as data: one row per command, run by one loop (ui_menu_run). The loop draws the bar when
// asked to, polls, opens the pop-up on Enter (or a left click) with the chosen item standing for
// its hot key, runs the command of the upper-cased letter, and on Esc (or a right click) leaves or,
// in a menu that never ends on Esc, only draws its bar again. Letters of no command do nothing.

// What the loop does after a command or a hook has run.
enum UiNext : int16_t {
  UI_NEXT_PASS,    // a hook took nothing: the event goes on to the menu's own keys
  UI_NEXT_WAIT,    // poll again, the bar stays as it is
  UI_NEXT_REDRAW,  // draw the bar again, then poll
  UI_NEXT_LEAVE,   // the menu returns
};

struct UiCommand {
  const char* label;          // on the bar and in the pop-up
  char hotkey;                // upper case; the lower-case letter chooses it as well
  UiNext (*run)(int16_t arg);
  int16_t arg;                // handed to run: lets one operation serve several commands
};

// The command of most rows: it runs an operation (given the row's arg when the operation takes
// one), ignores what it returns, and has the bar drawn again.
template <auto operation>
UiNext ui_redraw_after(int16_t arg) {
  if constexpr (std::is_invocable_v<decltype(operation), int16_t>)
    operation(arg);
  else
    operation();
  return UI_NEXT_REDRAW;
}

// The menus over the grid share these: arrow keys and mouse travel step the cell cursor while
// they wait, and every other event is offered to the editor before the menu reads its letters.
struct UiMenuHooks {
  void (*step)(int16_t dx, int16_t dy);                   // EV_MOVE events; none: ignored
  UiNext (*other)(uint16_t flags, const InputEvent& e);  // none: every event goes on
};

// A menu's form; ui_menu_of adds its commands. The defaults are those of most menus.
struct UiMenu {
  const char* title = nullptr;
  bool emphasis = false;        // the title in colour 14 (the main menu), else 15
  int16_t popup_y = 20;         // the pop-up's top; it stands at x 0 and shows every item
  bool esc_leaves = true;       // false: Esc only draws the bar again (the main menu)
  const UiMenuHooks* hooks = nullptr;  // none: events that are no key are ignored
  int16_t count = 0;
  const UiCommand* commands = nullptr;
  const char* const* labels = nullptr;  // the commands' labels and hot keys, as the bar and the
  const char* hotkeys = nullptr;        // pop-up take them
};

// Runs the menu until a command or Esc leaves it; returns the key that left (CH_ESC for Esc).
uint8_t ui_menu_run(const UiMenu& menu);

// The labels and hot keys of a table of commands, side by side.
template <size_t N>
struct UiMenuText {
  const char* labels[N];
  char hotkeys[N];
};

// Defined nowhere and not constexpr: a table whose hot key is no upper-case letter or digit, or
// stands twice, reaches it and fails to compile.
void ui_menu_hotkey_must_be_upper_case_and_unique();

template <size_t N>
constexpr UiMenuText<N> ui_menu_text(const UiCommand (&commands)[N]) {
  UiMenuText<N> text{};
  for (size_t i = 0; i < N; i++) {
    const char c = commands[i].hotkey;
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!upper) ui_menu_hotkey_must_be_upper_case_and_unique();
    for (size_t j = 0; j < i; j++)
      if (commands[j].hotkey == c) ui_menu_hotkey_must_be_upper_case_and_unique();
    text.labels[i] = commands[i].label;
    text.hotkeys[i] = c;
  }
  return text;
}

// The menu of this form with these commands (text being their ui_menu_text).
template <size_t N>
constexpr UiMenu ui_menu_of(UiMenu form, const UiCommand (&commands)[N], const UiMenuText<N>& text) {
  form.count = static_cast<int16_t>(N);
  form.commands = commands;
  form.labels = text.labels;
  form.hotkeys = text.hotkeys;
  return form;
}

extern const char* const ui_confirm_labels[2];  // "No", "Yes"
extern const char ui_confirm_hotkeys[2];        // N, Y (no terminator)
