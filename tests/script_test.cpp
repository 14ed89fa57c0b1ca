// The input script's parser: the actions each line makes, and the line and reason of each error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/script.h"

namespace {

// The actions as short text, one a step: "key Down", "key+shift F", "char f", "hold shift",
// "mouse 3 -4", "press left", "snap a.png".
std::string describe(const std::vector<ScriptAction>& steps) {
  // The key code itself is the index into this table, so the names must stand in the order of the
  // key codes: F1 is entry 17 and F10 entry 26. A key code added in the middle needs its name at
  // the same place, or the later keys are described by the wrong names.
  static const char* const names[] = {
      "none", "char", "Enter", "Esc", "Backspace", "Tab", "Space", "Up", "Down", "Left", "Right",
      "Home", "End", "Insert", "Delete", "PageUp", "PageDown", "F1", "F2", "F3", "F4", "F5", "F6",
      "F7", "F8", "F9", "F10"};
  std::string out;
  for (const ScriptAction& s : steps) {
    // The separator goes before each action but the first, so an empty list gives the empty string
    // that the cases without actions expect.
    if (!out.empty()) out += " | ";
    // The line number shows that skipped lines still count: in "key Down\r\n\r\nkey Up\r\n" the
    // second key is described with 3, not 2.
    out += std::to_string(s.line) + ":";
    switch (s.op) {
      case SCRIPT_KEY:
        out += "key";
        // Shift and ctrl are two flags, so their order in the script is lost: ctrl+shift+x reads
        // "key+shift+ctrl x".
        if (s.shift) out += "+shift";
        if (s.ctrl) out += "+ctrl";
        out += " ";
        // Only a character key takes its text from ch; the others take it from the table. A blank
        // typed by "type" is expected as the named key Space, which keeps it visible in the
        // description.
        out += s.key == HK_CHAR ? std::string(1, s.ch) : names[s.key];
        break;
      case SCRIPT_HOLD: out += s.modifier == SCRIPT_SHIFT ? "hold shift" : "hold ctrl"; break;
      // The script word "release" leads to two kinds of action: with shift or ctrl it is described
      // here, with left or right as the release of a button.
      case SCRIPT_LET_GO: out += s.modifier == SCRIPT_SHIFT ? "let go shift" : "let go ctrl"; break;
      case SCRIPT_MOUSE: out += "mouse " + std::to_string(s.dx) + " " + std::to_string(s.dy); break;
      case SCRIPT_PRESS: out += s.button == SCRIPT_LEFT ? "press left" : "press right"; break;
      case SCRIPT_RELEASE: out += s.button == SCRIPT_LEFT ? "release left" : "release right"; break;
      case SCRIPT_SNAP: out += "snap " + s.file; break;
      // The code is written in decimal despite the U+ before it: the bytes C3 A9 give 3 * 64 + 41
      // = 233, so "text U+233".
      case SCRIPT_TEXT: out += "text U+" + std::to_string(s.code); break;
      // The wheel's notches are in dy, the field that also holds the vertical part of a mouse
      // movement.
      case SCRIPT_WHEEL: out += "wheel " + std::to_string(s.dy); break;
    }
  }
  return out;
}

TEST(script, lines_become_actions) {
  struct Case {
    const char* name;
    const char* text;
    const char* actions;
  };
  // Some rows fix rules that are easy to break. A # opens a comment only at the start of a line,
  // after blanks at most; as an argument it is a key. In "ctrl++" the first plus ends the prefix
  // and the second is the key. Snap drops the blanks around the file name but keeps those inside
  // it, and takes the extension in either case.
  const Case cases[] = {
      {"empty", "", ""},
      {"blank lines and comments", "\n# a comment\n   \n  # indented\n", ""},
      {"characters", "key f F * 1 #", "1:key f | 1:key F | 1:key * | 1:key 1 | 1:key #"},
      {"names", "key Enter Esc Backspace Tab Space",
       "1:key Enter | 1:key Esc | 1:key Backspace | 1:key Tab | 1:key Space"},
      {"cursor keys", "key Up Down Left Right Home End Insert Delete PageUp PageDown",
       "1:key Up | 1:key Down | 1:key Left | 1:key Right | 1:key Home | 1:key End | 1:key Insert | "
       "1:key Delete | 1:key PageUp | 1:key PageDown"},
      {"function keys", "key F1 F10", "1:key F1 | 1:key F10"},
      {"names in any case", "KEY enter f2 pageup", "1:key Enter | 1:key F2 | 1:key PageUp"},
      {"prefixes", "key shift+Enter ctrl+Left shift+Esc ctrl+shift+x Shift+a ctrl++",
       "1:key+shift Enter | 1:key+ctrl Left | 1:key+shift Esc | 1:key+shift+ctrl x | "
       "1:key+shift a | 1:key+ctrl +"},
      {"type keeps blanks", "type a B  c",
       "1:key a | 1:key Space | 1:key B | 1:key Space | 1:key Space | 1:key c"},
      {"type a hash", "type #1", "1:key # | 1:key 1"},
      {"holds", "hold shift\nhold ctrl\nrelease shift\nrelease ctrl",
       "1:hold shift | 2:hold ctrl | 3:let go shift | 4:let go ctrl"},
      {"mouse", "mouse 3 -4\nmouse -32768 +32767", "1:mouse 3 -4 | 2:mouse -32768 32767"},
      {"wheel", "wheel 1\nWHEEL -3", "1:wheel 1 | 2:wheel -3"},
      {"buttons", "press left\nrelease left\npress right\nrelease right",
       "1:press left | 2:release left | 3:press right | 4:release right"},
      {"click is two actions", "click right", "1:press right | 1:release right"},
      {"snap", "snap a.png\nsnap  out/b c.PPM  ", "1:snap a.png | 2:snap out/b c.PPM"},
      {"DOS line ends", "key Down\r\n\r\nkey Up\r\n", "1:key Down | 3:key Up"},
      // Text: its characters of one byte as keys, the others (two to four bytes) as the host's text.
      {"text", "text a \xC3\xA9\xD0\xB0\xE4\xB8\x80\xF0\x9F\x98\x80",
       "1:key a | 1:key Space | 1:text U+233 | 1:text U+1072 | 1:text U+19968 | 1:text U+128512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScriptAction> steps;
    std::string error;
    // A failed parse ends the whole test here and prints the parser's own message, as there would
    // be no actions worth comparing.
    ASSERT_EQ(script_parse(c.text, &steps, &error), 1) << error;
    EXPECT_EQ(describe(steps), c.actions);
  }
}

// The messages are compared whole, so a change of wording in the parser must be made here too.
TEST(script, errors_name_the_line_and_the_reason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several rows tell close errors apart. F11 is an unknown name, while the single byte E9 is no
  // printable character. With two prefixes and no key, the last prefix is the one named. The bytes
  // F4 90 80 80 would decode to 110000h, the first value past the limit.
  const Case cases[] = {
      {"key Down\nfrobnicate 3", "Script line 2: unknown command \"frobnicate\""},
      {"key", "Script line 1: key needs at least one key"},
      {"# fine\nkey Down Sideways", "Script line 2: unknown key \"Sideways\""},
      {"key F11", "Script line 1: unknown key \"F11\""},
      {"key shift+", "Script line 1: shift+ needs a key after it"},
      {"key ctrl+shift+", "Script line 1: shift+ needs a key after it"},
      {"key \xE9", "Script line 1: a key must be a printable character or a key name"},
      {"type", "Script line 1: type needs some text"},
      {"\n\ntype caf\xE9", "Script line 3: character E9h cannot be typed"},
      {"text", "Script line 1: text needs some text"},
      {"text caf\xC3", "Script line 1: text is no UTF-8"},
      {"text \xC0\xAF", "Script line 1: text is no UTF-8"},          // an overlong slash
      {"text \xED\xA0\x80", "Script line 1: text is no UTF-8"},      // a surrogate
      {"text \xF4\x90\x80\x80", "Script line 1: text is no UTF-8"},  // beyond U+10FFFF
      {"hold alt", "Script line 1: hold needs shift or ctrl"},
      {"hold left", "Script line 1: hold needs shift or ctrl"},
      {"hold", "Script line 1: hold needs shift or ctrl"},
      {"release middle", "Script line 1: release needs shift, ctrl, left or right"},
      {"press", "Script line 1: press needs left or right"},
      {"click left right", "Script line 1: click needs left or right"},
      {"mouse 3", "Script line 1: mouse needs two whole numbers DX DY (-32768 to 32767)"},
      {"mouse 3 4 5", "Script line 1: mouse needs two whole numbers DX DY (-32768 to 32767)"},
      {"mouse 1.5 2", "Script line 1: mouse needs two whole numbers DX DY (-32768 to 32767)"},
      {"mouse 40000 0", "Script line 1: mouse needs two whole numbers DX DY (-32768 to 32767)"},
      {"mouse - 0", "Script line 1: mouse needs two whole numbers DX DY (-32768 to 32767)"},
      {"wheel", "Script line 1: wheel needs a whole number of notches N (-32768 to 32767, not 0)"},
      {"wheel 0", "Script line 1: wheel needs a whole number of notches N (-32768 to 32767, not 0)"},
      {"wheel 1 2", "Script line 1: wheel needs a whole number of notches N (-32768 to 32767, not 0)"},
      {"wheel up", "Script line 1: wheel needs a whole number of notches N (-32768 to 32767, not 0)"},
      {"snap", "Script line 1: snap needs a file name"},
      {"snap screen.gif", "Script line 1: snap writes .png or .ppm files only"},
      // bytes of the script that are no printable characters are shown as \xNN
      {"fr\x1B[0mob", "Script line 1: unknown command \"fr\\x1B[0mob\""},
      {"key Down\x7F \xC3\xA9", "Script line 1: unknown key \"Down\\x7F\""},
      {"key \x01\x02", "Script line 1: unknown key \"\\x01\\x02\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptAction> steps;
    std::string error;
    EXPECT_EQ(script_parse(c.text, &steps, &error), 0);
    EXPECT_EQ(error, c.error);
    // An error leaves no actions at all, even when good ones came before it, as Down does before
    // Sideways: a script is taken whole or not at all.
    EXPECT_TRUE(steps.empty());
  }
}

}  // namespace
