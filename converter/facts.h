#pragma once
// The facts file as the converter knows it: the BDF and PSF formats' own facts of the whole font
// read beside those of pattern/font_facts.h (give conv_facts_format to font_facts_read and
// font_facts_find), and the whole file written.
#include <string>

#include "pattern/font_facts.h"

extern const FontFactsFormat conv_facts_format;

std::string font_facts_write(const FontFacts& facts);

// What is wrong with a BDF header line or property kept in the facts, or nullptr: a control
// character, a blank at either end, or a keyword of the BDF's structure, which the writer writes
// itself and which would end the properties, a glyph or the font early, or start another,
// wherever a reader meets it (STARTFONT is the first header line's alone; the header keeps the
// words a font gives for all its glyphs, SWIDTH, DWIDTH, METRICSSET, and a property may be named
// FONT). The BDF reader refuses the same.
const char* conv_facts_bdf_line_fault(const std::string& line, bool property, bool first_header);
