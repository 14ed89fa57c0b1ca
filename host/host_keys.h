#pragma once
// The keys a host names: one table for the input script's key names and the window's keys.
// Each named key has its USB HID usage, which is also SDL's scancode for it.
#include "machine/keyboard.h"

struct HostKeyName {
  const char* name;  // as the input script writes it (taken in any letter case)
  HostKey key;
  int usb_usage;
};

extern const HostKeyName host_key_names[];
extern const int host_key_name_count;

// The key of that name in any letter case; HK_NONE when none has it.
HostKey host_key_named(const char* name, int length);
// The named key with that USB usage; HK_NONE when none has it.
HostKey host_key_of_usage(int usb_usage);
