// OpenType with bitmap tables only (OTB): one strike at the font's pixel size. The reader takes a
// strike of one bit a dot from any OpenType or TrueType font that has one, checking every offset
// and length against the file before it reads there.
#include <algorithm>
#include <map>

#include "converter/sfnt.h"
#include "converter/sfnt_tables.h"

namespace {

// A table of the file: where it starts and how long it is; length 0 when the file has none.
struct OtbTable {
  // at counts from the start of the file. otb_directory has checked that the whole table lies in
  // the file, so a place that passes otb_within can be read from data at t.at plus that place.
  size_t at = 0, length = 0;
};

// Holds a reference to the file's bytes, not a copy, so it must not outlive the string given to
// font_otb_read. The tables are found by their tags of four bytes.
struct OtbFile {
  const std::string& data;
  std::map<std::string, OtbTable> tables;
};

// Whether n bytes from at lie within the table.
bool otb_within(const OtbTable& t, size_t at, size_t n) { return at <= t.length && n <= t.length - at; }

// Whether char has a sign depends on the platform, so the byte is cast explicitly: 0xFE gives -2
// everywhere.
int otb_s8(const std::string& d, size_t at) { return static_cast<int8_t>(d[at]); }

// One glyph's bitmap in the strike: its metrics, and where its rows start in EBDT.
struct OtbBitmap {
  // Stays false for a glyph the strike has no image for; its other fields are then not to be used
  // for drawing.
  bool have = false;
  int width = 0, height = 0, left = 0, top = 0, advance = 0;  // left and top from the origin, y up
  size_t at = 0;       // the first byte of its rows, from the start of the file
  bool packed = true;  // rows follow bit after bit (else each starts a byte)
};

int otb_fail(ConvError* error, const std::string& what) { return conv_fail(error, what); }

int otb_directory(OtbFile* f, ConvError* error) {
  const std::string& d = f->data;
  if (d.size() < 12) return otb_fail(error, "not an OpenType font (too short)");
  const uint32_t version = sfnt_get32(d, 0);
  // One of these three must open the file. A font collection starts differently and is refused.
  if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F)
    return otb_fail(error, "not an OpenType or TrueType font");
  const size_t count = sfnt_get16(d, 4);
  // The header takes 12 bytes and each record 16. The count has 16 bits, so the sum cannot
  // overflow.
  if (12 + 16 * count > d.size()) return otb_fail(error, "its table directory ends early");
  for (size_t i = 0; i < count; i++) {
    const size_t rec = 12 + 16 * i;
    const size_t at = sfnt_get32(d, rec + 8), length = sfnt_get32(d, rec + 12);
    // Written as a subtraction because at + length could wrap around where size_t has 32 bits. The
    // readers below rely on this test having passed for each table.
    if (at > d.size() || length > d.size() - at) return otb_fail(error, "a table beyond the end of the file");
    // If a tag occurs twice, the later record replaces the earlier.
    f->tables[d.substr(rec, 4)] = {at, length};
  }
  return 1;
}

// A missing table comes back with length 0, so a caller's otb_within for one byte or more fails
// and no separate test is needed.
OtbTable otb_table(const OtbFile& f, const char* tag) {
  const auto it = f.tables.find(tag);
  return it == f.tables.end() ? OtbTable{} : it->second;
}

// A glyph's metrics from EBDT (small or big) into b; n the bytes they take.
void otb_metrics(const std::string& d, size_t at, OtbBitmap* b) {
  // Small and big metrics begin with the same five bytes, so one function reads both; the three
  // further bytes of the big ones, for vertical text, are not used. The caller must have made sure
  // that the five bytes are there. have, at and packed are left alone.
  b->height = static_cast<uint8_t>(d[at]);
  b->width = static_cast<uint8_t>(d[at + 1]);
  b->left = otb_s8(d, at + 2);
  b->top = otb_s8(d, at + 3);
  b->advance = static_cast<uint8_t>(d[at + 4]);
}

// The glyph's bitmap from its image in EBDT (from, bytes long), metrics given by the index for
// image format 5 (shared).
int otb_image(const OtbFile& f, const OtbTable& ebdt, unsigned image_format, size_t from, size_t bytes,
              const OtbBitmap* shared, OtbBitmap* b, ConvError* error) {
  const std::string& d = f.data;
  // The bytes of metrics in front of the rows: 5 for small metrics, 8 for big ones, 0 where the
  // index holds them. In formats 1 and 6 each row starts a new byte; in the others the rows follow
  // without a gap.
  size_t head = 0;
  switch (image_format) {
    case 1: head = 5, b->packed = false; break;
    case 2: head = 5; break;
    case 5: head = 0; break;
    case 6: head = 8, b->packed = false; break;
    case 7: head = 8; break;
    default: return otb_fail(error, "bitmaps of image format " + std::to_string(image_format) + " are not read");
  }
  // from counts from the start of EBDT. The second test makes sure the metrics are there before
  // otb_metrics reads them.
  if (!otb_within(ebdt, from, bytes) || bytes < head) return otb_fail(error, "a bitmap beyond the end of EBDT");
  if (image_format == 5) {
    // Copying shared replaces the whole of *b, packed included, which is right as shared keeps the
    // default of true and format 5 is packed.
    if (!shared) return otb_fail(error, "bitmaps of image format 5 without their metrics");
    *b = *shared;
  } else {
    otb_metrics(d, ebdt.at + from, b);
  }
  b->at = ebdt.at + from + head;
  // A glyph of 5 x 7 dots needs 35 bits, so 5 bytes when packed, and 7 bytes when each row starts
  // its own. Image data longer than this is accepted.
  const size_t need = b->packed ? (static_cast<size_t>(b->width) * b->height + 7) / 8
                                : static_cast<size_t>((b->width + 7) / 8) * b->height;
  if (bytes - head < need) return otb_fail(error, "a bitmap shorter than its metrics say");
  // Set last, when the rows are known to lie in the file; font_otb_read reads the dots on the
  // strength of it.
  b->have = true;
  return 1;
}

// Every glyph's bitmap of the strike at index strike of EBLC.
int otb_strike(const OtbFile& f, const OtbTable& eblc, const OtbTable& ebdt, size_t strike, unsigned glyphs,
               std::vector<OtbBitmap>* bitmaps, ConvError* error) {
  const std::string& d = f.data;
  // EBLC has 8 bytes of header and then 48 for each strike. The caller must have checked that
  // strike is one of them.
  const size_t size_at = eblc.at + 8 + 48 * strike;
  const size_t array = sfnt_get32(d, size_at), subtables = sfnt_get32(d, size_at + 8);
  if (!otb_within(eblc, array, 8 * subtables)) return otb_fail(error, "a strike's index beyond the end of EBLC");
  // Starts each glyph without a bitmap, so those the index does not name remain blank.
  bitmaps->assign(glyphs, OtbBitmap());
  size_t listed = 0;  // the glyphs the index gives, each at most once in a strike
  for (size_t i = 0; i < subtables; i++) {
    const size_t e = eblc.at + array + 8 * i;
    const unsigned first = sfnt_get16(d, e), last = sfnt_get16(d, e + 2);
    // The offset of a subtable counts from the start of the strike's array, not from the start of
    // EBLC.
    const size_t sub = array + sfnt_get32(d, e + 4);
    // Also guards the access to bitmaps, which has exactly glyphs entries.
    if (first > last || last >= glyphs) return otb_fail(error, "a strike names a glyph the font does not have");
    if (!otb_within(eblc, sub, 8)) return otb_fail(error, "a strike's index beyond the end of EBLC");
    const size_t s = eblc.at + sub;
    const unsigned index_format = sfnt_get16(d, s), image_format = sfnt_get16(d, s + 2);
    const size_t image_at = sfnt_get32(d, s + 4), n = last - first + 1;
    // Bounds the work: a short file could otherwise point many subtables at the same long range.
    // In a font of 100 glyphs, two subtables for glyphs 0 to 50 make 102 and are refused.
    if ((listed += n) > glyphs) return otb_fail(error, "a strike's index gives more glyphs than the font has");
    auto image = [&](unsigned g, size_t from, size_t bytes, const OtbBitmap* shared) {
      // Tests image_at + from against the table without forming the sum. otb_image then checks the
      // length of the image.
      if (from > ebdt.length || image_at > ebdt.length - from) return otb_fail(error, "a bitmap beyond the end of EBDT");
      return otb_image(f, ebdt, image_format, image_at + from, bytes, shared, &(*bitmaps)[g], error);
    };
    if (index_format == 1 || index_format == 3) {
      // Formats 1 and 3 differ only in the width of their offsets, 4 bytes or 2.
      const size_t wide = index_format == 1 ? 4 : 2;
      // One offset more than there are glyphs: image k reaches from offset k to offset k + 1, and
      // the last entry only marks an end.
      if (!otb_within(eblc, sub + 8, wide * (n + 1))) return otb_fail(error, "a strike's index beyond the end of EBLC");
      for (size_t k = 0; k < n; k++) {
        const size_t o = s + 8 + wide * k;
        const size_t from = wide == 4 ? sfnt_get32(d, o) : sfnt_get16(d, o);
        const size_t to = wide == 4 ? sfnt_get32(d, o + wide) : sfnt_get16(d, o + wide);
        if (to < from) return otb_fail(error, "a strike's index out of order");
        // Two equal offsets mean that the glyph has no image in this strike; it is passed over and
        // keeps have false.
        if (to > from && !image(first + static_cast<unsigned>(k), from, to - from, nullptr)) return 0;
      }
    } else if (index_format == 2 || index_format == 5) {
      // These 12 bytes are the size common to all images, 4 bytes, and the big metrics, 8 bytes.
      if (!otb_within(eblc, sub + 8, 12)) return otb_fail(error, "a strike's index beyond the end of EBLC");
      const size_t bytes = sfnt_get32(d, s + 8);
      OtbBitmap shared;
      otb_metrics(d, s + 12, &shared);
      if (index_format == 2) {
        // Divides instead of multiplying, so that a large size cannot overflow; with that, bytes *
        // k below stays within EBDT.
        if (bytes && n > ebdt.length / bytes) return otb_fail(error, "a bitmap beyond the end of EBDT");
        for (size_t k = 0; k < n; k++)
          if (!image(first + static_cast<unsigned>(k), bytes * k, bytes, &shared)) return 0;
      } else {
        if (!otb_within(eblc, sub + 20, 4)) return otb_fail(error, "a strike's index beyond the end of EBLC");
        // Format 5 lists the glyphs it has: their count here, then 2 bytes for each index.
        const size_t count = sfnt_get32(d, s + 20);
        if (count > n) return otb_fail(error, "a strike's index gives more glyphs than the font has");
        if (!otb_within(eblc, sub + 24, 2 * count)) return otb_fail(error, "a strike's index beyond the end of EBLC");
        if (bytes && count > ebdt.length / bytes) return otb_fail(error, "a bitmap beyond the end of EBDT");
        for (size_t k = 0; k < count; k++) {
          const unsigned g = sfnt_get16(d, s + 24 + 2 * k);
          if (g < first || g > last) return otb_fail(error, "a strike names a glyph the font does not have");
          // The place of the image follows from the position k in the list, not from the glyph's
          // index.
          if (!image(g, bytes * k, bytes, &shared)) return 0;
        }
      }
    } else if (index_format == 4) {
      if (!otb_within(eblc, sub + 8, 4)) return otb_fail(error, "a strike's index beyond the end of EBLC");
      const size_t count = sfnt_get32(d, s + 8);
      if (count > n) return otb_fail(error, "a strike's index gives more glyphs than the font has");
      // The entries are pairs of a glyph and an offset, 2 bytes each. The extra pair at the end is
      // there for its offset, the end of the last image.
      if (!otb_within(eblc, sub + 12, 4 * (count + 1))) return otb_fail(error, "a strike's index beyond the end of EBLC");
      for (size_t k = 0; k < count; k++) {
        const size_t o = s + 12 + 4 * k;
        const unsigned g = sfnt_get16(d, o);
        // o + 6 is the offset in the next pair, which is where this image ends.
        const size_t from = sfnt_get16(d, o + 2), to = sfnt_get16(d, o + 6);
        if (g < first || g > last) return otb_fail(error, "a strike names a glyph the font does not have");
        if (to < from) return otb_fail(error, "a strike's index out of order");
        if (!image(g, from, to - from, nullptr)) return 0;
      }
    } else {
      return otb_fail(error, "a strike's index of format " + std::to_string(index_format) + ", which is not read");
    }
  }
  return 1;
}

// The code points of each glyph from the cmap's Unicode subtable (format 12, else format 4).
int otb_codes(const OtbFile& f, unsigned glyphs, std::vector<std::vector<uint32_t>>* codes, ConvError* error) {
  // Done before any return, because font_otb_read looks up codes for each glyph even when there is
  // no cmap.
  codes->assign(glyphs, {});
  const OtbTable cmap = otb_table(f, "cmap");
  const std::string& d = f.data;
  if (!otb_within(cmap, 0, 4)) return 1;  // no code points: the glyphs by index alone
  const size_t count = sfnt_get16(d, cmap.at + 2);
  if (!otb_within(cmap, 4, 8 * count)) return otb_fail(error, "its cmap ends early");
  size_t best = 0;
  int best_rank = 0;
  for (size_t i = 0; i < count; i++) {
    const size_t r = cmap.at + 4 + 8 * i;
    const unsigned platform = sfnt_get16(d, r), encoding = sfnt_get16(d, r + 2);
    const size_t at = sfnt_get32(d, r + 4);
    // Only Unicode subtables are considered, and only where at least the two bytes of their format
    // can be read.
    if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) || !otb_within(cmap, at, 2)) continue;
    const unsigned format = sfnt_get16(d, cmap.at + at);
    const int rank = format == 12 ? 2 : format == 4 ? 1 : 0;
    // The strict comparison keeps the first subtable among equals. Where no format 12 or 4 turns
    // up, the rank stays 0 and the glyphs go without code points.
    if (rank > best_rank) best = at, best_rank = rank;
  }
  // Each code point once: a table that maps more than Unicode has (overlapping ranges) is refused
  // before it takes long.
  size_t mapped = 0;
  auto add = [&](uint32_t code, uint32_t glyph) {
    // Counts each mapping tried, those to glyph 0 included, since the count is there to limit the
    // time and not the result.
    if (++mapped > FONT_MAX_CODE + 1) return false;
    if (glyph > 0 && glyph < glyphs && code <= FONT_MAX_CODE) (*codes)[glyph].push_back(code);
    return true;
  };
  const char* too_many = "its cmap maps more code points than Unicode has";
  if (best_rank == 2) {
    if (!otb_within(cmap, best, 16)) return otb_fail(error, "its cmap ends early");
    const size_t groups = sfnt_get32(d, cmap.at + best + 12);
    if (!otb_within(cmap, best + 16, 12 * groups)) return otb_fail(error, "its cmap ends early");
    for (size_t i = 0; i < groups; i++) {
      const size_t g = cmap.at + best + 16 + 12 * i;
      const uint32_t first = sfnt_get32(d, g), last = sfnt_get32(d, g + 4), glyph = sfnt_get32(d, g + 8);
      // glyph >= glyphs is tested before glyphs - glyph is formed, so that cannot wrap. With 100
      // glyphs and a group starting at glyph 90, ten code points give 9 >= 10 and pass, eleven are
      // refused.
      if (first > last || last > FONT_MAX_CODE || glyph >= glyphs || last - first >= glyphs - glyph)
        return otb_fail(error, "its cmap maps code points to glyphs the font does not have");
      for (uint32_t c = first; c <= last; c++)
        if (!add(c, glyph + (c - first))) return otb_fail(error, too_many);
    }
  } else if (best_rank == 1) {
    if (!otb_within(cmap, best, 14)) return otb_fail(error, "its cmap ends early");
    // The field holds twice the number of segments, hence the division.
    const size_t base = cmap.at + best, segments = sfnt_get16(d, base + 6) / 2;
    // The subtable's own length may claim more than cmap holds, so the smaller of the two bounds
    // what is read below.
    const size_t length = std::min<size_t>(sfnt_get16(d, base + 2), cmap.length - best);
    if (16 + 8 * segments > length) return otb_fail(error, "its cmap ends early");
    for (size_t i = 0; i < segments; i++) {
      // Four arrays of 2 bytes a segment follow the header: last codes, first codes, deltas and
      // range offsets. Two unused bytes after the first array make the others start from 16.
      const unsigned last = sfnt_get16(d, base + 14 + 2 * i), first = sfnt_get16(d, base + 16 + 2 * segments + 2 * i);
      const unsigned delta = sfnt_get16(d, base + 16 + 4 * segments + 2 * i);
      const size_t range_at = 16 + 6 * segments + 2 * i, range = sfnt_get16(d, base + range_at);
      // 0xFFFF is left out, as the table's closing segment uses it and it is no character. A
      // segment with first above last maps nothing.
      for (unsigned c = first; c <= last && c < 0xFFFF; c++) {
        // The sum is taken modulo 65536, so a delta can also subtract: 0x41 with delta 0xFFE4
        // gives glyph 0x25.
        unsigned glyph = (c + delta) & 0xFFFF;
        if (range) {
          // The range offset counts from its own word. With 2 segments the word of segment 0 is at
          // 28, and an offset of 4 leads to 32, the first place after the arrays.
          const size_t at = range_at + range + 2 * (c - first);
          if (at + 2 > length) return otb_fail(error, "its cmap ends early");
          glyph = sfnt_get16(d, base + at);
          // The delta applies only to a glyph that was found; 0 must stay 0, the missing glyph.
          if (glyph) glyph = (glyph + delta) & 0xFFFF;
        }
        if (!add(c, glyph)) return otb_fail(error, too_many);
      }
    }
  }
  for (std::vector<uint32_t>& c : *codes) {
    // Overlapping segments may give a glyph the same code point twice. Sorting brings the copies
    // together, which std::unique needs to drop them.
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
  }
  return 1;
}

// A name of the font's name table (Windows Unicode, else Macintosh Roman in ASCII), each
// character that may not stand on a line of its own as "_" and without the quotes that would end
// it as a property's string; empty when it has none.
std::string otb_name(const OtbFile& f, unsigned wanted) {
  const OtbTable name = otb_table(f, "name");
  const std::string& d = f.data;
  if (!otb_within(name, 0, 6)) return "";
  const size_t count = sfnt_get16(d, name.at + 2), strings = sfnt_get16(d, name.at + 4);
  if (!otb_within(name, 6, 12 * count)) return "";
  std::string found;
  int found_rank = 0;
  for (size_t i = 0; i < count; i++) {
    const size_t r = name.at + 6 + 12 * i;
    const unsigned platform = sfnt_get16(d, r), id = sfnt_get16(d, r + 6);
    const size_t length = sfnt_get16(d, r + 8), at = strings + sfnt_get16(d, r + 10);
    const int rank = platform == 3 ? 2 : 1;
    // A Windows name replaces a Macintosh one but not the reverse, and among records of the same
    // platform the first one is kept.
    if (id != wanted || (platform != 3 && platform != 1) || rank <= found_rank || !otb_within(name, at, length))
      continue;
    std::string text;
    if (platform == 1) {
      text = d.substr(name.at + at, length);
    } else {
      // Windows names are UTF-16, two bytes a unit; an odd byte at the end is ignored.
      for (size_t k = 0; k + 1 < length; k += 2) {
        uint32_t c = sfnt_get16(d, name.at + at + k);
        // Joins a surrogate pair into one code point: 0xD83D with 0xDE00 gives 0x1F600. The extra
        // k += 2 steps over the second half.
        if (c >= 0xD800 && c < 0xDC00 && k + 3 < length) {
          const uint32_t low = sfnt_get16(d, name.at + at + k + 2);
          if (low >= 0xDC00 && low < 0xE000) c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), k += 2;
        }
        // A half without its partner has no valid form in UTF-8.
        if (c >= 0xD800 && c < 0xE000) c = '_';
        // Writes the code point as UTF-8 in one to four bytes; U+00E9 becomes C3 A9.
        if (c < 0x80) text += static_cast<char>(c);
        else if (c < 0x800) text += static_cast<char>(0xC0 | c >> 6), text += static_cast<char>(0x80 | (c & 0x3F));
        else if (c < 0x10000)
          text += static_cast<char>(0xE0 | c >> 12), text += static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              text += static_cast<char>(0x80 | (c & 0x3F));
        else
          text += static_cast<char>(0xF0 | c >> 18), text += static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              text += static_cast<char>(0x80 | (c >> 6 & 0x3F)), text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    // Bytes from 0x80 are replaced only in Macintosh names. In Windows names they are part of the
    // UTF-8 made above and must stay.
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (platform == 1 && static_cast<unsigned char>(c) >= 0x80))
        c = '_';
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    found = text;
    found_rank = rank;
  }
  return found;
}

// What the font says of itself beyond its glyphs, kept as the properties a BDF would give it
// (and the OpenType and TrueType writers read): its family, weight and slant, copyright, the
// heights of its small and capital letters, and its pixel size where that is not the cell's.
void otb_properties(const OtbFile& f, int ppem, Font* font) {
  const std::string& d = f.data;
  const OtbTable os2 = otb_table(f, "OS/2"), head = otb_table(f, "head");
  const unsigned mac_style = otb_within(head, 44, 2) ? sfnt_get16(d, head.at + 44) : 0;
  // The weight in OS/2 decides where it can be read, with 700 and more as bold; bit 0 of the
  // head's style is used only without it.
  const bool bold = otb_within(os2, 4, 2) ? sfnt_get16(d, os2.at + 4) >= 700 : (mac_style & 1) != 0;
  const std::string style = otb_name(f, 2);
  // The style name is looked at first, as the bit in head says that a face slants but not whether
  // it is oblique or italic.
  const char* slant = style.find("Oblique") != std::string::npos ? "O" : mac_style & 2 ? "I" : "R";
  std::vector<std::string>& p = font->bdf_properties;
  const std::string family = otb_name(f, 1), copyright = otb_name(f, 0);
  if (!family.empty()) p.push_back("FAMILY_NAME \"" + family + "\"");
  p.push_back(std::string("WEIGHT_NAME \"") + (bold ? "Bold" : "Medium") + "\"");
  p.push_back(std::string("SLANT \"") + slant + "\"");
  if (!copyright.empty()) p.push_back("COPYRIGHT \"" + copyright + "\"");
  const unsigned upem = otb_within(head, 18, 2) ? sfnt_get16(d, head.at + 18) : 0;
  // The modulo needs a ppem of at least 1, which the caller sees to. The two heights exist from
  // version 2 of OS/2 on.
  if (otb_within(os2, 0, 2) && sfnt_get16(d, os2.at) >= 2 && otb_within(os2, 86, 4) && upem % ppem == 0 && upem) {
    const int unit = static_cast<int>(upem) / ppem;
    const int x_height = static_cast<int16_t>(sfnt_get16(d, os2.at + 86)), cap_height = static_cast<int16_t>(sfnt_get16(d, os2.at + 88));
    // Heights are taken only where they are whole dots. With 1024 units to the em at 16 dots a dot
    // has 64 units, so 448 gives 7 and 450 is left out.
    if (x_height > 0 && x_height % unit == 0) p.push_back("X_HEIGHT " + std::to_string(x_height / unit));
    if (cap_height > 0 && cap_height % unit == 0) p.push_back("CAP_HEIGHT " + std::to_string(cap_height / unit));
  }
  if (ppem != font->height) p.push_back("PIXEL_SIZE " + std::to_string(ppem));
}

}  // namespace

int font_otb_write(const Font& font, std::string* bytes, ConvError* error, std::string* notice) {
  SfntFont s;
  // When the preparation fails, neither *bytes nor *notice has been changed.
  if (!sfnt_prepare(font, true, &s, error)) return 0;
  if (notice) *notice = sfnt_notice(font);
  std::vector<SfntTable> tables;
  sfnt_common_tables(font, s, nullptr, &tables);
  sfnt_strike_tables(font, s, &tables);
  *bytes = sfnt_assemble(std::move(tables));
  return 1;
}

int font_otb_read(const std::string& data, const ImageLimits& limits, Font* font, ConvError* error) {
  OtbFile f{data, {}};
  if (!otb_directory(&f, error)) return 0;
  OtbTable eblc = otb_table(f, "EBLC"), ebdt = otb_table(f, "EBDT");
  // Some fonts carry the pair under these older Apple tags. Both are exchanged together, because
  // the index holds offsets into its own data table.
  if (!eblc.length) eblc = otb_table(f, "bloc"), ebdt = otb_table(f, "bdat");
  if (!otb_within(eblc, 0, 8) || !ebdt.length) return otb_fail(error, "no bitmap strike (EBLC and EBDT)");
  const OtbTable maxp = otb_table(f, "maxp"), head = otb_table(f, "head");
  if (!otb_within(maxp, 0, 6)) return otb_fail(error, "no maxp table");
  const unsigned glyphs = sfnt_get16(data, maxp.at + 4);
  if (glyphs == 0) return otb_fail(error, "a font without glyphs");
  // The strike: one bit a dot, at the head's lowest readable size where there is one.
  const unsigned wanted = otb_within(head, 46, 2) ? sfnt_get16(data, head.at + 46) : 0;
  const size_t sizes = sfnt_get32(data, eblc.at + 4);
  if (!otb_within(eblc, 8, 48 * sizes)) return otb_fail(error, "its EBLC ends early");
  // The number of strikes stands for "none found yet", as it is no valid index.
  size_t strike = sizes;
  for (size_t i = 0; i < sizes; i++) {
    const size_t at = eblc.at + 8 + 48 * i;
    if (static_cast<uint8_t>(data[at + 46]) != 1) continue;
    // The first strike of one bit a dot is taken as a fallback, and a later one of the wanted size
    // replaces it. With sizes 12, 16 and 24 and 16 wanted, index 0 is taken first and then index
    // 1.
    if (strike == sizes || static_cast<uint8_t>(data[at + 45]) == wanted) strike = i;
  }
  if (strike == sizes) return otb_fail(error, "no strike of one bit a dot");
  std::vector<OtbBitmap> bitmaps;
  if (!otb_strike(f, eblc, ebdt, strike, glyphs, &bitmaps, error)) return 0;
  const size_t size_at = eblc.at + 8 + 48 * strike;
  // The cell: the line's ascent and descent, every glyph's box, and the baseline.
  int top = otb_s8(data, size_at + 16), bottom = otb_s8(data, size_at + 17), left = 0, right = 0, advance_max = 0;
  bool wide = false;
  for (const OtbBitmap& b : bitmaps) {
    // Taken before blank glyphs are skipped, so that the advance of a space counts as well.
    advance_max = std::max(advance_max, b.advance);
    if (!b.have || b.width == 0 || b.height == 0) continue;
    // The first box sets both sides. Starting from 0 would pull the origin into the cell: a single
    // glyph with left 2 and width 5 should give 2 to 7, not 0 to 7.
    if (!wide) left = b.left, right = b.left + b.width;
    left = std::min(left, b.left), right = std::max(right, b.left + b.width);
    // y points up, so the lower edge is top less height: a top of 7 and a height of 9 reach down
    // to -2.
    top = std::max(top, b.top), bottom = std::min(bottom, b.top - b.height);
    wide = true;
  }
  // Without a single box the widest advance gives the width, and at least 1 keeps the cell from
  // being empty.
  if (!wide) right = std::max(advance_max, 1);
  top = std::max(top, 0), bottom = std::min(bottom, 0);  // the baseline within the cell, or at its edge
  const int width = right - left, height = std::max(top - bottom, 1);
  if (width > limits.width || height > limits.height)
    return otb_fail(error, "its cell of " + std::to_string(width) + " x " + std::to_string(height) +
                               " dots is larger than the largest pattern, " + std::to_string(limits.width) + " x " +
                               std::to_string(limits.height));
  // Tested before the loop below makes an image of the full cell for each glyph.
  if (!font_fits(glyphs, width, height)) return otb_fail(error, "more glyphs than can be taken");
  std::vector<std::vector<uint32_t>> codes;
  if (!otb_codes(f, glyphs, &codes, error)) return 0;
  // Built apart and moved to *font at the end, so that a failure on the way leaves the caller's
  // font unchanged.
  Font out;
  out.kind = FONT_PLAIN;
  // Fixes where the baseline and the origin lie in the cell: top rows stand above the baseline,
  // and left is the cell's edge as seen from the origin, negative where a glyph reaches out to the
  // left.
  out.width = width, out.height = height, out.ascent = top, out.bdf_xoff = left;
  out.name = otb_name(f, 4);
  // A size of 0 in the file is raised to 1, because otb_properties divides by it.
  otb_properties(f, std::max(1, static_cast<int>(static_cast<uint8_t>(data[size_at + 45]))), &out);
  for (unsigned g = 0; g < glyphs; g++) {
    const OtbBitmap& b = bitmaps[g];
    FontGlyph glyph;
    img_init(&glyph.img, width, height);
    bool any = false;
    for (int y = 0; b.have && y < b.height; y++)
      for (int x = 0; x < b.width; x++) {
        // For a width of 5, the dot at x 3, y 2 is bit 13 when packed and bit 19 when each row
        // starts a byte. The length test in otb_image makes sure that the byte is in the file.
        const size_t bit = b.packed ? static_cast<size_t>(y) * b.width + x : static_cast<size_t>(y) * ((b.width + 7) / 8) * 8 + x;
        // The highest bit of a byte is its leftmost dot.
        if (!(static_cast<uint8_t>(data[b.at + bit / 8]) >> (7 - bit % 8) & 1)) continue;
        // Moves the glyph from its own box into the common cell, where rows count downwards. With
        // a cell top of 12 and a glyph top of 7 its first row lands in row 5.
        img_set(&glyph.img, b.left - left + x, top - b.top + y, 1);
        any = true;
      }
    // Other blank glyphs are kept, since a space has no dots either, and a .notdef with dots is
    // kept like any glyph.
    if (g == 0 && !any) continue;  // the empty .notdef
    glyph.codes = codes[g];
    glyph.has_code = !glyph.codes.empty();
    // A glyph without a bitmap has no metrics in the strike, so no advance is set for it.
    if (b.have) font_set_advance(out, &glyph, b.advance);
    out.glyphs.push_back(std::move(glyph));
  }
  // Happens when the font holds nothing but an empty .notdef.
  if (out.glyphs.empty()) return otb_fail(error, "a font without glyphs");
  *font = std::move(out);
  return 1;
}
