#pragma once
// The window's title: "PROGRAM", then " - NAME" when the pattern has a file name (and, for a glyph
// of a font, its code points and characters: " - LAT15/0041.VEK U+0041 A"), then " *" when it
// has unsaved changes, then " (mouse captured: Ctrl+F10 releases)" while the mouse is captured:
// "yarvovga - GLYPH.VEK *". A name with a wildcard (what Load leaves after an abandoned list)
// names no pattern and is left out; bytes outside printable ASCII show as '?'.
#include <cstddef>

#include "machine/host.h"

// The pattern's name as the window shows it (title, close question): "" for none or a wildcard.
void window_shown_name(char* out, size_t size, const char* name);
// The title into out (always terminated, cut to fit).
void window_title(char* out, size_t size, const char* program, const HostDocument& doc,
                  bool captured);
