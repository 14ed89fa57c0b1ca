#pragma once
// The font map: in a font, Tab (in the main menu and in Dot mode) shows every glyph of the font at
// actual size over the editing area, in the font's order, in a grid as wide as the screen allows,
// each in its cell with a one-dot gap; the open glyph is framed in one colour, the highlighted one
// in another, and line 1 tells the highlighted glyph's code point, character, file and width.
// - Arrows (Shift: four) and mouse travel move the highlight, PgDn and PgUp a screenful, Home and
//   End to the first and last glyph; the mouse wheel scrolls the rows, three a notch.
// - Enter or a left click opens the highlighted glyph as PgDn would; Esc or a right click goes back
//   to the glyph that was open.
// - A printable character (any the host's keyboard gives, through its text input) moves the
//   highlight to the glyph that stands for it, "U+" and hex digits and Enter to that code point;
//   a beep and "No glyph for U+0430." where there is none.
// Only the glyphs on the screen are read from their files, once while the map is open, so a font
// of any size opens and pages at once. The open glyph shows with its unsaved dots.
// Outside a font nothing here acts.
#include <cstdint>

#include "input/events.h"
#include "ui/ui.h"

// Tab in a font: runs the map and gives UI_NEXT_REDRAW; UI_NEXT_PASS for any other event or
// outside a font.
UiNext file_font_map_key(uint16_t flags, const InputEvent& e);

// The map's parts, for its benchmark: open it on the font (the layout, the highlight on the open
// glyph, the first page drawn), PgDn (1) or PgUp (-1), and close it.
void file_font_map_open();
void file_font_map_page(long pages);
void file_font_map_close();
