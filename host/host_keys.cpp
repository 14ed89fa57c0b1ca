/*
 * Finds a named key in one table, by name or by USB usage, with a scan from the top that returns
 * the first match or HK_NONE. A row added to the table becomes known to both lookups, with no
 * other change here.
 */
#include "host/host_keys.h"

#include <cctype>
#include <cstring>

const HostKeyName host_key_names[] = {
    {"Enter", HK_ENTER, 0x28},      {"Esc", HK_ESC, 0x29},
    {"Backspace", HK_BACKSPACE, 0x2A}, {"Tab", HK_TAB, 0x2B},
    {"Space", HK_SPACE, 0x2C},      {"Up", HK_UP, 0x52},
    {"Down", HK_DOWN, 0x51},        {"Left", HK_LEFT, 0x50},
    {"Right", HK_RIGHT, 0x4F},      {"Home", HK_HOME, 0x4A},
    {"End", HK_END, 0x4D},          {"Insert", HK_INSERT, 0x49},
    {"Delete", HK_DELETE, 0x4C},    {"PageUp", HK_PAGEUP, 0x4B},
    {"PageDown", HK_PAGEDOWN, 0x4E}, {"F1", HK_F1, 0x3A},
    {"F2", HK_F2, 0x3B},            {"F3", HK_F3, 0x3C},
    {"F4", HK_F4, 0x3D},            {"F5", HK_F5, 0x3E},
    {"F6", HK_F6, 0x3F},            {"F7", HK_F7, 0x40},
    {"F8", HK_F8, 0x41},            {"F9", HK_F9, 0x42},
    {"F10", HK_F10, 0x43},
};
const int host_key_name_count = sizeof host_key_names / sizeof host_key_names[0];

HostKey host_key_named(const char* name, int length) {
  for (const HostKeyName& k : host_key_names) {
    // name is measured by length and need not end in a zero. Comparing lengths first also keeps F1
    // from matching F10.
    if (static_cast<int>(std::strlen(k.name)) != length) continue;
    int i = 0;
    while (i < length && std::tolower(static_cast<unsigned char>(name[i])) ==
                             std::tolower(static_cast<unsigned char>(k.name[i]))) {
      i++;
    }
    if (i == length) return k.key;
  }
  return HK_NONE;
}

// Keys without a row, such as letters, give HK_NONE.
HostKey host_key_of_usage(int usb_usage) {
  for (const HostKeyName& k : host_key_names) {
    if (k.usb_usage == usb_usage) return k.key;
  }
  return HK_NONE;
}
