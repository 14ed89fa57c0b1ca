#pragma once
// The character codes the keyboard gives for Enter, Esc and Backspace (the mouse driver's clicks
// become the first two), and the program's one letter-case rule: only a to z have an upper case.
// Command letters, hot keys, configuration lines and DOS names are all compared in upper case.
#include <cstdint>

constexpr uint8_t CH_BACKSPACE = 0x08;
constexpr uint8_t CH_TAB = 0x09;
constexpr uint8_t CH_ENTER = 0x0D;
constexpr uint8_t CH_ESC = 0x1B;

constexpr uint8_t ch_upper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}
constexpr char ch_upper(char c) { return static_cast<char>(ch_upper(static_cast<uint8_t>(c))); }

// Upper-cases a zero-terminated string in place.
inline void ch_upper_string(char* s) {
  for (; *s; ++s) *s = ch_upper(*s);
}
