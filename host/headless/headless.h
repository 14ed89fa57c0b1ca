#pragma once
// The headless host: all input from an input script (host/headless/script.h), no window, no sound
// (a beep writes the line "beep" to standard error), and waits that take no time.
//
// Pacing, the same on any machine. Every input poll of the program starts with the keyboard BIOS's
// shift-state call, which runs the host. At the start of a poll the host hands over one action: a
// key goes into the empty keyboard buffer (its shift+ / ctrl+ held until the key has been taken),
// travel and buttons into the mouse driver. The action is taken when the program reads the key
// word, or calls the driver's status function. The host then waits for one whole poll in which
// the program takes no further key: it has finished reacting and waits again. Snaps and hold /
// release lines are done at that point, and the next action is handed over at the start of the
// following poll. Without a mouse driver the mouse actions are skipped.
//
// Ends the program: "Input script stalled at line N" (standard error, status 4) when an action is
// not taken within a million polls; "Input script ended" (standard error, status 3) when every
// action has been taken and the program polls again.
#include <string>

// Parses the script and installs the host; on an error returns 0 with "Script line N: reason" in
// *error and installs nothing.
int headless_start(const std::string& script_text, std::string* error);
// Takes the host out again (for tests): no host runs afterwards.
void headless_stop();
