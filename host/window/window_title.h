#pragma once
// The window's title: "PROGRAM", then " - NAME" when the pattern has a file name (and, for a glyph
// of a font, its code points and characters: " - LAT15/0041.VEK U+0041 A"), then " *" when it
// has unsaved changes, then " (mouse captured: Ctrl+F10 releases)" while the mouse is captured:
// "yarvovga - GLYPH.VEK *". The name is the file's path as the desktop shows it (host/shown_path.h):
// "yarvovga - my glyphs/letter a.vek". A name with a wildcard (what Load leaves after an abandoned
// list) names no pattern and is left out; characters of UTF-8 show as they are, other bytes outside
// printable ASCII as '?'.
#include <cstddef>

#include "machine/host.h"

// The pattern's name as the window shows it (title, close question): "" for none or a wildcard.
void window_shown_name(char* out, size_t size, const char* name);
// The title into out (always terminated, cut to fit).
void window_title(char* out, size_t size, const char* program, const HostDocument& doc,
                  bool captured);
// The title while the command interpreter runs in a terminal window of its own:
// "yarvovga - running the shell (exit to return)".
void window_shell_title(char* out, size_t size, const char* program);
