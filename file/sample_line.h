#pragma once
// The sample line: in a font, a line of text set in the font's own glyphs at actual size, each
// advanced by its width and standing on the baseline, below the grid (or, where the screen has no
// room there, below the preview), the open glyph with its unsaved dots, drawn again whenever the
// grid draws. A character the font lacks is a box of the cell's size.
// - The text is the user's, kept between runs in $XDG_CONFIG_HOME/yarvo/sample.txt (else
//   ~/.config/yarvo/sample.txt); without one it is the font's own characters of the printable
//   ASCII range, or the glyphs around the open one in a font without them.
// - T (in the main menu and in Dot mode) opens the field to change it, which takes any character
//   the host's keyboard gives (through its text input beyond the machine's keys); an empty text
//   goes back to the font's own.
// Outside a font nothing is drawn and T is no key of this.
#include <cstdint>

#include "input/events.h"
#include "ui/ui.h"

void file_sample_draw();
// T in a font: the field, then the line drawn again; UI_NEXT_PASS for any other event.
UiNext file_sample_key(uint16_t flags, const InputEvent& e);
// The glyph files may have changed (after a Load or Save): read them again when next drawn.
void file_sample_forget();
