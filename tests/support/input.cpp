/*
 * Runs tables of keyboard cases against the key mapping and logs the sounds a program asks for.
 * The log is one string shared by the whole program: tone_log_start empties it and installs the
 * host, whose callbacks append to it until tone_log_stop.
 */
#include "support/input.h"

#include <gtest/gtest.h>

#include "input/events.h"
#include "machine/host.h"

void expect_key_words(std::span<const KeyWordCase> cases) {
  for (const KeyWordCase& c : cases) {
    // Names the case in a failure message, since all cases fail on the same line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kbd_map_key(c.key, c.ch, c.shift, c.ctrl), c.word);
  }
}

void expect_key_codes(std::span<const KeyCodeCase> cases) {
  for (const KeyCodeCase& c : cases) {
    SCOPED_TRACE(c.scan);
    EXPECT_EQ(ev_is_function_key(c.scan), c.function);
    // Zeroed for each case, so a step left by the previous key cannot pass for this one's.
    int8_t dx = 0, dy = 0;
    EXPECT_EQ(ev_arrow_step(c.scan, &dx, &dy), c.arrow);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

namespace {

std::string tones;

// A tone of 0 is logged too, so the end of a sound shows in the log.
void tone_log_tone(int hz) { tones += "tone " + std::to_string(hz) + ";"; }
void tone_log_delay(int ms) { tones += "wait " + std::to_string(ms) + ";"; }

const HostOps tone_log_ops = {nullptr, tone_log_delay, tone_log_tone, nullptr, nullptr, nullptr, nullptr};

}  // namespace

void tone_log_start() {
  tones.clear();
  host_install(&tone_log_ops);
}

std::string& tone_log() { return tones; }

void tone_log_stop() { host_install(nullptr); }
