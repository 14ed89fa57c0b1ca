// What every font format shares: the glyphs' file names and the facts kept apart from the dots,
// and gzip input.
#include "converter/font.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

// Names glyphs one at a time from the state in a FontNamer, which must be started with the font's
// head before the first name is asked for. Those names are also what a font's facts record as its
// glyphs' files. A reader's glyph is either kept in the font or passed straight to its sink.
// Inflating gzip input is a separate step on the raw bytes and touches no Font.
void font_namer_start(FontNamer* namer, const FontHead& head) {
  namer->by_index = (head.kind == FONT_PSF1 || head.kind == FONT_PSF2) && !head.psf_table;
  namer->taken.assign(FONT_MAX_CODE + 1, false);
  namer->taken_beyond.clear();
  namer->next = 0;
}

std::string font_namer_next(FontNamer* namer, const FontFactsGlyph& g) {
  // The index moves on for glyphs named by code too, so a "G" name gives the glyph's place in the
  // font: if the first two glyphs both start with code 0x41, the second is "G" and the hex of 1.
  const uint32_t i = namer->next++;
  if (namer->by_index) return font_hex(i);
  if (g.has_code) {
    const uint32_t c = g.codes[0];
    const bool fresh = c < namer->taken.size() ? !namer->taken[c] : namer->taken_beyond.insert(c).second;
    if (c < namer->taken.size()) namer->taken[c] = true;
    if (fresh) return font_hex(c);
  }
  return "G" + font_hex(i);
}

std::vector<std::string> font_dir_names(const Font& font) {
  FontNamer namer;
  font_namer_start(&namer, font);
  std::vector<std::string> names;
  names.reserve(font.glyphs.size());
  for (const FontGlyph& g : font.glyphs) names.push_back(font_namer_next(&namer, g));
  return names;
}

int font_add(Font* font, FontGlyph&& glyph, ConvError* error) {
  if (!font->sink) {
    font->glyphs.push_back(std::move(glyph));
    return 1;
  }
  // Counted before the sink answers, so font_count includes a glyph the sink refuses.
  font->handed++;
  return font->sink->take(font->sink->ctx, *font, std::move(glyph), error);
}

FontFacts font_facts_of(const Font& font) {
  FontFacts facts;
  static_cast<FontHead&>(facts) = font;
  // Copies just the FontFactsGlyph part of each glyph; the image stays behind.
  facts.glyphs.assign(font.glyphs.begin(), font.glyphs.end());
  const std::vector<std::string> names = font_dir_names(font);
  for (size_t i = 0; i < names.size(); i++) facts.glyphs[i].file = names[i];
  return facts;
}

Font font_of_facts(FontFacts facts) {
  Font font;
  // Moves the FontHead part alone, so facts.glyphs is still whole for the lines below.
  static_cast<FontHead&>(font) = std::move(facts);
  font.glyphs.resize(facts.glyphs.size());
  for (size_t i = 0; i < facts.glyphs.size(); i++) static_cast<FontFactsGlyph&>(font.glyphs[i]) = std::move(facts.glyphs[i]);
  return font;
}

int font_gunzip(std::string* data, size_t max, ConvError* error) {
  if (data->size() < 2 || static_cast<uint8_t>((*data)[0]) != 0x1F || static_cast<uint8_t>((*data)[1]) != 0x8B) return 1;
  // Every member one after another, as zcat reads them (files joined with cat are one gzip file);
  // what follows the last member and is none (a tape's padding) is passed over, as zcat does.
  z_stream z = {};
  // The 16 added to the window bits makes zlib expect a gzip header and trailer.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    error->what = "cannot inflate (no memory)";
    return 0;
  }
  std::string out;
  std::vector<unsigned char> buf(65536);
  z.next_in = reinterpret_cast<Bytef*>(data->data());
  z.avail_in = static_cast<uInt>(data->size());
  bool too_large = false;
  int status;
  for (;;) {
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    const size_t made = buf.size() - z.avail_out;
    // A subtraction cannot overflow here, as this test keeps out.size() within max: with max 100
    // and 90 held, 11 more bytes are refused.
    if (made > max - out.size()) {
      too_large = true;
      break;
    }
    out.append(reinterpret_cast<char*>(buf.data()), made);
    if (status == Z_STREAM_END) {
      // Leaving here keeps status at Z_STREAM_END, which counts as success after the loop.
      if (z.avail_in < 2 || z.next_in[0] != 0x1F || z.next_in[1] != 0x8B) break;
      if (inflateReset(&z) != Z_OK) break;
    } else if (z.avail_in == 0 && z.avail_out != 0) {
      break;  // the data ends inside a member
    }
  }
  inflateEnd(&z);
  if (too_large) {
    error->what = "more than " + std::to_string(max / (1024 * 1024)) + " MB when inflated, the most a font may be";
    return 0;
  }
  // Input cut short inside a member ends here too, with *data still as it came.
  if (status != Z_STREAM_END) {
    error->what = "bad gzip data";
    return 0;
  }
  *data = std::move(out);
  return 1;
}
