#pragma once
// The input script of the headless host: one action a line, read whole before the program starts.
//   key K ...        press and release each key in turn: one printable character, or Enter Esc
//                    Backspace Tab Space Up Down Left Right Home End Insert Delete PageUp PageDown
//                    F1..F10, each with optional prefixes shift+ and ctrl+ (held while the key is
//                    pressed; with Shift held a letter comes as a capital)
//   type TEXT        each character of the rest of the line as one key
//   hold shift|ctrl, release shift|ctrl   keys held for the following actions
//   mouse DX DY      mouse travel in dots (negative: left, up)
//   wheel N          N notches of the mouse wheel (positive: towards the user, as a page scrolls
//                    down; negative: away)
//   press|release|click left|right        the mouse buttons; a click is a press, then a release
//   snap FILE        write the visible screen to FILE (.png or .ppm)
// Blank lines and lines starting with "#" are skipped. Names of commands and keys are taken in
// any letter case, except a key of one character, which is that character.
#include <string>
#include <vector>

#include "machine/keyboard.h"

enum ScriptOp {
  SCRIPT_KEY,       // key, ch, shift, ctrl
  SCRIPT_HOLD,      // modifier: held from the next action on
  SCRIPT_LET_GO,    // modifier: no longer held
  SCRIPT_MOUSE,     // dx, dy
  SCRIPT_PRESS,     // button
  SCRIPT_RELEASE,   // button
  SCRIPT_SNAP,      // file
  SCRIPT_TEXT,      // code: a character beyond the machine's keys, into the keyboard's text queue
  SCRIPT_WHEEL,     // dy: notches of the wheel
};

constexpr int SCRIPT_SHIFT = 1;  // modifiers
constexpr int SCRIPT_CTRL = 2;
constexpr int SCRIPT_LEFT = 0;   // buttons
constexpr int SCRIPT_RIGHT = 1;

// One action of the script. A line can make several (key with several keys, type, click).
struct ScriptAction {
  int line = 0;
  ScriptOp op = SCRIPT_KEY;
  HostKey key = HK_NONE;
  char ch = 0;
  bool shift = false;
  bool ctrl = false;
  int modifier = 0;
  int button = 0;
  int dx = 0, dy = 0;
  uint32_t code = 0;
  std::string file;
};

// 1 with the actions in *actions, or 0 with "Script line N: reason" in *error.
int script_parse(const std::string& text, std::vector<ScriptAction>* actions, std::string* error);
