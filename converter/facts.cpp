// The BDF and PSF formats' own lines of a facts file read, and the whole file written.
#include "converter/facts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>


namespace {

// A number of a line of the format's: its key, its range and where it goes.
struct FactsNumber {
  const char* key;
  // Both bounds go to font_facts_number before put runs, so the narrowing casts in the rows below
  // lose nothing: 255 fits an int, 4294967295 just fits a uint32_t.
  long lo, hi;
  const char* fault;  // "a bad KEY (...)"
  // A plain function pointer, so a row's lambda can capture nothing and reaches the font only
  // through f.
  void (*put)(FontFacts* f, long v);
};

const FactsNumber facts_numbers[] = {
    {"psf-mode", 0, 255, "a bad psf-mode (0 to 255)", [](FontFacts* f, long v) { f->psf_mode = static_cast<int>(v); }},
    {"psf-version", 0, 4294967295L, "a bad psf-version (0 to 4294967295)",
     [](FontFacts* f, long v) { f->psf_version = static_cast<uint32_t>(v); }},
    {"psf-flags", 0, 4294967295L, "a bad psf-flags (0 to 4294967295)",
     [](FontFacts* f, long v) { f->psf_flags = static_cast<uint32_t>(v); }},
    {"bdf-xoff", -FONT_BDF_NUMBER_MAX, FONT_BDF_NUMBER_MAX, "a bad bdf-xoff (a whole number within 1000000)",
     [](FontFacts* f, long v) { f->bdf_xoff = static_cast<int>(v); }},
    {"bdf-yoff", -FONT_BDF_NUMBER_MAX, FONT_BDF_NUMBER_MAX, "a bad bdf-yoff (a whole number within 1000000)",
     [](FontFacts* f, long v) {
       f->bdf_yoff = static_cast<int>(v);
       // Records that the file gave this offset, even when it is 0; font_facts_write puts out a
       // bdf-yoff line only when this is set.
       f->bdf_yoff_own = true;
     }},
};

// Gives 1 when the line is stored, 0 with *error set when its value is bad, and -1 with *error
// untouched when the key is none of these.
int facts_line(const std::string& key, const std::string& value, FontFacts* f, std::string* error) {
  for (const FactsNumber& n : facts_numbers) {
    if (key != n.key) continue;
    long v;
    if (!font_facts_number(value, n.lo, n.hi, &v)) {
      *error = n.fault;
      return 0;
    }
    n.put(f, v);
    return 1;
  }
  if (key != "bdf-header" && key != "property") return -1;
  // The header list being still empty marks this as the first bdf-header line, the one place
  // STARTFONT may stand, so the order of the lines in the file matters.
  if (const char* fault = conv_facts_bdf_line_fault(value, key == "property", f->bdf_header.empty())) {
    *error = std::string(fault) + " in a " + key + " line";
    return 0;
  }
  (key == "property" ? f->bdf_properties : f->bdf_header).push_back(value);
  return 1;
}

// A BDF is written with each glyph's ENCODING as it was read, and a reader takes one of a single
// number from 0 up as the glyph's code (in a Unicode font or one whose codes are its own, as its
// code point): it must agree with the glyph's code points.
int facts_check(const FontFacts& f, size_t* glyph, std::string* error) {
  const bool same_codes = f.own_codes || f.charset.empty() || f.charset.compare(0, 8, "ISO10646") == 0;
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    const FontFactsGlyph& g = f.glyphs[i];
    // No ENCODING was kept for this glyph, so there is nothing to disagree with.
    if (g.bdf_encoding.empty()) continue;
    const bool one_code = font_facts_bdf_numbers(g.bdf_encoding, 1, 1, 0, FONT_MAX_CODE);
    // In a Unicode font "65" agrees with a first code of 0x41 and fails with 0x42 or with no code;
    // has_code is tested before codes[0] is read. In a font named KOI8-R the number is a charset
    // code, so it is not compared. "-1" is not a single code from 0 up, so it fits only a glyph
    // without one.
    if (one_code ? (same_codes && (!g.has_code || std::strtol(g.bdf_encoding.c_str(), nullptr, 10) != g.codes[0]))
                 : g.has_code) {
      *glyph = i;
      *error = "a bdf ENCODING that does not agree with the glyph's code points";
      return 0;
    }
  }
  return 1;
}

}  // namespace

const FontFactsFormat conv_facts_format = {facts_line, facts_check};

// Header and property lines keep their stored order, so a STARTFONT that came first is first again
// when the file is read back.
std::string font_facts_write(const FontFacts& font) {
  std::string out = "# The font these patterns come from; yarvo-convert reads it to put them together again.\n";
  out += std::string("format ") + font_kind_name(font.kind) + "\n";
  out += "cell " + std::to_string(font.width) + " " + std::to_string(font.height) + "\n";
  // A negative ascent stands for no baseline, and the line is left out.
  if (font.ascent >= 0) out += "baseline " + std::to_string(font.ascent) + "\n";
  if (!font.name.empty()) out += "name " + font.name + "\n";
  if (!font.charset.empty()) out += "charset " + font.charset + (font.own_codes ? " own-codes" : "") + "\n";
  if (font.kind == FONT_PSF1) out += "psf-mode " + std::to_string(font.psf_mode) + "\n";
  if (font.kind == FONT_PSF2)
    out += "psf-version " + std::to_string(font.psf_version) + "\npsf-flags " + std::to_string(font.psf_flags) + "\n";
  if (font.kind == FONT_PSF1 || font.kind == FONT_PSF2) out += std::string("psf-table ") + (font.psf_table ? "yes" : "no") + "\n";
  // Fonts of other formats get this line only for an offset other than 0.
  if (font.kind == FONT_BDF || font.bdf_xoff != 0) out += "bdf-xoff " + std::to_string(font.bdf_xoff) + "\n";
  if (font.kind == FONT_BDF && font.bdf_yoff_own) out += "bdf-yoff " + std::to_string(font.bdf_yoff) + "\n";
  for (const std::string& h : font.bdf_header) out += "bdf-header " + h + "\n";
  for (const std::string& p : font.bdf_properties) out += "property " + p + "\n";
  for (const FontFactsGlyph& g : font.glyphs) out += font_facts_glyph_line(g, font) + "\n";
  return out;
}

// Gives nullptr for a line that may stand, otherwise a text that facts_line completes with the
// key. first_header has no effect on a property.
const char* conv_facts_bdf_line_fault(const std::string& line, bool property, bool first_header) {
  if (const char* fault = font_facts_text_fault(line)) return fault;
  // The test for empty must come first, as front() and back() need a character.
  if (line.empty() || line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t')
    return "an empty line or a blank at its start or end";
  static const char* const structure[] = {"STARTFONT", "FONTBOUNDINGBOX", "STARTPROPERTIES", "ENDPROPERTIES",
                                          "CHARS",     "STARTCHAR",       "ENCODING",        "BBX",
                                          "BITMAP",    "ENDCHAR",         "ENDFONT"};
  static const char* const glyph_words[] = {"SWIDTH", "DWIDTH", "SWIDTH1", "DWIDTH1", "VVECTOR", "METRICSSET", "SIZE"};
  // The whole first word is compared, so CHARSET_REGISTRY is not taken for CHARS; without a blank,
  // the word is the entire line.
  const std::string word = line.substr(0, line.find_first_of(" \t"));
  auto among = [&](const auto& words) { return std::find(std::begin(words), std::end(words), word) != std::end(words); };
  const char* const fault = "a keyword the BDF writer writes itself";
  // The glyph words are refused only here: SIZE or SWIDTH may be a header line but not a property,
  // while FONT may be a property but not a header line.
  if (property) return among(structure) || among(glyph_words) ? fault : nullptr;
  // Must precede the next test, since STARTFONT is also in structure and would be refused even as
  // the first line.
  if (word == "STARTFONT") return first_header ? nullptr : fault;
  if (among(structure) || word == "FONT") return fault;
  // The BDF reader takes this comment (bdf.h's BDF_PSF_LINE) for a PSF's header values, which only
  // the writer gives.
  const std::string psf_line = "COMMENT yarvo-psf";
  // The mark must end the line or be followed by a blank, so "COMMENT yarvo-psf 1" is refused and
  // "COMMENT yarvo-psfx" passes.
  if (line.compare(0, psf_line.size(), psf_line) == 0 &&
      (line.size() == psf_line.size() || line[psf_line.size()] == ' ' || line[psf_line.size()] == '\t'))
    return "a line the BDF writer writes itself";
  return nullptr;
}
