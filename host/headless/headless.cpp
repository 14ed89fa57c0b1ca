#include "host/headless/headless.h"

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "host/ending.h"
#include "machine/host.h"
#include "host/headless/script.h"
#include "host/headless/snapshot.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"

constexpr long HEADLESS_STALL_POLLS = 1000000;

enum HeadlessPhase {
  PHASE_HAND,      // at the next poll start: do what needs no taking, then hand over an action
  PHASE_TAKING,    // an action waits to be taken
  PHASE_SETTLING,  // taken: waiting for one whole poll that takes nothing more
};

static struct {
  std::vector<ScriptAction> actions;
  size_t next;
  HeadlessPhase phase;
  bool is_key;           // the action handed over is a key (else the mouse or text)
  bool is_text;          // it is a character of the text queue
  int line;              // its script line
  uint64_t mark;         // words taken or status reads when it was handed over
  uint64_t wheel_mark;   // the wheel's reads when a wheel action was handed over
  uint64_t words_seen;   // words taken when the settling poll began
  long polls;            // polls since it was handed over
  bool hold_shift, hold_ctrl;
  bool left, right;
  int tone_hz;
} hl;

// Taken (or nothing to take): a key's own shift+ / ctrl+ end with it.
static void begin_settling() {
  kbd_set_modifiers(hl.hold_shift, hl.hold_ctrl);
  hl.phase = PHASE_SETTLING;
  hl.words_seen = kbd_words_taken();
}

static bool action_taken() {
  if (hl.is_key) return kbd_words_taken() > hl.mark;
  if (hl.is_text) return kbd_texts_taken() > hl.mark;
  // The wheel is taken by the loop that reads it, or by any look at the mouse where none does.
  return mouse_status_reads() > hl.mark || mouse_wheel_reads() > hl.wheel_mark;
}

static void hand_key(const ScriptAction& s) {
  bool shift = hl.hold_shift || s.shift;
  bool ctrl = hl.hold_ctrl || s.ctrl;
  char ch = s.ch;
  if (shift && s.key == HK_CHAR) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  kbd_set_modifiers(shift, ctrl);
  hl.is_key = true;
  hl.is_text = false;
  hl.mark = kbd_words_taken();
  if (!kbd_press(s.key, ch, shift, ctrl)) {
    begin_settling();  // the key gives no word: nothing to take
    return;
  }
  hl.phase = PHASE_TAKING;
}

static void hand_mouse(const ScriptAction& s) {
  kbd_set_modifiers(hl.hold_shift, hl.hold_ctrl);
  hl.is_key = hl.is_text = false;
  hl.mark = mouse_status_reads();
  hl.wheel_mark = mouse_wheel_reads();
  if (s.op == SCRIPT_MOUSE) {
    mouse_host_motion(s.dx, s.dy);
  } else if (s.op == SCRIPT_WHEEL) {
    mouse_host_wheel(s.dy);
  } else {
    bool down = s.op == SCRIPT_PRESS;
    if (s.button == SCRIPT_LEFT) hl.left = down;
    else hl.right = down;
    mouse_host_buttons(hl.left, hl.right);
  }
  hl.phase = PHASE_TAKING;
}

static void hand_next() {
  while (hl.next < hl.actions.size()) {
    const ScriptAction& s = hl.actions[hl.next++];
    hl.line = s.line;
    hl.polls = 0;
    switch (s.op) {
      case SCRIPT_HOLD:
      case SCRIPT_LET_GO: {
        bool held = s.op == SCRIPT_HOLD;
        if (s.modifier == SCRIPT_SHIFT) hl.hold_shift = held;
        else hl.hold_ctrl = held;
        continue;
      }
      case SCRIPT_SNAP:
        if (!snapshot_write(s.file.c_str())) {
          std::fprintf(stderr, "Script line %d: cannot write %s\n", s.line, s.file.c_str());
        }
        continue;
      case SCRIPT_KEY:
        hand_key(s);
        return;
      case SCRIPT_TEXT:
        hl.is_key = false;
        hl.is_text = true;
        hl.mark = kbd_texts_taken();
        if (!kbd_text_push(s.code)) continue;  // a full queue drops it, as a host's would
        hl.phase = PHASE_TAKING;
        return;
      case SCRIPT_MOUSE:
      case SCRIPT_WHEEL:
      case SCRIPT_PRESS:
      case SCRIPT_RELEASE:
        if (!mouse_driver_installed()) continue;
        hand_mouse(s);
        return;
    }
  }
  std::fputs("Input script ended\n", stderr);
  host_exit(3);
}

static void headless_poll() {
  ending_check();
  if (hl.phase == PHASE_TAKING) {
    if (!action_taken()) {
      if (++hl.polls >= HEADLESS_STALL_POLLS) {
        std::fprintf(stderr, "Input script stalled at line %d\n", hl.line);
        host_exit(4);
      }
      return;
    }
    begin_settling();
    return;
  }
  if (hl.phase == PHASE_SETTLING) {
    if (kbd_words_taken() != hl.words_seen) {
      hl.words_seen = kbd_words_taken();
      return;
    }
    hl.phase = PHASE_HAND;
  }
  hand_next();
}

static void headless_delay_ms(int) {}

static void headless_tone(int hz) {
  if (hz > 0 && hl.tone_hz == 0) std::fputs("beep\n", stderr);
  hl.tone_hz = hz;
}

static const HostOps headless_ops = {
    headless_poll, headless_delay_ms, headless_tone, nullptr, nullptr, nullptr, nullptr,
};

int headless_start(const std::string& script_text, std::string* error) {
  std::vector<ScriptAction> actions;
  if (!script_parse(script_text, &actions, error)) return 0;
  hl.actions = std::move(actions);
  hl.next = 0;
  hl.phase = PHASE_HAND;
  hl.is_key = hl.is_text = false;
  hl.line = 0;
  hl.mark = 0;
  hl.wheel_mark = 0;
  hl.words_seen = 0;
  hl.polls = 0;
  hl.hold_shift = false;
  hl.hold_ctrl = false;
  hl.left = false;
  hl.right = false;
  hl.tone_hz = 0;
  host_install(&headless_ops);
  return 1;
}

void headless_stop() {
  host_install(nullptr);
  hl.actions.clear();
  hl.next = 0;
  hl.phase = PHASE_HAND;
}
