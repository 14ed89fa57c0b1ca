#pragma once
// The font the pattern is a glyph of. A pattern is in a font when its file lies in a directory
// that holds the facts file of a font taken apart (FONT.TXT); outside one nothing here acts.
// - the font's cell for the grid, and the glyph's code points and characters for the title;
// - PgDn, PgUp, Home and End load the next, previous, first and last glyph in the font's order
//   (the facts file's, then the other pattern files by name), asking first about unsaved changes;
// - the glyph's width (how far it advances the pen), moved by [ and ], one step of the history
//   each, and written into the facts file by Save;
// - after a Save, a message when dots lie outside the cell;
// - Load starting in the font's directory.
// What the directory holds is read again after every Load and Save.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/grid.h"
#include "input/events.h"
#include "ui/ui.h"

// The cell of the pattern's font, GRID_NO_CELL outside a font (the grid's cell source).
GridCell file_font_cell();
// The glyph's code points, each followed by its character where it is printable, in UTF-8:
// "U+0041 A"; "" outside a font or for a glyph without a code point.
const char* file_font_glyph_text();
// PgDn, PgUp, Home and End (EV_NAV) in a font: UI_NEXT_REDRAW when the key was taken (the
// caller's bar may have been drawn over), UI_NEXT_PASS for any other event or outside a font.
UiNext file_font_key(uint16_t flags, const InputEvent& e);
// After a Save: the glyph's width written into its line of the facts file where it changed, then
// the message "Dots outside the W x H cell." when the pattern has set dots there.
void file_font_check_cell();
// Inside the step of a Load or Initialize: the document's glyph width (which the history carries
// with each step) taken from the facts of the pattern's new name.
void file_font_take_width();
// The first glyph of the font in dir (a directory name, with or without its trailing "/") into
// *name, ready for Load; false when dir holds no font or no glyph.
bool file_font_first_glyph(const std::string& dir, std::string* name);
// The glyphs of the pattern's font as the font map shows them, in the font's order: how many (0
// outside a font), the open one's place (-1 for none), and each one's pattern file ("0041.VEK"),
// code points (file_font_own_codes: the charset's own codes), width (the open glyph's as the
// pattern has it) and the Linux path of its file. A place is passed inside the count.
long file_font_count();
long file_font_current();
const std::string& file_font_file(long at);
std::vector<uint32_t> file_font_codes(long at);
bool file_font_own_codes();
int file_font_width_of(long at);
std::string file_font_host_path(long at);
// The cell's dots of the glyph's file, packed 8 a byte from the left, into *dots (cleared and as
// large as the cell by the caller), read as Load reads them (comments between braces, blanks
// before a row, letter case); a file that is no pattern leaves them clear.
void file_font_read_cell(long at, std::vector<uint8_t>* dots);
// Opens the glyph at that place as PgDn does: the question first when the open glyph has unsaved
// changes, one step of the history, the grid drawn again. False when nothing was loaded.
bool file_font_open(long at);
// The characters of Load's list for the names (count of them) found in dir, a directory part as
// typed ("LAT15/", "" for here): each name's glyph's first code point where the program's own
// font has it (printable ASCII), else 0; "" when dir holds no font, or no glyph of the names has
// such a character.
std::string file_font_list_chars(const std::string& dir, const char* const* names, int16_t count);
// In a font, its directory as Load starts in it, in upper case as DOS gives names ("LAT15/");
// "" outside a font.
std::string file_font_load_folder();
// The directory may have changed: read it again when next asked.
void file_font_forget();
