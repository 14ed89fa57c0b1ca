// A glyph directory's facts file read (the general lines and the glyphs', with a font format's own
// where one is given), a glyph's line written, and the file found in a directory.
#include "pattern/font_facts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/read_file.h"
#include "base/text_lines.h"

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

}  // namespace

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

const char* font_kind_name(FontKind kind) { return font_kind_names[kind]; }

int font_facts_number(const std::string& text, long lo, long hi, long* v) {
  char* end;
  errno = 0;
  *v = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == 0 && errno == 0 && *v >= lo && *v <= hi;
}

// The fault of text that goes into a font file as it stands, or nullptr: a control character
// (a line break among them) would end the line there or start another in the file written, and a
// NUL would end a number early.
const char* font_facts_text_fault(const std::string& text) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return "a control character";
  return nullptr;
}

bool font_facts_bdf_numbers(const std::string& text, int min_count, int max_count, long first_lo, long first_hi) {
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

namespace {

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
    if (!font_facts_bdf_numbers(fields[4], 4, 4, 0, FONT_BDF_NUMBER_MAX) ||
        std::sscanf(fields[4].c_str(), "%ld %ld %ld %ld", &w, &h, &x, &y) != 4 || h < 0)
      return "a bad bdf BBX (four whole numbers within 1000000, the width and height not below 0)";
    bool hex = fields[5].size() == 8;
    for (char c : fields[5]) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex) return "a bad sum of a glyph's dots (eight hexadecimal digits)";
    g->bdf_bbx = fields[4];
    g->bdf_sum = static_cast<uint32_t>(std::strtoul(fields[5].c_str(), nullptr, 16));
  }
  if (const char* fault = font_facts_text_fault(fields[0])) return fault;
  if (!fields[0].empty() && (fields[0].front() == ' ' || fields[0].back() == ' ' || fields[0].back() == '\t'))
    return "a glyph's bdf name with a blank at its start or end";
  if (!fields[1].empty() && !font_facts_bdf_numbers(fields[1], 1, 2, -FONT_BDF_NUMBER_MAX, FONT_MAX_CODE))
    return "a bad bdf ENCODING (one or two whole numbers, the first at most 1114111)";
  for (int i = 2; i < 4; i++)
    if (!fields[i].empty() && !font_facts_bdf_numbers(fields[i], 2, 2, -FONT_BDF_NUMBER_MAX, FONT_BDF_NUMBER_MAX))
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

int font_facts_word_read(const std::string& word, const FontHead& font, FontFactsGlyph* g, std::string* error) {
  if (word.compare(0, 4, "pad=") == 0) {
    g->psf_pad.clear();
    const char* fault = facts_pad(word.substr(4), font.width, font.height, &g->psf_pad);
    if (fault) *error = fault;
    return !fault;
  }
  if (word.compare(0, 6, "width=") == 0) {
    long w;
    if (!font_facts_number(word.substr(6), 0, FONT_BDF_NUMBER_MAX, &w)) {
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

namespace {

// The reader's state between lines: the facts so far and where each glyph stood.
struct FactsReading {
  const FontFactsFormat* format;
  FontFacts f;
  bool have_cell = false;
  std::vector<int> glyph_lines;  // the line of each glyph, for what is checked once all are read
  int line_no = 0;
};

// One general line's value read; "" when fine, else the fault.
using FactsLineRead = std::string (*)(const std::string& value, FactsReading* r);

std::string facts_format(const std::string& value, FactsReading* r) {
  const auto* at = std::find(std::begin(font_kind_names), std::end(font_kind_names), value);
  if (at == std::end(font_kind_names)) return "unknown format \"" + value + "\"";
  r->f.kind = static_cast<FontKind>(at - std::begin(font_kind_names));
  return "";
}

std::string facts_cell(const std::string& value, FactsReading* r) {
  if (r->have_cell) return "a second cell";
  long w, h;
  const size_t sp = value.find(' ');
  if (sp == std::string::npos || !font_facts_number(value.substr(0, sp), 1, 4096, &w) ||
      !font_facts_number(value.substr(sp + 1), 1, 4096, &h))
    return "a bad cell (width and height)";
  r->f.width = static_cast<int>(w);
  r->f.height = static_cast<int>(h);
  r->have_cell = true;
  return "";
}

std::string facts_baseline(const std::string& value, FactsReading* r) {
  if (!r->have_cell) return "a baseline before the cell";
  long v;
  if (!font_facts_number(value, 0, r->f.height, &v)) return "a bad baseline (0 to the cell's height)";
  r->f.ascent = static_cast<int>(v);
  return "";
}

std::string facts_name(const std::string& value, FactsReading* r) {
  r->f.name = value;
  return "";
}

// The name as the font gives it, blanks and all, then " own-codes" where its codes are its own.
std::string facts_charset(const std::string& value, FactsReading* r) {
  const size_t own = value.rfind(" own-codes");
  r->f.own_codes = own != std::string::npos && own + 10 == value.size();
  r->f.charset = r->f.own_codes ? value.substr(0, own) : value;
  if (r->f.charset.empty()) return "a bad charset (its name, then own-codes where its codes are its own)";
  return "";
}

// Whether the glyphs' files are named by index (a PSF without a Unicode table) or by code point.
std::string facts_table(const std::string& value, FactsReading* r) {
  if (value != "yes" && value != "no") return "psf-table is yes or no";
  r->f.psf_table = value == "yes";
  return "";
}

std::string facts_glyph(const std::string& value, FactsReading* r) {
  if (r->f.glyphs.size() >= FONT_MAX_GLYPHS) return "more glyphs than can be taken";
  FontFactsGlyph g;
  std::string rest = value;
  const size_t bdf = rest.find(" bdf ");
  if (bdf != std::string::npos) {
    if (const char* fault = facts_glyph_bdf(rest.substr(bdf + 5), &g)) return fault;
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
  if (tokens.empty()) return "a glyph without its file";
  if (!facts_file_name(tokens[0]))
    return "a glyph's file \"" + tokens[0] + "\" named by no code point (as 0041 is) or index (G0041)";
  g.file = tokens[0];
  std::string problem;
  for (size_t i = 1; i < tokens.size(); i++)
    if (!font_facts_word_read(tokens[i], r->f, &g, &problem)) return problem;
  g.has_code = !g.codes.empty();
  r->f.glyphs.push_back(std::move(g));
  r->glyph_lines.push_back(r->line_no);
  return "";
}

// The general lines: what every font has and the editor reads.
const struct {
  const char* key;
  FactsLineRead read;
} facts_lines[] = {
    {"format", facts_format},   {"cell", facts_cell},         {"baseline", facts_baseline},
    {"name", facts_name},       {"charset", facts_charset},   {"psf-table", facts_table},
    {"glyph", facts_glyph},
};

// One line that is neither empty nor a comment: "" when fine, else the fault.
std::string facts_line(const std::string& line, FactsReading* r) {
  const size_t space = line.find(' ');
  const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
  if (font_facts_text_fault(value)) return "a control character in a " + (key.empty() ? "" : key + " ") + "line";
  for (const auto& l : facts_lines)
    if (key == l.key) return l.read(value, r);
  std::string fault;
  if (r->format ? r->format->line(key, value, &r->f, &fault) >= 0
                : std::find(std::begin(FONT_FACTS_FORMAT_KEYS), std::end(FONT_FACTS_FORMAT_KEYS), key) !=
                      std::end(FONT_FACTS_FORMAT_KEYS))
    return fault;  // a format's own line: read by the format, else passed over
  return "unknown fact \"" + key + "\"";
}

}  // namespace

int font_facts_read(const std::string& text, FontFacts* font, std::string* error, const FontFactsFormat* format) {
  FactsReading r{format, {}, false, {}, 0};
  size_t pos = 0;
  std::string line;
  while (text_next_line(text, &pos, &line)) {
    r.line_no++;
    if (line.empty() || line[0] == '#') continue;
    const std::string fault = facts_line(line, &r);
    if (!fault.empty()) {
      *error = "line " + std::to_string(r.line_no) + ": " + fault;
      return 0;
    }
  }
  size_t glyph = 0;
  std::string fault;
  if (format && !format->check(r.f, &glyph, &fault)) {
    *error = "line " + std::to_string(r.glyph_lines[glyph]) + ": " + fault;
    return 0;
  }
  if (!r.have_cell) {
    *error = "no cell given";
    return 0;
  }
  *font = std::move(r.f);
  return 1;
}

FontFactsFound font_facts_find(const std::string& dir, FontFacts* facts, std::string* error,
                               const FontFactsFormat* format) {
  const std::string path = !dir.empty() && dir.back() == '/' ? dir + FONT_FACTS_FILE : dir + "/" + FONT_FACTS_FILE;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return FACTS_NONE;
  std::string text;
  switch (whole_read(path.c_str(), FONT_FACTS_MAX, &text)) {
    case WHOLE_READ_OK: return font_facts_read(text, facts, error, format) ? FACTS_READ : FACTS_BAD;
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
