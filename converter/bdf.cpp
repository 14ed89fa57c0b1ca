// BDF, the X11 bitmap font text: its reader. It keeps the header lines, the properties and each
// glyph's name, encoding, widths and box, and places every glyph in the cell that FONTBOUNDINGBOX
// gives by its BBX offsets, so that all glyphs share one baseline. The codes of a charset that
// CHARSET_REGISTRY and CHARSET_ENCODING name become Unicode code points where its table is known.
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "converter/bdf.h"
#include "converter/charset.h"

namespace {

// The reader's place in the text. The data is held by reference, so the string has to outlive the
// scan; line counts the lines handed out so far, which is the number bdf_fail puts in its message.
struct BdfScan {
  const std::string& data;
  size_t pos = 0;
  int line = 0;
};

// The next line without its end and the blanks around it; 0 at the end of the data.
int bdf_line(BdfScan* s, std::string* out) {
  if (s->pos >= s->data.size()) return 0;
  size_t end = s->data.find('\n', s->pos);
  if (end == std::string::npos) end = s->data.size();
  size_t a = s->pos, b = end;
  while (a < b && (s->data[a] == ' ' || s->data[a] == '\t')) a++;
  while (b > a && (s->data[b - 1] == ' ' || s->data[b - 1] == '\t' || s->data[b - 1] == '\r')) b--;
  *out = s->data.substr(a, b - a);
  // Past the newline, or one past the end when the last line has none; the test at the top is >=
  // so that this position too ends the reading.
  s->pos = end + 1;
  s->line++;
  return 1;
}

// Gives back 0, the failure value of the readers here, so that a caller can fail and return in one
// statement.
int bdf_fail(const BdfScan& s, const char* what, ConvError* error) {
  error->what = "line " + std::to_string(s.line) + ": " + what;
  return 0;
}

// The first line holding a control character (a tab, and a line end's CR, aside), or 0: kept in
// a font's facts, it would end a line there or start another in a BDF written from them.
int bdf_control_line(const std::string& data) {
  // Counts the lines itself, since this runs over the whole data before bdf_line has read any.
  int line = 1;
  for (size_t i = 0; i < data.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '\n') {
      line++;
    } else if (c == '\r') {
      // A CR passes only where nothing but blanks and further CRs stand between it and the newline
      // or the end of the data.
      const size_t next = data.find_first_not_of(" \t\r", i);
      if (next != std::string::npos && data[next] != '\n') return line;
      // Stops one short of the newline, so that the loop's i++ lands on it and the line is still
      // counted.
      i = (next == std::string::npos ? data.size() : next) - 1;
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      return line;
    }
  }
  return 0;
}

int bdf_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One glyph from after its STARTCHAR line to its ENDCHAR, its ENCODING read in the charset cs;
// a yarvo-also line that names a glyph is kept in loose, to be tied to it at the end.
int bdf_glyph(BdfScan* s, const Font& f, const Charset& cs, long top, std::vector<BdfAlso>* loose, FontGlyph* g,
              ConvError* error) {
  std::string line;
  long bbx[4];
  bool have_bbx = false, have_bitmap = false, have_encoding = false;
  // The image has the size of the font's cell, not of the glyph's BBX; the bitmap's dots are moved
  // into it below.
  img_init(&g->img, f.width, f.height);
  // What the yarvo-also lines give is gathered apart and added at ENDCHAR, so the ENCODING's code
  // point stays first in codes even when such a line comes before ENCODING, whose assignment would
  // otherwise wipe it out.
  FontGlyph also;
  while (bdf_line(s, &line)) {
    if (bdf_is(line, "ENCODING")) {
      if (have_encoding) return bdf_fail(*s, "a second ENCODING in a glyph", error);
      have_encoding = true;
      g->bdf_encoding = bdf_rest(line);
      long e[2];
      uint32_t code;
      // LONG_MAX lets a huge number through to the check below, which names the real trouble. A
      // negative number, or a pair such as "-1 65", goes to the other branch and is accepted
      // without giving a code point.
      if (bdf_numbers(line, 1, e, LONG_MAX) && e[0] >= 0) {
        if (e[0] > FONT_MAX_CODE) return bdf_fail(*s, "an ENCODING beyond the last code point", error);
        // A code the charset has no character for leaves codes empty; the ENCODING's text is kept
        // above all the same.
        if (charset_to_unicode(cs, e[0], &code)) g->codes = {code};
      } else if (!(bdf_numbers(line, 1, e) || bdf_numbers(line, 2, e))) {
        return bdf_fail(*s, "a bad ENCODING", error);
      }
    } else if (bdf_is(line, "SWIDTH") || bdf_is(line, "DWIDTH")) {
      long w[2];
      if (!bdf_numbers(line, 2, w)) return bdf_fail(*s, line[0] == 'S' ? "a bad SWIDTH" : "a bad DWIDTH", error);
      (line[0] == 'S' ? g->bdf_swidth : g->bdf_dwidth) = std::to_string(w[0]) + " " + std::to_string(w[1]);
    } else if (bdf_is(line, "STARTCHAR") || bdf_is(line, "ENDFONT")) {
      return bdf_fail(*s, "no ENDCHAR before it", error);
    } else if (bdf_is(line, "BBX")) {
      if (have_bbx) return bdf_fail(*s, "a second BBX in a glyph", error);
      if (!bdf_numbers(line, 4, bbx) || bbx[0] < 0 || bbx[1] < 0) return bdf_fail(*s, "a bad BBX", error);
      g->bdf_bbx = bdf_rest(line);
      have_bbx = true;
    } else if (line.compare(0, std::char_traits<char>::length(BDF_ALSO_LINE), BDF_ALSO_LINE) == 0) {
      // The caller has already appended this glyph to f.glyphs, so its index is the last one.
      BdfAlso a = bdf_also_split(line, s->line, static_cast<long>(f.glyphs.size()) - 1);
      std::string problem;
      if (a.named) loose->push_back(std::move(a));
      else if (!bdf_also_words(a.words, f, &also, &problem)) return bdf_fail(*s, problem.c_str(), error);
    } else if (bdf_is(line, "BITMAP")) {
      if (!have_bbx) return bdf_fail(*s, "BITMAP before BBX", error);
      if (have_bitmap) return bdf_fail(*s, "a second BITMAP in a glyph", error);
      have_bitmap = true;
      // Where the box's top left dot falls in the cell, top being the rows above the baseline.
      // With FONTBOUNDINGBOX 8 16 0 -4, top is 12; a BBX 5 7 1 0 then starts at column 1 and row
      // 12 - 7 = 5, and its last row, 11, sits on the baseline.
      const long left = bbx[2] - f.bdf_xoff, row0 = top - (bbx[3] + bbx[1]);
      // Rows are padded to whole bytes: a box 9 dots wide needs 2 bytes, so 4 digits. A longer row
      // is accepted and its further digits are not looked at.
      const size_t digits = static_cast<size_t>((bbx[0] + 7) / 8) * 2;
      for (long r = 0; r < bbx[1]; r++) {
        if (!bdf_line(s, &line)) return bdf_fail(*s, "the bitmap ends early", error);
        if (line.size() < digits) return bdf_fail(*s, "a bitmap row shorter than the BBX", error);
        for (long x = 0; x < bbx[0]; x++) {
          // Four dots to a digit, the leftmost in the highest bit: dot 5 is in the second digit,
          // bit 2.
          const int nibble = bdf_hex(line[x / 4]);
          if (nibble < 0) return bdf_fail(*s, "a bitmap row that is not hexadecimal", error);
          // Clear dots are passed over before the bounds are checked, so a box may reach beyond
          // the cell as long as no set dot does.
          if (!(nibble >> (3 - x % 4) & 1)) continue;
          const long cx = left + x, cy = row0 + r;
          if (cx < 0 || cy < 0 || cx >= f.width || cy >= f.height)
            return bdf_fail(*s, "a set dot outside FONTBOUNDINGBOX", error);
          img_set(&g->img, static_cast<int>(cx), static_cast<int>(cy), 1);
        }
      }
    } else if (bdf_is(line, "ENDCHAR")) {
      if (!have_bitmap) return bdf_fail(*s, "a glyph without BITMAP", error);
      g->codes.insert(g->codes.end(), also.codes.begin(), also.codes.end());
      g->seqs = std::move(also.seqs);
      g->psf_pad = std::move(also.psf_pad);
      g->has_code = !g->codes.empty();
      // Taken once all dots are placed; the writer gives the glyph its old BBX back only while
      // this sum still matches.
      g->bdf_sum = bdf_dots_sum(g->img);
      return 1;
    }
  }
  return bdf_fail(*s, "no ENDCHAR", error);
}

}  // namespace

std::string bdf_property(const std::vector<std::string>& props, const char* key) {
  for (const std::string& p : props)
    if (bdf_is(p, key)) {
      // The first line with the key counts, and quotes are taken off only when they stand at both
      // ends.
      std::string v = bdf_rest(p);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  return "";
}

std::string bdf_charset(const Font& f) {
  const std::string registry = bdf_property(f.bdf_properties, "CHARSET_REGISTRY");
  const std::string encoding = bdf_property(f.bdf_properties, "CHARSET_ENCODING");
  if (!registry.empty()) return registry + "-" + encoding;
  int dashes = 0;
  for (char c : f.name) dashes += c == '-';
  // Only a full XLFD name is used: it starts with a dash and has 14 of them. One ending in
  // "-ISO8859-1" gives "ISO8859-1", cut after the last dash but one.
  if (f.name.empty() || f.name[0] != '-' || dashes != 14) return "";
  const size_t last = f.name.rfind('-');
  const size_t before = f.name.rfind('-', last - 1);
  return f.name.substr(before + 1);
}

namespace {

// The PSF header's values from a yarvo-psf line; 0 when the line gives none.
int bdf_psf_line(const std::string& line, Font* f) {
  const std::string words = line.substr(std::char_traits<char>::length(BDF_PSF_LINE));
  unsigned a = 0, b = 0;
  int n = 0;
  // %n stores how many characters were read and is not counted in sscanf's result. A mode above
  // 255 falls through to the psf2 pattern, which cannot match it, and so is refused.
  if (std::sscanf(words.c_str(), " psf1 mode %u%n", &a, &n) == 1 && a <= 255) {
    f->kind = FONT_PSF1;
    f->psf_mode = static_cast<int>(a);
  } else if (std::sscanf(words.c_str(), " psf2 version %u flags %u%n", &a, &b, &n) == 2) {
    f->kind = FONT_PSF2;
    f->psf_version = a;
    f->psf_flags = b;
  } else {
    return 0;
  }
  // After the numbers only " no-table" or nothing may follow.
  const std::string rest = words.substr(n);
  f->psf_table = rest != " no-table";
  return rest.empty() || rest == " no-table";
}

}  // namespace

// The word has to end where the line does or at a blank, so FONT does not match FONTBOUNDINGBOX
// and the order of the callers' tests does not matter.
bool bdf_is(const std::string& line, const char* word) {
  size_t n = std::char_traits<char>::length(word);
  return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' || line[n] == '\t');
}

std::string bdf_rest(const std::string& line) {
  size_t at = line.find_first_of(" \t");
  if (at == std::string::npos) return "";
  at = line.find_first_not_of(" \t", at);
  return at == std::string::npos ? "" : line.substr(at);
}

int bdf_numbers(const std::string& line, int n, long* v, long first_hi) {
  const std::string rest = bdf_rest(line);
  const char* p = rest.c_str();
  for (int i = 0; i < n; i++) {
    char* end;
    v[i] = std::strtol(p, &end, 10);
    // No digits, or a number out of range, fails; v may by then be partly filled, so it is of use
    // only when 1 is returned.
    if (end == p || v[i] < -FONT_BDF_NUMBER_MAX || v[i] > (i ? FONT_BDF_NUMBER_MAX : first_hi)) return 0;
    p = end;
  }
  while (*p == ' ' || *p == '\t') p++;
  // Anything left over fails, be it a further number or letters stuck to the last one.
  return *p == 0;
}

uint32_t bdf_dots_sum(const Image& img) {
  return static_cast<uint32_t>(crc32(0, img.dots.data(), static_cast<uInt>(img.dots.size())));
}

int font_bdf_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error) {
  BdfScan s{data};
  // Everything is built here and moved to *font only at ENDFONT, so a failed read leaves the
  // caller's font as it was.
  Font f;
  f.kind = FONT_BDF;
  std::string line;
  bool have_box = false, started = false;
  long top = 0;
  Charset cs;
  std::vector<BdfAlso> loose;  // yarvo-also lines outside their glyph, or naming it
  if (const int at = bdf_control_line(data)) {
    s.line = at;
    return bdf_fail(s, "a control character", error);
  }
  while (bdf_line(&s, &line)) {
    if (line.empty()) continue;
    if (!started) {
      if (!bdf_is(line, "STARTFONT")) return bdf_fail(s, "not a BDF font (no STARTFONT)", error);
      started = true;
      // STARTFONT becomes the first header line, where the writer looks for it.
      f.bdf_header.push_back(line);
    } else if (bdf_is(line, "FONT")) {
      f.name = bdf_rest(line);
    } else if (bdf_is(line, "FONTBOUNDINGBOX")) {
      if (have_box) return bdf_fail(s, "a second FONTBOUNDINGBOX", error);
      long b[4];
      if (!bdf_numbers(line, 4, b) || b[0] <= 0 || b[1] <= 0) return bdf_fail(s, "a bad FONTBOUNDINGBOX", error);
      if (b[0] > limits.width || b[1] > limits.height) {
        char text[160];
        std::snprintf(text, sizeof text, "its cell of %ld x %ld dots is larger than the largest pattern, %d x %d",
                      b[0], b[1], limits.width, limits.height);
        error->what = text;
        return 0;
      }
      f.width = static_cast<int>(b[0]);
      f.height = static_cast<int>(b[1]);
      f.bdf_xoff = static_cast<int>(b[2]);
      // The rows from the cell's top down to the baseline. A box 8 8 0 4 has its baseline below
      // the cell: top is 12, ascent is held to 8, and bdf_yoff_own records that they differ.
      // Glyphs are placed by the unclamped top.
      top = b[1] + b[3];
      f.ascent = static_cast<int>(top < 0 ? 0 : top > b[1] ? b[1] : top);
      f.bdf_yoff_own = top != f.ascent;
      f.bdf_yoff = static_cast<int>(b[3]);
      have_box = true;
    } else if (bdf_is(line, "STARTPROPERTIES")) {
      // The block ends at ENDPROPERTIES; the count on the STARTPROPERTIES line is not used.
      for (;;) {
        if (!bdf_line(&s, &line)) return bdf_fail(s, "no ENDPROPERTIES", error);
        if (bdf_is(line, "ENDPROPERTIES")) break;
        if (line.empty()) continue;
        if (conv_facts_bdf_line_fault(line, true, false)) return bdf_fail(s, "a BDF keyword out of its place", error);
        f.bdf_properties.push_back(line);
      }
    } else if (bdf_is(line, "CHARS")) {
      // The count is dropped, as the writer makes its own from the glyphs.
      continue;
    } else if (line.compare(0, std::char_traits<char>::length(BDF_PSF_LINE), BDF_PSF_LINE) == 0) {
      if (!bdf_psf_line(line, &f)) return bdf_fail(s, "a bad yarvo-psf line", error);
    } else if (bdf_is(line, "STARTCHAR")) {
      if (!have_box) return bdf_fail(s, "a glyph before FONTBOUNDINGBOX", error);
      if (!font_fits(f.glyphs.size() + 1, f.width, f.height)) return bdf_fail(s, "more glyphs than can be taken", error);
      // The charset is settled at the first glyph, because each ENCODING is turned into a code
      // point as it is read; a name or property that comes later no longer changes it.
      if (f.glyphs.empty()) {
        f.charset = bdf_charset(f);
        cs = charset_of(f.charset);
        f.own_codes = cs.kind == CHARSET_OWN;
      }
      f.glyphs.emplace_back();
      f.glyphs.back().bdf_name = bdf_rest(line);
      if (!bdf_glyph(&s, f, cs, top, &loose, &f.glyphs.back(), error)) return 0;
    } else if (line.compare(0, std::char_traits<char>::length(BDF_ALSO_LINE), BDF_ALSO_LINE) == 0) {
      loose.push_back(bdf_also_split(line, s.line, -1));
    } else if (bdf_is(line, "ENDFONT")) {
      if (f.glyphs.empty()) return bdf_fail(s, "a font without glyphs", error);
      // Only now are all glyphs known, and with them which names and encodings belong to one glyph
      // alone.
      if (!bdf_also_tie(loose, &f, error)) return 0;
      *font = std::move(f);
      return 1;
    } else {
      // What stands for itself only in a glyph (ENCODING, BITMAP) or ends a part that has none.
      if (conv_facts_bdf_line_fault(line, false, false)) return bdf_fail(s, "a BDF keyword out of its place", error);
      f.bdf_header.push_back(line);
    }
  }
  return bdf_fail(s, "no ENDFONT", error);
}

