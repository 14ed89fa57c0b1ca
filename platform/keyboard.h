#pragma once
// The keyboard BIOS model: a type-ahead buffer of 16-bit key words (scan code high, character low)
// and the shift-state byte. Hosts press keys as HostKeys; the machine's keyboard map
// (platform/pc98, platform/pc) turns them into the words that machine's keyboard gives.
#include <cstdint>

enum HostKey : int {
  HK_NONE = 0,
  HK_CHAR,  // a printable character, given as ch (as typed: Shift already applied)
  HK_ENTER, HK_ESC, HK_BACKSPACE, HK_TAB, HK_SPACE,
  HK_UP, HK_DOWN, HK_LEFT, HK_RIGHT,
  HK_HOME, HK_END, HK_INSERT, HK_DELETE, HK_PAGEUP, HK_PAGEDOWN,
  HK_F1, HK_F2, HK_F3, HK_F4, HK_F5, HK_F6, HK_F7, HK_F8, HK_F9, HK_F10,
};

// Host side.
void kbd_press(HostKey key, char ch, bool shift, bool ctrl);  // one key word into the buffer
void kbd_set_modifiers(bool shift, bool ctrl);                // keys held now
int kbd_buffer_count();
void kbd_reset();

// BIOS side (the three operations of the machine's keyboard BIOS).
uint8_t kbd_bios_shift_state();  // also the start of each input poll: the host is asked first
int kbd_bios_key_ready();
uint16_t kbd_bios_key_read();

// The machine's map (one per deliverable): the key word of a host key, 0 if it gives none.
uint16_t kbd_map_key(HostKey key, char ch, bool shift, bool ctrl);
// The machine's shift-state bits for the modifiers held.
uint8_t kbd_map_shift(bool shift, bool ctrl);
