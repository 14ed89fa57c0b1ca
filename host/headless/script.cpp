/*
 * Turns the whole text of an input script into a flat list of actions, before any of them is
 * carried out. script_parse takes the text line by line and passes over blank and comment lines;
 * parse_line cuts each remaining line into its command word and the rest, then looks the command
 * up in a table of parse functions. Those functions append one or more actions, each carrying its
 * script line number, or give a reason, which script_parse turns into the error message. The
 * result is all or nothing: the first bad line empties the list. No state is kept between lines,
 * so a held modifier is just an action here and takes effect only when the list is played.
 */
#include "host/headless/script.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "host/host_keys.h"
#include "base/printable.h"
#include "base/text_lines.h"

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Equal in any letter case, over the full length: "key" does not match "keys". The casts keep
// bytes above 7Fh from reaching tolower as negative values, which it does not accept.
static bool same_word(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

static bool starts_with_word(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  return s.size() >= n && same_word(s.substr(0, n), prefix);
}

// A run of several blanks counts as one gap, and blanks at either end give no empty word.
static std::vector<std::string> split_words(const std::string& s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_blank(s[i])) i++;
    size_t start = i;
    while (i < s.size() && !is_blank(s[i])) i++;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

static std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) b++;
  while (e > b && is_blank(s[e - 1])) e--;
  return s.substr(b, e - b);
}

// One key of a key line: prefixes, then a character or a name. 1 done, 0 with the reason.
static int parse_key(const std::string& word, ScriptAction* step, std::string* reason) {
  std::string rest = word;
  // Prefixes may come in any order and number, so "ctrl+shift+a" sets both flags. One is stripped
  // only when something follows it: "shift++" leaves "+" as the key, while a bare "shift+" stays
  // whole and gets its own reason below.
  for (;;) {
    if (starts_with_word(rest, "shift+") && rest.size() > 6) {
      step->shift = true;
      rest = rest.substr(6);
    } else if (starts_with_word(rest, "ctrl+") && rest.size() > 5) {
      step->ctrl = true;
      rest = rest.substr(5);
    } else {
      break;
    }
  }
  // A single byte is the key itself, with its letter case kept. Shift does not make it a capital
  // here; that happens when the action is handed over.
  if (rest.size() == 1) {
    unsigned char c = static_cast<unsigned char>(rest[0]);
    if (c < 0x21 || c > 0x7E) {
      *reason = "a key must be a printable character or a key name";
      return 0;
    }
    step->key = HK_CHAR;
    step->ch = static_cast<char>(c);
    return 1;
  }
  HostKey named = host_key_named(rest.data(), static_cast<int>(rest.size()));
  if (named != HK_NONE) {
    step->key = named;
    return 1;
  }
  if (same_word(rest, "shift+") || same_word(rest, "ctrl+")) {
    *reason = rest + " needs a key after it";
  } else {
    *reason = "unknown key \"" + rest + "\"";
  }
  return 0;
}

// A whole number for mouse travel, -32768..32767.
static bool parse_travel(const std::string& word, int* value) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '-' || word[i] == '+')) {
    negative = word[i] == '-';
    i++;
  }
  if (i == word.size()) return false;
  long v = 0;
  for (; i < word.size(); i++) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    v = v * 10 + (word[i] - '0');
    // Checked after each digit, so a long row of digits cannot overflow v. 32768 must still pass
    // at this point because "-32768" is valid; without the minus sign it is refused below.
    if (v > 32768) return false;
  }
  if (negative) v = -v;
  if (v > 32767) return false;
  *value = static_cast<int>(v);
  return true;
}

static bool parse_modifier(const std::string& word, int* modifier) {
  if (same_word(word, "shift")) *modifier = SCRIPT_SHIFT;
  else if (same_word(word, "ctrl")) *modifier = SCRIPT_CTRL;
  else return false;
  return true;
}

static bool parse_button(const std::string& word, int* button) {
  if (same_word(word, "left")) *button = SCRIPT_LEFT;
  else if (same_word(word, "right")) *button = SCRIPT_RIGHT;
  else return false;
  return true;
}

// At least one character must come before the extension, so ".png" alone is refused.
static bool snap_name_ok(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  return same_word(ext, ".png") || same_word(ext, ".ppm");
}

// A line taken apart: its command word, what follows the one blank after it (the text of a type
// line keeps its blanks), the words of that, and the step the line's actions start from.
struct ScriptLine {
  std::string command;
  std::string rest;
  std::vector<std::string> words;
  // Has only its line number set; the parse functions copy it and fill in the fields their action
  // uses.
  ScriptAction step;
};

// Each command's actions from its line. 1 done, 0 with the reason.
using ScriptCommandFn = int (*)(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason);

static int parse_key_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  if (l.words.empty()) {
    *reason = "key needs at least one key";
    return 0;
  }
  for (const std::string& w : l.words) {
    ScriptAction k = l.step;
    k.op = SCRIPT_KEY;
    if (!parse_key(w, &k, reason)) return 0;
    // Keys before a bad one are already in the list when the line fails; script_parse clears them.
    steps->push_back(k);
  }
  return 1;
}

static int parse_type_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  if (l.rest.empty()) {
    *reason = "type needs some text";
    return 0;
  }
  // Works on single bytes, so a character of several UTF-8 bytes is refused at its first byte; the
  // text command takes those.
  for (char c : l.rest) {
    ScriptAction k = l.step;
    k.op = SCRIPT_KEY;
    unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') {
      k.key = HK_SPACE;
    } else if (c == '\t') {
      k.key = HK_TAB;
    } else if (u >= 0x21 && u <= 0x7E) {
      k.key = HK_CHAR;
      k.ch = c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02Xh", u);
      *reason = std::string("character ") + hex + " cannot be typed";
      return 0;
    }
    steps->push_back(k);
  }
  return 1;
}

// As type, but UTF-8: a character beyond the keys' single bytes goes as the host's text input.
static int parse_text_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  const std::string& rest = l.rest;
  if (rest.empty()) {
    *reason = "text needs some text";
    return 0;
  }
  for (size_t i = 0; i < rest.size(); i++) {
    const unsigned char u = static_cast<unsigned char>(rest[i]);
    ScriptAction k = l.step;
    if (u < 0x80) {
      k.op = SCRIPT_KEY;
      k.key = u == ' ' ? HK_SPACE : u == '\t' ? HK_TAB : HK_CHAR;
      k.ch = static_cast<char>(u);
      if (u < 0x20 && u != '\t') {
        *reason = "text holds a control character";
        return 0;
      }
      steps->push_back(k);
      continue;
    }
    const int more = u >= 0xF0 && u <= 0xF4 ? 3 : u >= 0xE0 ? 2 : u >= 0xC2 ? 1 : -1;
    // Keeps the payload bits of the first byte; each following byte then adds six. For C3h A9h,
    // more is 1 and the mask 1Fh: 3, then 3 * 64 + 29h = E9h. For E2h 82h ACh the mask is 0Fh and
    // the result 20ACh.
    uint32_t code = u & (0x3F >> (more > 0 ? more : 1));
    int n = 1;
    for (; more > 0 && n <= more && i + n < rest.size() && (static_cast<unsigned char>(rest[i + n]) & 0xC0) == 0x80; n++)
      code = code << 6 | (static_cast<unsigned char>(rest[i + n]) & 0x3F);
    // n <= more means that the text ended or another kind of byte came too early. Surrogates are
    // refused, and so are codes written longer than needed: E0h 80h 80h would give 0, below the
    // 800h that three bytes start from.
    if (more < 0 || n <= more || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        code < (more == 1 ? 0x80u : more == 2 ? 0x800u : 0x10000u)) {
      *reason = "text is no UTF-8";
      return 0;
    }
    k.op = SCRIPT_TEXT;
    k.code = code;
    steps->push_back(k);
    // Steps over the following bytes; the loop's own i++ steps over the first.
    i += static_cast<size_t>(more);
  }
  return 1;
}

// hold takes a modifier; release a modifier or a button.
static int parse_hold_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  ScriptAction step = l.step;
  // Serves both commands, so the command word decides whether a modifier goes down or up. A button
  // is tried only for release, after the word has failed as a modifier.
  bool hold = same_word(l.command, "hold");
  step.op = hold ? SCRIPT_HOLD : SCRIPT_LET_GO;
  bool ok = l.words.size() == 1 && parse_modifier(l.words[0], &step.modifier);
  if (!ok && !hold && l.words.size() == 1 && parse_button(l.words[0], &step.button)) {
    step.op = SCRIPT_RELEASE;
    ok = true;
  }
  if (!ok) {
    *reason = hold ? "hold needs shift or ctrl" : "release needs shift, ctrl, left or right";
    return 0;
  }
  steps->push_back(step);
  return 1;
}

// press, and click: a press and its release.
static int parse_press_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  ScriptAction step = l.step;
  if (l.words.size() != 1 || !parse_button(l.words[0], &step.button)) {
    *reason = l.command + " needs left or right";
    return 0;
  }
  step.op = SCRIPT_PRESS;
  steps->push_back(step);
  if (same_word(l.command, "click")) {
    step.op = SCRIPT_RELEASE;
    steps->push_back(step);
  }
  return 1;
}

static int parse_mouse_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  ScriptAction step = l.step;
  if (l.words.size() != 2 || !parse_travel(l.words[0], &step.dx) || !parse_travel(l.words[1], &step.dy)) {
    *reason = "mouse needs two whole numbers DX DY (-32768 to 32767)";
    return 0;
  }
  step.op = SCRIPT_MOUSE;
  steps->push_back(step);
  return 1;
}

static int parse_wheel_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  ScriptAction step = l.step;
  // The notches go in dy, with the same range and optional sign as mouse travel.
  if (l.words.size() != 1 || !parse_travel(l.words[0], &step.dy) || step.dy == 0) {
    *reason = "wheel needs a whole number of notches N (-32768 to 32767, not 0)";
    return 0;
  }
  step.op = SCRIPT_WHEEL;
  steps->push_back(step);
  return 1;
}

static int parse_snap_line(const ScriptLine& l, std::vector<ScriptAction>* steps, std::string* reason) {
  ScriptAction step = l.step;
  // Taken from the rest of the line and not from its words, so a file name may hold blanks, as in
  // "snap my screen.png".
  step.file = trim(l.rest);
  if (step.file.empty()) {
    *reason = "snap needs a file name";
    return 0;
  }
  if (!snap_name_ok(step.file)) {
    *reason = "snap writes .png or .ppm files only";
    return 0;
  }
  step.op = SCRIPT_SNAP;
  steps->push_back(step);
  return 1;
}

struct ScriptCommand {
  const char* name;  // in any letter case
  ScriptCommandFn parse;
};

// A new command needs a row here and a parse function. hold and release share one, as do press and
// click; these tell their commands apart by l.command.
static constexpr ScriptCommand script_commands[] = {
    {"key", parse_key_line},     {"type", parse_type_line},   {"text", parse_text_line},
    {"hold", parse_hold_line},   {"release", parse_hold_line}, {"press", parse_press_line},
    {"click", parse_press_line}, {"mouse", parse_mouse_line}, {"wheel", parse_wheel_line},
    {"snap", parse_snap_line},
};

// One line that is not blank and no comment. 1 done, 0 with the reason.
static int parse_line(const std::string& text, int line, std::vector<ScriptAction>* steps,
                      std::string* reason) {
  size_t b = 0;
  while (b < text.size() && is_blank(text[b])) b++;
  size_t e = b;
  while (e < text.size() && !is_blank(text[e])) e++;
  ScriptLine l;
  l.command = text.substr(b, e - b);
  // Only one blank is dropped: "type  hi" with two blanks types a space first. The test is needed
  // because a line that is just a command has e at its end, and substr(e + 1) would throw.
  l.rest = e < text.size() ? text.substr(e + 1) : std::string();
  l.words = split_words(l.rest);
  l.step.line = line;
  for (const ScriptCommand& c : script_commands)
    if (same_word(l.command, c.name)) return c.parse(l, steps, reason);
  *reason = "unknown command \"" + l.command + "\"";
  return 0;
}

// A script without any action is no error: it returns 1 with an empty list. What *steps held
// before is lost either way.
int script_parse(const std::string& text, std::vector<ScriptAction>* steps, std::string* error) {
  steps->clear();
  int line = 0;
  size_t pos = 0;
  std::string s;
  while (text_next_line(text, &pos, &s)) {
    // Blank and comment lines count too, so the number in messages and actions matches the line in
    // the script file.
    line++;

    size_t first = 0;
    while (first < s.size() && is_blank(s[first])) first++;
    if (first == s.size() || s[first] == '#') continue;

    std::string reason;
    if (!parse_line(s, line, steps, &reason)) {
      *error = "Script line " + std::to_string(line) + ": " + printable_text(reason);
      steps->clear();
      return 0;
    }
  }
  return 1;
}
