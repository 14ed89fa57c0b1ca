// The facts file of a glyph directory: its text written and read, and found in a directory.
#include "file/font_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns a FontFacts into text and back, one fact a line: a key, a space and its value.
// font_facts_find loads a directory's file whole, up to a size limit, and hands the text to
// font_facts_read, which fills a local FontFacts and gives it to the caller only once the whole
// text was accepted. The writer and the reader share the format names and the code point notation,
// so a spelling changed on one side must change on the other.
int font_ascent(const FontHead& font) {
  if (font.ascent >= 0 && font.ascent <= font.height) return font.ascent;
  // Without a usable ascent a quarter of the height, rounded down, lies below the baseline: height
  // 16 gives 12, height 10 gives 8.
  return font.height - font.height / 4;
}

// Four digits are the least, not the most: 0x41 gives "0041", 0x1F600 gives "1F600".
std::string font_hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

namespace {

// In the order of FontKind's values: the writer indexes by kind and the reader casts the position
// found back to a kind.
const char* const font_kind_names[] = {"plain", "bdf", "psf1", "psf2", "hex"};

// A facts file of more than this is none the converter wrote (65,536 glyphs take a few MiB).
constexpr off_t FACTS_MAX = 16L << 20;

// Reads errno, so it has to run before any other call can change it.
std::string facts_reason(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// Every item brings its own leading space. Code 0x41 with the sequences 0x41 0x301 and 0x20 gives
// " U+0041 U+0041+U+0301 U+0020+".
std::string facts_code_list(const FontFactsGlyph& g) {
  std::string s;
  for (uint32_t c : g.codes) s += " U+" + font_hex(c);
  for (const auto& seq : g.seqs) {
    s += " ";
    for (size_t i = 0; i < seq.size(); i++) s += (i ? "+U+" : "U+") + font_hex(seq[i]);
    if (seq.size() == 1) s += "+";  // a sequence of one ("U+0020+"), not a plain code point
  }
  return s;
}

// "U+0041", "U+0041+U+0301" or "U+0041+" (a sequence of one); 0 when the token is none of them.
int facts_codes(const std::string& token, std::vector<uint32_t>* out) {
  size_t pos = 0;
  out->clear();
  while (pos < token.size()) {
    if (token.compare(pos, 2, "U+") != 0) return 0;
    pos += 2;
    size_t end = pos;
    while (end < token.size() && std::isxdigit(static_cast<unsigned char>(token[end]))) end++;
    // One to six hex digits, enough for 10FFFF and few enough that strtoul cannot overflow.
    if (end == pos || end - pos > 6) return 0;
    const unsigned long v = std::strtoul(token.substr(pos, end - pos).c_str(), nullptr, 16);
    if (v > FONT_MAX_CODE) return 0;
    out->push_back(static_cast<uint32_t>(v));
    pos = end;
    if (pos < token.size()) {
      if (token[pos] != '+') return 0;
      // A "+" at the very end is skipped and ends the loop, which is how "U+0041+" passes with a
      // single code.
      pos++;
    }
  }
  return !out->empty();
}

// The whole text must be the number, so "12x" and "" are refused. *v is written even then and
// counts only when 1 is returned.
int facts_int(const std::string& text, long lo, long hi, long* v) {
  char* end;
  *v = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() && *end == 0 && *v >= lo && *v <= hi;
}

}  // namespace

std::string font_facts_write(const FontFacts& font) {
  std::string out = "# The font these patterns come from; yarvo-convert reads it to put them together again.\n";
  out += std::string("format ") + font_kind_names[font.kind] + "\n";
  out += "cell " + std::to_string(font.width) + " " + std::to_string(font.height) + "\n";
  if (font.ascent >= 0) out += "baseline " + std::to_string(font.ascent) + "\n";
  if (!font.name.empty()) out += "name " + font.name + "\n";
  if (font.kind == FONT_PSF1) out += "psf-mode " + std::to_string(font.psf_mode) + "\n";
  if (font.kind == FONT_PSF2)
    out += "psf-version " + std::to_string(font.psf_version) + "\npsf-flags " + std::to_string(font.psf_flags) + "\n";
  if (font.kind == FONT_PSF1 || font.kind == FONT_PSF2) out += std::string("psf-table ") + (font.psf_table ? "yes" : "no") + "\n";
  if (font.kind == FONT_BDF) out += "bdf-xoff " + std::to_string(font.bdf_xoff) + "\n";
  for (const std::string& h : font.bdf_header) out += "bdf-header " + h + "\n";
  for (const std::string& p : font.bdf_properties) out += "property " + p + "\n";
  for (const FontFactsGlyph& g : font.glyphs) {
    out += "glyph " + g.file + facts_code_list(g);
    if (!g.psf_pad.empty()) {
      out += " pad=";
      // font_hex pads to four digits and a byte needs the last two: 0x0A becomes "000A", then
      // "0A".
      for (uint8_t b : g.psf_pad) out += font_hex(b).substr(2);
    }
    // Only a glyph narrower than the cell gets a width.
    if (g.width > 0 && g.width < font.width) out += " width=" + std::to_string(g.width);
    // The BDF facts come last on the line because they may hold spaces; the reader cuts them off
    // before it splits the rest into tokens.
    if (font.kind == FONT_BDF)
      out += " bdf " + g.bdf_name + "|" + g.bdf_encoding + "|" + g.bdf_swidth + "|" + g.bdf_dwidth;
    out += "\n";
  }
  return out;
}

// An unknown key refuses the whole text. A single fact given twice keeps its last value, while
// headers, properties and glyphs add up in file order.
int font_facts_read(const std::string& text, FontFacts* font, std::string* error) {
  FontFacts f;
  size_t pos = 0;
  int line_no = 0;
  bool have_cell = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // For a last line without a newline this steps past the end of the text, which ends the loop.
    pos = end + 1;
    line_no++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    auto fail = [&](const std::string& what) {
      *error = "line " + std::to_string(line_no) + ": " + what;
      return 0;
    };
    long v[2];
    if (key == "format") {
      const auto* at = std::find(std::begin(font_kind_names), std::end(font_kind_names), value);
      if (at == std::end(font_kind_names)) return fail("unknown format \"" + value + "\"");
      f.kind = static_cast<FontKind>(at - std::begin(font_kind_names));
    } else if (key == "cell") {
      const size_t sp = value.find(' ');
      if (sp == std::string::npos || !facts_int(value.substr(0, sp), 1, 4096, &v[0]) ||
          !facts_int(value.substr(sp + 1), 1, 4096, &v[1]))
        return fail("a bad cell (width and height)");
      f.width = static_cast<int>(v[0]);
      f.height = static_cast<int>(v[1]);
      have_cell = true;
    } else if (key == "baseline") {
      // Not compared with the height, as the cell may come on a later line; font_ascent falls back
      // to its own estimate when the baseline exceeds the height.
      if (!facts_int(value, 0, 4096, &v[0])) return fail("a bad baseline");
      f.ascent = static_cast<int>(v[0]);
    } else if (key == "name") {
      f.name = value;
    } else if (key == "psf-mode" || key == "psf-version" || key == "psf-flags" || key == "bdf-xoff") {
      if (!facts_int(value, key == "bdf-xoff" ? -1000000 : 0, key == "psf-mode" ? 255 : 4294967295L, &v[0]))
        return fail("a bad " + key);
      if (key == "psf-mode") f.psf_mode = static_cast<int>(v[0]);
      else if (key == "psf-version") f.psf_version = static_cast<uint32_t>(v[0]);
      else if (key == "psf-flags") f.psf_flags = static_cast<uint32_t>(v[0]);
      else f.bdf_xoff = static_cast<int>(v[0]);
    } else if (key == "psf-table") {
      if (value != "yes" && value != "no") return fail("psf-table is yes or no");
      f.psf_table = value == "yes";
    } else if (key == "bdf-header") {
      f.bdf_header.push_back(value);
    } else if (key == "property") {
      f.bdf_properties.push_back(value);
    } else if (key == "glyph") {
      if (f.glyphs.size() >= FONT_MAX_GLYPHS) return fail("more glyphs than can be taken");
      FontFactsGlyph g;
      std::string rest = value;
      const size_t bdf = rest.find(" bdf ");
      if (bdf != std::string::npos) {
        std::string fields[4];
        std::string tail = rest.substr(bdf + 5);
        // Split from the right, so a "|" inside the glyph's name stays in the name: "a|b|65|500
        // 0|8 0" gives "8 0", "500 0", "65" and then "a|b".
        for (int i = 3; i > 0; i--) {
          const size_t bar = tail.rfind('|');
          if (bar == std::string::npos) return fail("a glyph's bdf facts need four fields");
          fields[i] = tail.substr(bar + 1);
          tail.erase(bar);
        }
        fields[0] = tail;
        g.bdf_name = fields[0], g.bdf_encoding = fields[1], g.bdf_swidth = fields[2], g.bdf_dwidth = fields[3];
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
      g.file = tokens[0];
      for (size_t i = 1; i < tokens.size(); i++) {
        if (tokens[i].compare(0, 4, "pad=") == 0) {
          const std::string hex = tokens[i].substr(4);
          // Two digits a byte: "0A80" gives 0x0A and 0x80; an odd digit left over is refused.
          for (size_t j = 0; j < hex.size(); j += 2) {
            if (j + 2 > hex.size() || !std::isxdigit(static_cast<unsigned char>(hex[j])) ||
                !std::isxdigit(static_cast<unsigned char>(hex[j + 1])))
              return fail("a bad pad=");
            g.psf_pad.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(j, 2).c_str(), nullptr, 16)));
          }
          continue;
        }
        if (tokens[i].compare(0, 6, "width=") == 0) {
          long w;
          if (!facts_int(tokens[i].substr(6), 1, 4096, &w)) return fail("a bad width=");
          g.width = static_cast<int>(w);
          continue;
        }
        std::vector<uint32_t> codes;
        if (!facts_codes(tokens[i], &codes)) return fail("a bad code point \"" + tokens[i] + "\"");
        // The search starts behind the "+" of the token's own "U+", so any further "+" marks a
        // sequence, even of one code.
        if (tokens[i].find('+', 2) == std::string::npos) {
          if (!g.seqs.empty()) return fail("a code point after a sequence");
          g.codes.push_back(codes[0]);
        } else {
          g.seqs.push_back(codes);
        }
      }
      // Sequences alone do not count as a code.
      g.has_code = !g.codes.empty();
      f.glyphs.push_back(std::move(g));
    } else {
      return fail("unknown fact \"" + key + "\"");
    }
  }
  // The cell is the one fact that must be present.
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
  // lstat does not follow a link, so a dangling one counts as present and is reported as bad when
  // open fails, not as no facts file.
  if (lstat(path.c_str(), &st) != 0) return FACTS_NONE;
  // Not held up by a FIFO with no writer: only an ordinary file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = facts_reason("cannot open");
    return FACTS_BAD;
  }
  // Checked on the open descriptor, so the answer holds for the very file that is read, whatever
  // happens to the path meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *error = "cannot open (not a regular file)";
    return FACTS_BAD;
  }
  std::string text;
  char buf[65536];
  ssize_t n;
  // An interrupted read is tried again. Reading stops once the text passes the limit, so at most
  // one buffer too much is held.
  do {
    n = read(fd, buf, sizeof buf);
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  } while ((n > 0 || (n < 0 && errno == EINTR)) && text.size() <= static_cast<size_t>(FACTS_MAX));
  // The message is made before close, which could change errno.
  if (n < 0) *error = facts_reason("cannot read");
  close(fd);
  if (n < 0) return FACTS_BAD;
  if (text.size() > static_cast<size_t>(FACTS_MAX)) {
    *error = "larger than " + std::to_string(FACTS_MAX >> 20) + " MiB, too large for a facts file";
    return FACTS_BAD;
  }
  return font_facts_read(text, facts, error) ? FACTS_READ : FACTS_BAD;
}
