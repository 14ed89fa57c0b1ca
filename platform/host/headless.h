#pragma once
// The headless host: all input from an input script, no window, no sound, no real-time waits.
#include <string>

// Parses the script; on an error returns 0 with "Script line N: reason" in *error.
int headless_start(const std::string& script_text, std::string* error);
