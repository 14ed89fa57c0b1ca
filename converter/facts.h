#pragma once
// The facts file as the converter knows it: the BDF and PSF formats' own facts of the whole font
// read beside those of pattern/font_facts.h (give conv_facts_format to font_facts_read and
// font_facts_find), and the whole file written.
#include <string>

#include "pattern/font_facts.h"

extern const FontFactsFormat conv_facts_format;

std::string font_facts_write(const FontFacts& facts);
