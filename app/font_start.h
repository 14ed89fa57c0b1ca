#pragma once
// The start on a font: the name on the command line may be a glyph directory (one that holds a
// font's FONT.TXT), whose first glyph is opened, or a font file (.psf, .bdf, .pcf, .hex, each also .gz),
// which yarvo-convert takes apart into a new directory beside it, named after the font (with -2,
// -3, ... after the name where that is taken; nothing is written over). Beside it only where the
// font is the user's own, in a directory the user may write outside the system's trees; any other
// goes into $XDG_DATA_HOME/yarvo/fonts, and is put together again there as a new font. The user is told on
// standard error (and in the start-up box on the desktop) where the glyphs are and how to put
// them together again, or why the font could not be taken apart. That command pastes into a shell
// as it is: every name shell-quoted, the converter by its full path unless PATH finds that very
// program. The converter is run with "--" before the names.
//   The converter is run as a program of its own (beside the editor's executable, else on PATH)
//   rather than linked: the editor keeps no font readers, and the font is taken apart exactly as
//   yarvo-convert FONT DIR/ would.
#include <string>

// The name to open for the argument into *name: the first glyph of a glyph directory or of the
// font taken apart, otherwise arg itself. False when a font could not be taken apart: nothing is
// opened and the pattern stays empty.
bool app_start_name(const char* arg, std::string* name);
