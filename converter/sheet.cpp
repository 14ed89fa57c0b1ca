// The sheet of a font: drawing it, its layout chunk, and reading the dots back from it.
#include "converter/sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/png_codec.h"
#include "base/text_lines.h"
#include "pattern/builtin_font.h"

namespace {

// Two-bit samples scale to 0, 85, 170 and 255, so these three values survive the encoding exactly.
// Sheet_read counts a sample as dark below 128, which makes the grid at 170 read as light, like
// paper.
constexpr uint8_t SHEET_INK = 0, SHEET_PAPER = 255, SHEET_GRID = 170;  // the four greys of 2 bits
constexpr int SHEET_LABEL_HEIGHT = 10;  // a blank row, the 8 rows of the built-in font, a blank row
constexpr int SHEET_LABEL_CHARS = 8;    // "U+10FFFF"
constexpr size_t SHEET_MAX_TEXT = 4 << 20;

// The 1 is the grid line at a cell's left; the line that closes the last column is added in
// sheet_measure. The 2 in the band is the grid row above and below the cells. A cell of 8 x 16 at
// scale 2 gives a pitch of 17 and a band of 10 + 32 + 2 = 44 rows.
int sheet_pitch(const SheetLayout& l) { return l.cell_width * l.scale + 1; }
int sheet_band(const SheetLayout& l) { return SHEET_LABEL_HEIGHT + l.cell_height * l.scale + 2; }

// The picture's size from the cell, the scale and the number of places; 0 when it would be
// larger than a sheet may be.
int sheet_measure(SheetLayout* l, ConvError* error) {
  // Rounds up, so a part-filled last row counts: 33 places in 16 columns give (33 + 15) / 16 = 3
  // rows. Columns must be at least 1.
  const long rows = (static_cast<long>(l->places.size()) + l->columns - 1) / l->columns;
  // The second term keeps one whole label visible on a narrow sheet: 64 dots of text with a blank
  // column on either side, 66 in all.
  const long width = std::max(static_cast<long>(l->columns) * sheet_pitch(*l) + 1, 8L * SHEET_LABEL_CHARS + 2);
  const long height = rows * sheet_band(*l);
  // Both sides are checked first, so the product is only formed from bounded numbers.
  if (width > PNGC_MAX_SIDE || height > (1L << 20) || width * height > SHEET_MAX_DOTS) 
    return conv_fail(error, "a sheet of " + std::to_string(width) + " x " + std::to_string(height) +
             " dots is larger than can be written (--range or a smaller --scale makes it smaller)");
  l->width = static_cast<int>(width);
  l->height = static_cast<int>(height);
  return 1;
}

// The top-left corner of place i's cell.
void sheet_place(const SheetLayout& l, size_t i, int* x, int* y) {
  *x = 1 + static_cast<int>(i % l.columns) * sheet_pitch(l);
  *y = static_cast<int>(i / l.columns) * sheet_band(l) + SHEET_LABEL_HEIGHT + 1;
}

// What one band of the sheet is drawn from: a row of places with its label above it.
struct SheetBands {
  const SheetLayout* layout;
  const Font* font;
  const std::vector<size_t>* chosen;  // the glyph of each place
  std::vector<uint8_t> band;          // the band drawn last
  // No row divides to band -1, so the first row asked for always draws its band.
  int drawn = -1;                     // its number
};

// Only the first place of a row is labelled, so the text may run on above the cells to its right.
// Dots past the sheet's right edge are dropped; without that test a long file name would spill
// into the next row of the buffer.
void sheet_label(const SheetLayout& l, uint8_t* band, const std::string& text) {
  for (size_t k = 0; k < text.size(); k++) {
    const uint8_t* glyph = builtin_font_glyph(static_cast<uint8_t>(text[k]));
    for (int r = 0; r < 8; r++)
      for (int b = 0; b < 8; b++) {
        const int x = 1 + 8 * static_cast<int>(k) + b;
        if (glyph[r] & (0x80 >> b) && x < l.width) band[static_cast<size_t>(1 + r) * l.width + x] = SHEET_INK;
      }
  }
}

// Band r: the label, the grid around its row of cells, and the dots of its glyphs.
void sheet_draw_band(SheetBands* d, int r) {
  const SheetLayout& l = *d->layout;
  const int pitch = sheet_pitch(l), top = SHEET_LABEL_HEIGHT, bottom = top + l.cell_height * l.scale + 1, s = l.scale;
  uint8_t* band = d->band.data();
  // The buffer still holds the previous band, so it is wiped first. In a part-filled last row the
  // places without a glyph then stay paper inside their grid.
  std::fill(d->band.begin(), d->band.end(), SHEET_PAPER);
  for (int x = 0; x < l.columns * pitch + 1; x++)
    band[static_cast<size_t>(top) * l.width + x] = band[static_cast<size_t>(bottom) * l.width + x] = SHEET_GRID;
  for (int y = top + 1; y < bottom; y++)
    for (int c = 0; c <= l.columns; c++) band[static_cast<size_t>(y) * l.width + c * pitch] = SHEET_GRID;
  // Place i of the sheet is entry i of chosen, which in turn is an index into the font's glyphs.
  // Places and chosen must therefore stay in step.
  for (size_t i = static_cast<size_t>(r) * l.columns; i < d->chosen->size() && i < (r + 1u) * l.columns; i++) {
    const FontGlyph& g = d->font->glyphs[(*d->chosen)[i]];
    if (i % l.columns == 0) sheet_label(l, band, g.has_code ? "U+" + font_hex(g.codes[0]) : l.places[i]);
    const int x0 = 1 + static_cast<int>(i % l.columns) * pitch;
    for (int y = 0; y < l.cell_height; y++)
      for (int x = 0; x < l.cell_width; x++) {
        if (!img_dot(g.img, x, y)) continue;
        // Each dot becomes a block of s x s samples, starting one row below the top grid line.
        for (int dy = 0; dy < s; dy++) std::fill_n(&band[static_cast<size_t>(top + 1 + y * s + dy) * l.width + x0 + x * s], s, SHEET_INK);
      }
  }
  d->drawn = r;
}

// The encoder's callback for row y. It draws a band when y enters it and copies from the buffer
// for the rest, so rows asked for from top to bottom draw each band once. Another order would
// still be right, only slower.
void sheet_row(void* context, int y, uint8_t* samples) {
  SheetBands* d = static_cast<SheetBands*>(context);
  const SheetLayout& l = *d->layout;
  const int band = sheet_band(l);
  if (y / band != d->drawn) sheet_draw_band(d, y / band);
  std::copy_n(&d->band[static_cast<size_t>(y % band) * l.width], l.width, samples);
}

// Reads a name of up to six upper-case hex digits, with G in front for an unnamed one. Six digits
// always fit the 32-bit value.
bool sheet_name(const std::string& name, bool* unnamed, uint32_t* value) {
  *unnamed = !name.empty() && name[0] == 'G';
  const std::string digits = *unnamed ? name.substr(1) : name;
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789ABCDEF") != std::string::npos)
    return false;
  *value = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
  // Writing the value again must give the same text, so each value has one accepted spelling. Runs
  // rely on this, since their inner names are rebuilt from numbers.
  return (*unnamed ? "G" : "") + font_hex(*value) == name;
}

// "places" with its runs counted out; 0 when a token is no name or run of names.
int sheet_places_read(const std::string& text, std::vector<std::string>* places) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string token = text.substr(at, end - at);
    at = end + 1;
    if (token.empty()) continue;
    const size_t dash = token.find('-');
    bool unnamed, last_unnamed;
    uint32_t first, last;
    if (!sheet_name(token.substr(0, dash), &unnamed, &first)) return 0;
    // A token without a dash is a run of one name.
    last = first, last_unnamed = unnamed;
    if (dash != std::string::npos &&
        (!sheet_name(token.substr(dash + 1), &last_unnamed, &last) || last_unnamed != unnamed || last <= first))
      return 0;
    // The run adds last - first + 1 names, so >= refuses a total above FONT_MAX_GLYPHS. Testing
    // before the loop keeps a short token with a huge run from filling memory.
    if (places->size() + (last - first) >= static_cast<size_t>(FONT_MAX_GLYPHS)) return 0;
    for (uint32_t v = first;; v++) {
      places->push_back((unnamed ? "G" : "") + font_hex(v));
      if (v == last) break;
    }
  }
  return !places->empty();
}

// "COUNT FINGERPRINT" as the layout gives it: a count and sixteen upper-case hex digits.
bool sheet_glyphs_form(const std::string& text) {
  // The first character that is no digit must be this space, which leaves one to six digits before
  // it; the length then fixes sixteen characters after it.
  const size_t space = text.find(' ');
  return space != std::string::npos && space > 0 && space <= 6 &&
         text.find_first_not_of("0123456789") == space && text.size() == space + 17 &&
         text.find_first_not_of("0123456789ABCDEF", space + 1) == std::string::npos;
}

// A name on a line of its own.
std::string sheet_one_line(std::string name) {
  // A line break inside a font name would otherwise start a new line of the layout. The cast keeps
  // bytes from 0x80 up, as in UTF-8, from comparing as negative and being replaced.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  return name;
}

}  // namespace

// A 64-bit FNV-1a hash over the sorted names, so the order of the files does not matter. The
// newline after each name keeps "ab", "c" apart from "a", "bc".
std::string sheet_fingerprint(std::vector<std::string> files) {
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  for (const std::string& f : files)
    for (const char c : f + "\n") h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(h));
  return std::to_string(files.size()) + " " + hex;
}

// One glyph without a file name switches the whole font to font_dir_names, so the two kinds of
// name are never mixed. Sheet_write looks the result up by glyph index.
std::vector<std::string> sheet_glyph_files(const Font& font) {
  bool all_named = true;
  for (const FontGlyph& g : font.glyphs) all_named &= !g.file.empty();
  std::vector<std::string> files = all_named ? std::vector<std::string>() : font_dir_names(font);
  if (all_named)
    for (const FontGlyph& g : font.glyphs) files.push_back(g.file);
  return files;
}

std::string sheet_layout_text(const SheetLayout& l) {
  std::string out = std::string(SHEET_KEYWORD) + " 1\n";
  if (!l.font.empty()) out += "font " + sheet_one_line(l.font) + "\nglyphs " + l.glyphs + "\n";
  out += "cell " + std::to_string(l.cell_width) + " " + std::to_string(l.cell_height) + "\n";
  out += "scale " + std::to_string(l.scale) + "\ncolumns " + std::to_string(l.columns) + "\n";
  out += "size " + std::to_string(l.width) + " " + std::to_string(l.height) + "\nplaces";
  // Neighbours with the same prefix and values rising by one are folded: 10FFFD, 10FFFE, 10FFFF
  // become "10FFFD-10FFFF". A place that sheet_name refuses is written alone, as it stands.
  for (size_t i = 0; i < l.places.size();) {
    bool unnamed = false;
    uint32_t value = 0;
    size_t run = i + 1;
    if (sheet_name(l.places[i], &unnamed, &value))
      for (bool u; run < l.places.size(); run++) {
        uint32_t v;
        if (!sheet_name(l.places[run], &u, &v) || u != unnamed || v != value + (run - i)) break;
      }
    out += " " + l.places[i];
    if (run - i > 1) out += "-" + l.places[run - 1];
    i = run;
  }
  return out + "\n";
}

// Fills a local layout and hands it over only after every check, so a failure leaves the caller's
// untouched. A line whose value is refused matches no branch and ends in the damage error, as does
// an unknown key or a second font, glyphs or places line.
int sheet_layout_read(const std::string& text, SheetLayout* layout, ConvError* error) {
  SheetLayout l;
  bool have_size = false, have_places = false, have_head = false, have_font = false;
  size_t at = 0;
  std::string line;
  while (text_next_line(text, &at, &line)) {
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
    int a = 0, b = 0, n = 0;
    // %n gives the number of characters read, so value[n] == 0 means nothing follows the numbers:
    // "8 16x" is refused. Nine digits at most cannot overflow an int.
    const bool two = std::sscanf(value.c_str(), "%9d %9d%n", &a, &b, &n) == 2 && value[n] == 0;
    const bool one = std::sscanf(value.c_str(), "%9d%n", &a, &n) == 1 && value[n] == 0;
    if (key == SHEET_KEYWORD && value == "1") have_head = true;
    else if (key == "font" && !have_font && !value.empty()) l.font = value, have_font = true;
    else if (key == "glyphs" && l.glyphs.empty() && sheet_glyphs_form(value)) l.glyphs = value;
    else if (key == "cell" && two && a >= 1 && b >= 1 && a <= 4096 && b <= 4096) l.cell_width = a, l.cell_height = b;
    else if (key == "scale" && one && a >= 1 && a <= SHEET_MAX_SCALE) l.scale = a;
    else if (key == "columns" && one && a >= 1 && a <= 256) l.columns = a;
    else if (key == "size" && two) l.width = a, l.height = b, have_size = true;
    else if (key == "places" && !have_places && sheet_places_read(value, &l.places)) have_places = true;
    else if (!line.empty()) 
      return conv_fail(error, "its layout chunk is damaged (\"" + line.substr(0, 40) + "\")");
  }
  // The last test is true when just one of font and glyphs is there; they come as a pair or not at
  // all.
  if (!have_head || !have_size || !have_places || l.cell_width == 0 || have_font == l.glyphs.empty())
    return conv_fail(error, "its layout chunk is damaged (a line is missing)");
  // Sorting a copy brings equal names together while the places keep their order on the sheet.
  std::vector<std::string> sorted = l.places;
  std::sort(sorted.begin(), sorted.end());
  const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
  if (twice != sorted.end()) return conv_fail(error, "its layout chunk is damaged (a place for " + *twice + " twice)");
  // The size is worked out again by the writer's own rule and compared with the stated one, so the
  // cell positions computed later lie inside the picture.
  SheetLayout measured = l;
  ConvError too_large;
  if (!sheet_measure(&measured, &too_large)) return conv_fail(error, "its layout chunk is damaged (a sheet too large)");
  if (measured.width != l.width || measured.height != l.height) 
    return conv_fail(error, "its layout chunk is damaged (the size does not fit the places)");
  *layout = std::move(l);
  return 1;
}

int sheet_write(const Font& font, const SheetChoice& choice, std::string* png, ConvError* error) {
  SheetLayout l;
  l.cell_width = font.width;
  l.cell_height = font.height;
  l.scale = choice.scale;
  l.font = font.name.empty() ? "(no name)" : font.name;
  const std::vector<std::string> names = sheet_glyph_files(font);
  // The fingerprint covers all files of the font even when a range picks a few, and one the font
  // already carries is passed on unchanged.
  l.glyphs = font.glyph_files.empty() ? sheet_fingerprint(names) : font.glyph_files;
  std::vector<size_t> chosen;
  for (size_t i = 0; i < font.glyphs.size(); i++) {
    const FontGlyph& g = font.glyphs[i];
    // With a range, only a glyph's first code point counts, and glyphs without one are left out.
    if (!choice.range || (g.has_code && g.codes[0] >= choice.first && g.codes[0] <= choice.last))
      chosen.push_back(i), l.places.push_back(names[i]);
  }
  if (chosen.empty())
    return conv_fail(error, "no glyph has its code point in U+" + font_hex(choice.first) + "-U+" + font_hex(choice.last));
  if (!sheet_measure(&l, error)) return 0;
  SheetBands bands;
  bands.layout = &l;
  bands.font = &font;
  bands.chosen = &chosen;
  // Needs the width set by sheet_measure. Only one band is held in memory, not the whole picture.
  bands.band.resize(static_cast<size_t>(sheet_band(l)) * l.width);
  PngcText layout_text;
  layout_text.keyword = SHEET_KEYWORD;
  layout_text.text = sheet_layout_text(l);
  layout_text.compressed = true;
  const PngcRows rows = {l.width, l.height, PNGC_GREY, sheet_row, &bands};
  if (!pngc_encode_rows(rows, 2, png, {layout_text}, true)) return conv_fail(error, "cannot encode the PNG image");
  return 1;
}

int sheet_read(const std::string& png, const ImageLimits& limits, SheetLayout* layout, std::vector<Image>* cells,
               ConvError* error) {
  std::vector<PngcText> texts;
  std::string reason;
  if (!pngc_texts(png, SHEET_KEYWORD, SHEET_MAX_TEXT, &texts, &reason)) return conv_fail(error, reason);
  const PngcText* found = nullptr;
  // If the keyword occurs more than once, the last chunk is used.
  for (const PngcText& t : texts)
    if (t.keyword == SHEET_KEYWORD) found = &t;
  if (!found) 
    return conv_fail(error, std::string("not a sheet of glyphs (it has no \"") + SHEET_KEYWORD + "\" layout chunk)");
  SheetLayout l;
  if (!sheet_layout_read(found->text, &l, error)) return 0;
  if (l.cell_width > limits.width || l.cell_height > limits.height) 
    return conv_fail(error, "its cell of " + std::to_string(l.cell_width) + " x " + std::to_string(l.cell_height) +
             " dots is larger than the largest pattern, " + std::to_string(limits.width) + " x " +
             std::to_string(limits.height));
  int width, height;
  // The header's size is compared before decoding, so a cut or scaled sheet is refused early. The
  // sample indexes below depend on this match, as they use the layout's width as the row length.
  if (!pngc_size(png, &width, &height, &reason)) return conv_fail(error, "bad image header: " + reason);
  if (width != l.width || height != l.height) 
    return conv_fail(error, "the sheet is " + std::to_string(width) + " x " + std::to_string(height) + " dots, but its layout is " +
             std::to_string(l.width) + " x " + std::to_string(l.height) + " (was it cut or scaled?)");
  PngcPicture pic;
  if (!pngc_decode(png, PNGC_GREY, &pic, &reason, 1 << 20)) 
    return conv_fail(error, "bad image data: " + reason);
  const int s = l.scale;
  cells->assign(l.places.size(), Image());
  for (size_t i = 0; i < l.places.size(); i++) {
    Image& cell = (*cells)[i];
    img_init(&cell, l.cell_width, l.cell_height);
    int x0, y0;
    sheet_place(l, i, &x0, &y0);
    for (int y = 0; y < l.cell_height; y++)
      for (int x = 0; x < l.cell_width; x++) {
        int dark = 0;
        for (int dy = 0; dy < s; dy++) {
          const uint8_t* row = &pic.samples[static_cast<size_t>(y0 + y * s + dy) * l.width + x0 + x * s];
          for (int dx = 0; dx < s; dx++) dark += row[dx] < 128;
        }
        // At least half of the block's samples must be dark, and a tie sets the dot: at scale 2,
        // two of four do (4 >= 4), while at scale 3 four of nine do not (8 < 9).
        img_set(&cell, x, y, 2 * dark >= s * s);
      }
  }
  *layout = std::move(l);
  return 1;
}
