// The facts file of a glyph directory: its text written and read, and found in a directory.
#include "pattern/font_facts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/read_file.h"
#include "base/text_lines.h"

int font_ascent(const FontHead& font) {
  if (font.ascent >= 0 && font.ascent <= font.height) return font.ascent;
  return font.height - font.height / 4;
}

int font_glyph_advance(const FontHead& font, const FontFactsGlyph& g) {
  if (g.width >= 0) return g.width;
  if (!g.bdf_dwidth.empty()) return static_cast<int>(std::strtol(g.bdf_dwidth.c_str(), nullptr, 10));
  return font.width;
}

void font_set_advance(const FontHead& font, FontFactsGlyph* g, int advance) {
  if (!g->bdf_dwidth.empty()) {
    // DWIDTH keeps its second number; SWIDTH, in other units, is made from the new DWIDTH.
    const size_t blank = g->bdf_dwidth.find(' ');
    g->bdf_dwidth = std::to_string(advance) + (blank == std::string::npos ? " 0" : g->bdf_dwidth.substr(blank));
    g->bdf_swidth.clear();
    g->width = -1;
    return;
  }
  g->width = advance == font.width ? -1 : advance;
}

namespace {

const char* const font_kind_names[] = {"plain", "bdf", "psf1", "psf2", "hex"};


std::string facts_reason(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// "U+0041", "U+0041+U+0301" or "U+0041+" (a sequence of one), with "C+" in place of "U+" for the
// codes of a charset without a Unicode table; 0 when the token is none of them.
int facts_codes(const std::string& token, const char* mark, std::vector<uint32_t>* out) {
  size_t pos = 0;
  out->clear();
  while (pos < token.size()) {
    if (token.compare(pos, 2, mark) != 0) return 0;
    pos += 2;
    size_t end = pos;
    while (end < token.size() && std::isxdigit(static_cast<unsigned char>(token[end]))) end++;
    if (end == pos || end - pos > 6) return 0;
    const unsigned long v = std::strtoul(token.substr(pos, end - pos).c_str(), nullptr, 16);
    if (v > FONT_MAX_CODE) return 0;
    out->push_back(static_cast<uint32_t>(v));
    pos = end;
    if (pos < token.size()) {
      if (token[pos] != '+') return 0;
      pos++;
    }
  }
  return !out->empty();
}

int facts_int(const std::string& text, long lo, long hi, long* v) {
  char* end;
  errno = 0;
  *v = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == 0 && errno == 0 && *v >= lo && *v <= hi;
}

// Whole numbers apart by blanks, as a BDF line gives them: between min_count and max_count of them,
// the first within first_lo..first_hi and the others within BDF's own range.
bool facts_bdf_numbers(const std::string& text, int min_count, int max_count, long first_lo, long first_hi) {
  const char* p = text.c_str();
  for (int i = 0;; i++) {
    while (*p == ' ' || *p == '\t') p++;
    if (*p == 0) return i >= min_count;
    if (i == max_count || !(*p == '-' || *p == '+' || std::isdigit(static_cast<unsigned char>(*p)))) return false;
    char* end;
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno != 0 || v < (i ? -FONT_BDF_NUMBER_MAX : first_lo) || v > (i ? FONT_BDF_NUMBER_MAX : first_hi))
      return false;
    p = end;
  }
}

// The fault of text that goes into a font file as it stands, or nullptr: a control character
// (a line break among them) would end the line there or start another in the file written, and a
// NUL would end a number early.
const char* facts_text_fault(const std::string& text) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return "a control character";
  return nullptr;
}

// A BDF line kept as it was: no control character, no blank at either end (the reader drops
// them), and none of the keywords the writer writes itself in the header (or, for a property,
// the end of the properties).
const char* facts_bdf_line_fault(const std::string& line, bool property) {
  if (const char* fault = facts_text_fault(line)) return fault;
  if (line.empty() || line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t')
    return "an empty line or a blank at its start or end";
  // A property may not be the first word, a header line none of the others.
  static const char* const words[] = {"ENDPROPERTIES", "FONT",      "FONTBOUNDINGBOX", "STARTPROPERTIES",
                                      "CHARS",         "STARTCHAR", "ENDFONT"};
  const std::string word = line.substr(0, line.find_first_of(" \t"));
  for (const char* const* w = property ? words : words + 1; w != (property ? words + 1 : std::end(words)); w++)
    if (word == *w) return "a keyword the BDF writer writes itself";
  return nullptr;
}

// A glyph's pattern file as the directory writer names it: a code point in upper-case hex of at
// least four digits, or "G" and a glyph's index the same way.
bool facts_file_name(const std::string& name) {
  const size_t start = !name.empty() && name[0] == 'G' ? 1 : 0;
  const size_t digits = name.size() - start;
  if (digits < 4 || digits > 6) return false;
  for (size_t i = start; i < name.size(); i++)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::islower(static_cast<unsigned char>(name[i])))
      return false;
  const unsigned long value = std::strtoul(name.c_str() + start, nullptr, 16);
  return value <= FONT_MAX_CODE && name.compare(start, std::string::npos, font_hex(static_cast<uint32_t>(value))) == 0;
}

// The PSF bits right of the cell, one byte a row of the cell (width 0: no cell given yet).
const char* facts_pad(const std::string& hex, int width, int height, std::vector<uint8_t>* pad) {
  if (width == 0) return "a pad= before the cell";
  const unsigned right = 0xFFu >> (width % 8);  // the bits of a row's last byte right of the cell
  if (width % 8 == 0 || hex.size() != static_cast<size_t>(height) * 2)
    return "a bad pad= (one byte a row, for a cell whose width is no multiple of 8)";
  for (size_t j = 0; j < hex.size(); j += 2) {
    if (!std::isxdigit(static_cast<unsigned char>(hex[j])) || !std::isxdigit(static_cast<unsigned char>(hex[j + 1])))
      return "a bad pad= (hexadecimal digits)";
    const unsigned byte = static_cast<unsigned>(std::strtoul(hex.substr(j, 2).c_str(), nullptr, 16));
    if (byte & ~right) return "a bad pad= (a bit inside the cell)";
    pad->push_back(static_cast<uint8_t>(byte));
  }
  return nullptr;
}

std::string facts_sum(uint32_t sum) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", sum);
  return text;
}

// The "bdf NAME|ENCODING|SWIDTH|DWIDTH[|BBX|SUM]" part of a glyph line; nullptr when fine. The
// name may hold bars, so the fields are counted from the end: six of them where the box is known,
// else four.
const char* facts_glyph_bdf(std::string tail, FontFactsGlyph* g) {
  std::string fields[6];
  const int last = std::count(tail.begin(), tail.end(), '|') >= 5 ? 5 : 3;
  for (int i = last; i > 0; i--) {
    const size_t bar = tail.rfind('|');
    if (bar == std::string::npos) return "a glyph's bdf facts need four fields";
    fields[i] = tail.substr(bar + 1);
    tail.erase(bar);
  }
  fields[0] = tail;
  if (!fields[4].empty()) {
    long w, h, x, y;
    if (!facts_bdf_numbers(fields[4], 4, 4, 0, FONT_BDF_NUMBER_MAX) ||
        std::sscanf(fields[4].c_str(), "%ld %ld %ld %ld", &w, &h, &x, &y) != 4 || h < 0)
      return "a bad bdf BBX (four whole numbers within 1000000, the width and height not below 0)";
    bool hex = fields[5].size() == 8;
    for (char c : fields[5]) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex) return "a bad sum of a glyph's dots (eight hexadecimal digits)";
    g->bdf_bbx = fields[4];
    g->bdf_sum = static_cast<uint32_t>(std::strtoul(fields[5].c_str(), nullptr, 16));
  }
  if (const char* fault = facts_text_fault(fields[0])) return fault;
  if (!fields[0].empty() && (fields[0].front() == ' ' || fields[0].back() == ' ' || fields[0].back() == '\t'))
    return "a glyph's bdf name with a blank at its start or end";
  if (!fields[1].empty() && !facts_bdf_numbers(fields[1], 1, 2, -FONT_BDF_NUMBER_MAX, FONT_MAX_CODE))
    return "a bad bdf ENCODING (one or two whole numbers, the first at most 1114111)";
  for (int i = 2; i < 4; i++)
    if (!fields[i].empty() && !facts_bdf_numbers(fields[i], 2, 2, -FONT_BDF_NUMBER_MAX, FONT_BDF_NUMBER_MAX))
      return i == 2 ? "a bad bdf SWIDTH (two whole numbers within 1000000)"
                    : "a bad bdf DWIDTH (two whole numbers within 1000000)";
  g->bdf_name = fields[0], g->bdf_encoding = fields[1], g->bdf_swidth = fields[2], g->bdf_dwidth = fields[3];
  return nullptr;
}

}  // namespace

std::string font_facts_words(const FontFactsGlyph& g, size_t from, const FontHead& font) {
  const std::string mark = font.own_codes ? "C+" : "U+";
  std::string s;
  for (size_t i = from; i < g.codes.size(); i++) s += " " + mark + font_hex(g.codes[i]);
  for (const auto& seq : g.seqs) {
    s += " ";
    for (size_t i = 0; i < seq.size(); i++) s += (i ? "+" : "") + mark + font_hex(seq[i]);
    if (seq.size() == 1) s += "+";  // a sequence of one ("U+0020+"), not a plain code point
  }
  if (!g.psf_pad.empty()) {
    s += " pad=";
    for (uint8_t b : g.psf_pad) s += font_hex(b).substr(2);
  }
  if (g.width >= 0 && g.width != font.width) s += " width=" + std::to_string(g.width);
  return s;
}

int font_facts_word_read(const std::string& word, const FontHead& font, FontFactsGlyph* g, std::string* error) {
  if (word.compare(0, 4, "pad=") == 0) {
    g->psf_pad.clear();
    const char* fault = facts_pad(word.substr(4), font.width, font.height, &g->psf_pad);
    if (fault) *error = fault;
    return !fault;
  }
  if (word.compare(0, 6, "width=") == 0) {
    long w;
    if (!facts_int(word.substr(6), 0, FONT_BDF_NUMBER_MAX, &w)) {
      *error = "a bad width= (0 to 1000000)";
      return 0;
    }
    g->width = static_cast<int>(w);
    return 1;
  }
  std::vector<uint32_t> codes;
  if (!facts_codes(word, font.own_codes ? "C+" : "U+", &codes)) {
    *error = font.own_codes ? "a bad code \"" + word + "\" (the charset's own, as C+0041)"
                            : "a bad code point \"" + word + "\"";
    return 0;
  }
  if (word.find('+', 2) != std::string::npos) {
    g->seqs.push_back(codes);
  } else if (!g->seqs.empty()) {
    *error = "a code point after a sequence";
    return 0;
  } else {
    g->codes.push_back(codes[0]);
  }
  g->has_code = !g->codes.empty();
  return 1;
}

std::string font_facts_write(const FontFacts& font) {
  std::string out = "# The font these patterns come from; yarvo-convert reads it to put them together again.\n";
  out += std::string("format ") + font_kind_names[font.kind] + "\n";
  out += "cell " + std::to_string(font.width) + " " + std::to_string(font.height) + "\n";
  if (font.ascent >= 0) out += "baseline " + std::to_string(font.ascent) + "\n";
  if (!font.name.empty()) out += "name " + font.name + "\n";
  if (!font.charset.empty()) out += "charset " + font.charset + (font.own_codes ? " own-codes" : "") + "\n";
  if (font.kind == FONT_PSF1) out += "psf-mode " + std::to_string(font.psf_mode) + "\n";
  if (font.kind == FONT_PSF2)
    out += "psf-version " + std::to_string(font.psf_version) + "\npsf-flags " + std::to_string(font.psf_flags) + "\n";
  if (font.kind == FONT_PSF1 || font.kind == FONT_PSF2) out += std::string("psf-table ") + (font.psf_table ? "yes" : "no") + "\n";
  if (font.kind == FONT_BDF) out += "bdf-xoff " + std::to_string(font.bdf_xoff) + "\n";
  if (font.kind == FONT_BDF && font.bdf_yoff_own) out += "bdf-yoff " + std::to_string(font.bdf_yoff) + "\n";
  for (const std::string& h : font.bdf_header) out += "bdf-header " + h + "\n";
  for (const std::string& p : font.bdf_properties) out += "property " + p + "\n";
  for (const FontFactsGlyph& g : font.glyphs) out += font_facts_glyph_line(g, font) + "\n";
  return out;
}

std::string font_facts_glyph_line(const FontFactsGlyph& g, const FontHead& font) {
  std::string out = "glyph " + g.file + font_facts_words(g, 0, font);
  if (font.kind == FONT_BDF)
    out += " bdf " + g.bdf_name + "|" + g.bdf_encoding + "|" + g.bdf_swidth + "|" + g.bdf_dwidth +
           (g.bdf_bbx.empty() ? "" : "|" + g.bdf_bbx + "|" + facts_sum(g.bdf_sum));
  return out;
}

int font_facts_replace_glyph(std::string* text, const FontFactsGlyph& g, const FontHead& font) {
  size_t pos = 0;
  std::string line;
  while (pos < text->size()) {
    const size_t start = pos;
    text_next_line(*text, &pos, &line);
    const std::string head = "glyph " + g.file;
    if (line.compare(0, head.size(), head) != 0 || (line.size() > head.size() && line[head.size()] != ' ')) continue;
    text->replace(start, line.size(), font_facts_glyph_line(g, font));
    return 1;
  }
  return 0;
}

int font_facts_read(const std::string& text, FontFacts* font, std::string* error) {
  FontFacts f;
  size_t pos = 0;
  int line_no = 0;
  std::vector<int> glyph_lines;  // the line of each glyph, for what is checked once all are read
  bool have_cell = false;
  std::string line;
  while (text_next_line(text, &pos, &line)) {
    line_no++;
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    auto fail = [&](const std::string& what) {
      *error = "line " + std::to_string(line_no) + ": " + what;
      return 0;
    };
    if (facts_text_fault(value)) return fail("a control character in a " + (key.empty() ? "" : key + " ") + "line");
    long v[2];
    const char* fault = nullptr;
    if (key == "format") {
      const auto* at = std::find(std::begin(font_kind_names), std::end(font_kind_names), value);
      if (at == std::end(font_kind_names)) return fail("unknown format \"" + value + "\"");
      f.kind = static_cast<FontKind>(at - std::begin(font_kind_names));
    } else if (key == "cell") {
      if (have_cell) return fail("a second cell");
      const size_t sp = value.find(' ');
      if (sp == std::string::npos || !facts_int(value.substr(0, sp), 1, 4096, &v[0]) ||
          !facts_int(value.substr(sp + 1), 1, 4096, &v[1]))
        return fail("a bad cell (width and height)");
      f.width = static_cast<int>(v[0]);
      f.height = static_cast<int>(v[1]);
      have_cell = true;
    } else if (key == "baseline") {
      if (!have_cell) return fail("a baseline before the cell");
      if (!facts_int(value, 0, f.height, &v[0])) return fail("a bad baseline (0 to the cell's height)");
      f.ascent = static_cast<int>(v[0]);
    } else if (key == "name") {
      f.name = value;
    } else if (key == "charset") {
      // The name as the font gives it, blanks and all, then " own-codes" where its codes are its own.
      const size_t own = value.rfind(" own-codes");
      f.own_codes = own != std::string::npos && own + 10 == value.size();
      f.charset = f.own_codes ? value.substr(0, own) : value;
      if (f.charset.empty()) return fail("a bad charset (its name, then own-codes where its codes are its own)");
    } else if (key == "psf-mode" || key == "psf-version" || key == "psf-flags") {
      if (!facts_int(value, 0, key == "psf-mode" ? 255 : 4294967295L, &v[0]))
        return fail("a bad " + key + (key == "psf-mode" ? " (0 to 255)" : " (0 to 4294967295)"));
      if (key == "psf-mode") f.psf_mode = static_cast<int>(v[0]);
      else if (key == "psf-version") f.psf_version = static_cast<uint32_t>(v[0]);
      else f.psf_flags = static_cast<uint32_t>(v[0]);
    } else if (key == "bdf-xoff") {
      if (!facts_int(value, -FONT_BDF_NUMBER_MAX, FONT_BDF_NUMBER_MAX, &v[0]))
        return fail("a bad bdf-xoff (a whole number within 1000000)");
      f.bdf_xoff = static_cast<int>(v[0]);
    } else if (key == "bdf-yoff") {
      if (!facts_int(value, -FONT_BDF_NUMBER_MAX, FONT_BDF_NUMBER_MAX, &v[0]))
        return fail("a bad bdf-yoff (a whole number within 1000000)");
      f.bdf_yoff = static_cast<int>(v[0]);
      f.bdf_yoff_own = true;
    } else if (key == "psf-table") {
      if (value != "yes" && value != "no") return fail("psf-table is yes or no");
      f.psf_table = value == "yes";
    } else if (key == "bdf-header" || key == "property") {
      if ((fault = facts_bdf_line_fault(value, key == "property")))
        return fail(std::string(fault) + " in a " + key + " line");
      (key == "property" ? f.bdf_properties : f.bdf_header).push_back(value);
    } else if (key == "glyph") {
      if (f.glyphs.size() >= FONT_MAX_GLYPHS) return fail("more glyphs than can be taken");
      FontFactsGlyph g;
      std::string rest = value;
      const size_t bdf = rest.find(" bdf ");
      if (bdf != std::string::npos) {
        if ((fault = facts_glyph_bdf(rest.substr(bdf + 5), &g))) return fail(fault);
        rest.erase(bdf);
      }
      size_t at = 0;
      std::vector<std::string> tokens;
      while (at < rest.size()) {
        size_t next = rest.find(' ', at);
        if (next == std::string::npos) next = rest.size();
        if (next > at) tokens.push_back(rest.substr(at, next - at));
        at = next + 1;
      }
      if (tokens.empty()) return fail("a glyph without its file");
      if (!facts_file_name(tokens[0]))
        return fail("a glyph's file \"" + tokens[0] + "\" named by no code point (as 0041 is) or index (G0041)");
      g.file = tokens[0];
      std::string problem;
      for (size_t i = 1; i < tokens.size(); i++)
        if (!font_facts_word_read(tokens[i], f, &g, &problem)) return fail(problem);
      g.has_code = !g.codes.empty();
      f.glyphs.push_back(std::move(g));
      glyph_lines.push_back(line_no);
    } else {
      return fail("unknown fact \"" + key + "\"");
    }
  }
  // A BDF is written with each glyph's ENCODING as it was read, and a reader takes one of a single
  // number from 0 up as the glyph's code (in a Unicode font or one whose codes are its own, as its
  // code point): it must agree with the glyph's code points.
  const bool same_codes = f.own_codes || f.charset.empty() || f.charset.compare(0, 8, "ISO10646") == 0;
  for (size_t i = 0; i < f.glyphs.size(); i++) {
    const FontFactsGlyph& g = f.glyphs[i];
    if (g.bdf_encoding.empty()) continue;
    const bool one_code = facts_bdf_numbers(g.bdf_encoding, 1, 1, 0, FONT_MAX_CODE);
    if (one_code ? (same_codes && (!g.has_code || std::strtol(g.bdf_encoding.c_str(), nullptr, 10) != g.codes[0]))
                 : g.has_code) {
      *error = "line " + std::to_string(glyph_lines[i]) +
               ": a bdf ENCODING that does not agree with the glyph's code points";
      return 0;
    }
  }
  if (!have_cell) {
    *error = "no cell given";
    return 0;
  }
  *font = std::move(f);
  return 1;
}


FontFactsFound font_facts_find(const std::string& dir, FontFacts* facts, std::string* error) {
  const std::string path = !dir.empty() && dir.back() == '/' ? dir + FONT_FACTS_FILE : dir + "/" + FONT_FACTS_FILE;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return FACTS_NONE;
  std::string text;
  switch (whole_read(path.c_str(), FONT_FACTS_MAX, &text)) {
    case WHOLE_READ_OK: return font_facts_read(text, facts, error) ? FACTS_READ : FACTS_BAD;
    case WHOLE_READ_CANNOT_OPEN: *error = facts_reason("cannot open"); break;
    case WHOLE_READ_CANNOT_READ: *error = facts_reason("cannot read"); break;
    case WHOLE_READ_DIRECTORY:
    case WHOLE_READ_NOT_REGULAR: *error = "cannot open (not a regular file)"; break;
    case WHOLE_READ_TOO_BIG:
      *error = "larger than " + std::to_string(FONT_FACTS_MAX >> 20) + " MiB, too large for a facts file";
      break;
  }
  return FACTS_BAD;
}
