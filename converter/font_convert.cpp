#include "converter/font_convert.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "converter/font.h"
#include "converter/formats.h"
#include "converter/output.h"
#include "converter/sheet.h"

namespace {

// A failure at the path given, unless the error names a file of its own (one in a directory).
ConvFontResult font_failed(const char* path, ConvError error) {
  // A reader of bytes leaves where empty, while font_dir_read and font_dir_write name the very
  // file at fault, which must not be overwritten.
  if (error.where.empty()) error.where = path;
  return {CONV_FONT_FAILED, std::move(error)};
}

ConvFontResult font_usage(const std::string& what) { return {CONV_FONT_USAGE, {"", what}}; }

// A directory given as such: ending in "/", there already, or a new name without an extension.
bool font_is_dir(const char* path) {
  // "out/latin" counts as a directory when nothing of that name exists, but "out/latin.bdf" does
  // not. Only the last part of the path is searched for a dot, so "v1.2/latin" still qualifies.
  // lstat also sees a dangling link, which therefore counts as a name already in use.
  const size_t n = std::strlen(path);
  if (n > 0 && path[n - 1] == '/') return true;
  if (conv_is_directory(path)) return true;
  const char* slash = std::strrchr(path, '/');
  struct stat st;
  return !std::strchr(slash ? slash + 1 : path, '.') && lstat(path, &st) != 0;
}

// Whether the format is a Windows FON, of which --size chooses one font.
bool font_is_fon(const ConvFormat* format) { return format && std::strcmp(format->extension, "fon") == 0; }

// Reads the font; with sink set every glyph goes there as it is read (also those of a reader that
// keeps its glyphs to the end).
int font_read_file(const ConvFontJob& job, const ConvFormat& format, Font* font, FontSink* sink, ConvError* error) {
  std::string data;
  font->sink = sink;
  if (!conv_read_file(job.in, &data, error) || !font_gunzip(&data, CONV_INPUT_MAX, error)) return 0;
  if (!(font_is_fon(&format) ? font_fon_read_size(data, job.limits, job.width, job.height, font, error)
                             : format.read_font(data, job.limits, font, error)))
    return 0;
  font->sink = nullptr;
  if (!sink) return 1;
  std::vector<FontGlyph> kept = std::move(font->glyphs);
  font->glyphs.clear();
  for (FontGlyph& g : kept)
    if (!sink->take(sink->ctx, *font, std::move(g), error)) return 0;
  return 1;
}

// The glyph directory of the index-th of count fonts of a FON: its place, as many digits as the
// last one's, its face (a character of no portable file name made "_") and its cell, so that the
// names keep the FON's order: "01-Terminus-8x16".
std::string font_fon_dir_name(size_t index, size_t count, const Font& font) {
  std::string place = std::to_string(index + 1);
  place.insert(0, std::to_string(count).size() - place.size(), '0');
  std::string face = font.name.substr(0, 64);
  for (char& c : face)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  if (face.empty() || face[0] == '.') face.insert(0, "font");
  return place + "-" + face + "-" + std::to_string(font.width) + "x" + std::to_string(font.height);
}

// A FON of several fonts taken apart, without --size: one glyph directory a font in the
// directory, all or nothing. CONV_FONT_NONE for a FON of one font, which is taken apart as any.
ConvFontResult font_fon_apart(const ConvFontJob& job) {
  std::string data;
  ConvError error;
  std::vector<std::string> fnts;
  if (!conv_read_file(job.in, &data, &error) || !font_fon_fonts(data, &fnts, &error)) return font_failed(job.in, error);
  if (fnts.size() == 1) return {CONV_FONT_NONE, {}};
  // Every font read before anything is written, and read again as it is written, so that one
  // font at a time is held.
  for (size_t i = 0; i < fnts.size(); i++) {
    Font font;
    if (!font_fnt_read(fnts[i], job.limits, &font, &error))
      return font_failed(job.in, {"", "font " + std::to_string(i + 1) + " of " + std::to_string(fnts.size()) + ": " +
                                          error.what});
  }
  ConvOutputSet* set = conv_output_set_begin(job.out, job.force, &error);
  if (!set) return font_failed(job.out, error);
  for (size_t i = 0; i < fnts.size(); i++) {
    Font font;
    font_fnt_read(fnts[i], job.limits, &font, &error);
    if (!font_dir_write(conv_output_set_path(set, font_fon_dir_name(i, fnts.size(), font)), font, false, &error)) {
      conv_output_set_shown(set, &error);
      conv_output_set_end(set, false, &error);
      return font_failed(job.out, error);
    }
  }
  if (!conv_output_set_end(set, true, &error)) return font_failed(job.out, error);
  return {CONV_FONT_DONE, {}};
}

// The glyph directories in a directory that is none itself, by name: the fonts a FON is made of.
std::vector<std::string> font_glyph_dirs(const std::string& dir) {
  std::vector<std::string> dirs;
  FontFacts facts;
  std::string why;
  if (font_facts_find(dir, &facts, &why) != FACTS_NONE) return dirs;
  DIR* d = opendir(dir.c_str());
  if (!d) return dirs;
  while (dirent* e = readdir(d)) {
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + e->d_name;
    if (e->d_name[0] != '.' && conv_is_directory(path.c_str()) && font_facts_find(path, &facts, &why) != FACTS_NONE)
      dirs.push_back(path);
  }
  closedir(d);
  std::sort(dirs.begin(), dirs.end());
  return dirs;
}

// A FON of each glyph directory in the directory, in the order of their names.
ConvFontResult font_fon_of_dirs(const ConvFontJob& job, const std::vector<std::string>& dirs) {
  if (job.width > 0) return font_usage("--size gives the cell of one font, and " + std::string(job.in) + " holds " +
                                       std::to_string(dirs.size()) + " glyph directories");
  std::vector<std::string> fnts;
  ConvError error;
  std::string notices;  // what each font's FNT could not hold, after its directory
  for (const std::string& dir : dirs) {
    Font font;
    std::string fnt, notice;
    if (!font_dir_read(dir, job.limits, 0, 0, &font, &error)) return font_failed(dir.c_str(), error);
    if (font.name.empty()) font.name = font_name_of_path(dir.c_str());
    if (!font_fnt_write(font, &fnt, &error, &notice)) return font_failed(dir.c_str(), error);
    if (!notice.empty()) notices += (notices.empty() ? "" : "; ") + dir + ": " + notice;
    fnts.push_back(std::move(fnt));
  }
  std::string bytes;
  if (!font_fon_write(fnts, &bytes, &error) || !conv_output_write(job.out, job.force, bytes, &error))
    return font_failed(job.out, error);
  return {CONV_FONT_DONE, {}, notices};
}

// A sheet or a C header of a --range: the glyphs outside it are dropped as they are read. A kept
// one is named first as the directory would name it; of the others a sheet keeps the names, for
// the fingerprint of the font's glyph files it records.
struct FontRange {
  const ConvFontJob* job;
  bool sheet;
  FontNamer namer;
  bool named;
  std::vector<FontGlyph> kept;
  std::vector<std::string> files;
};

int font_range_take(void* ctx, const FontHead& head, FontGlyph&& g, ConvError*) {
  FontRange* r = static_cast<FontRange*>(ctx);
  if (!r->named) {
    font_namer_start(&r->namer, head);
    r->named = true;
  }
  std::string name = font_namer_next(&r->namer, g);
  bool in = false;
  if (r->sheet) {
    in = g.has_code && g.codes[0] >= r->job->sheet.first && g.codes[0] <= r->job->sheet.last;
    r->files.push_back(name);
  } else {
    for (uint32_t c : g.codes) in |= c >= r->job->cheader.first && c <= r->job->cheader.last;
  }
  if (!in) return 1;
  if (r->sheet) g.file = std::move(name);
  r->kept.push_back(std::move(g));
  return 1;
}

ConvFontResult font_write_file(const ConvFontJob& job, const ConvFormat& format, const Font& font) {
  std::string notice;
  const ConvWriteOptions wopt = {job.out, false, job.psf_version, job.sheet, job.cheader, job.strike, &notice};
  std::string bytes;
  ConvError error;
  if (!format.write_font(font, wopt, &bytes, &error) || !conv_output_write(job.out, job.force, bytes, &error))
    return font_failed(job.out, error);
  return {CONV_FONT_DONE, {}, notice};
}

// A sheet back into its directory.
ConvFontResult font_sheet_back(const ConvFontJob& job) {
  if (job.sheet_options || job.sheet.range)
    return font_usage("--scale and --range choose what a sheet that is written shows");
  std::string png;
  ConvError error;
  std::vector<std::string> changed;
  if (!conv_read_file(job.in, &png, &error) || !sheet_to_dir(png, job.out, job.limits, job.force, &changed, &error))
    return font_failed(job.in, error);
  return {CONV_FONT_DONE, {}};
}

}  // namespace

ConvFontResult conv_font_run(const ConvFontJob& job) {
  const ConvFormat* in = conv_format_of(job.in);
  const ConvFormat* out = conv_format_of(job.out);
  const bool font_in = in && in->read_font;
  const bool font_out = out && out->write_font;
  const bool dir_in = !font_in && conv_is_directory(job.in);
  if (in && std::strcmp(in->extension, "png") == 0 && font_is_dir(job.out)) return font_sheet_back(job);
  if (!font_in && !(dir_in && font_out)) return {CONV_FONT_NONE, {}};
  // --range chooses the glyphs of a font's C header as it does a sheet's.
  const bool to_header = out && std::strcmp(out->extension, "h") == 0;
  if ((job.sheet_options || (job.sheet.range && !to_header)) && !(out && std::strcmp(out->extension, "png") == 0))
    return font_usage("--scale and --range choose what a sheet (OUT .png) shows");
  const bool to_psf = out && std::strcmp(out->extension, "psf") == 0;
  if (job.psf_version && !to_psf) return font_usage("--psf1 and --psf2 choose the version of a .psf that is written");
  if (job.cheader_options && !to_header)
    return font_usage("--layout, --progmem and --tight choose what a font's C header (OUT .h) holds");
  if (job.strike && !(out && std::strcmp(out->extension, "ttf") == 0))
    return font_usage("--strike embeds the bitmaps in a TrueType font that is written (OUT .ttf)");
  const std::string out_name = job.out;
  if (font_in && !font_out && !font_is_dir(job.out))
    return font_usage(out_name + ": a font is taken apart into a directory (DIR/), written as .bdf, .pcf, .psf, .hex, .otb, .ttf, .fnt, .fon or .h, or "
                       "shown on a sheet (.png)");
  if (font_out && out_name.size() > 3 && out_name.compare(out_name.size() - 3, 3, ".gz") == 0)
    return font_usage(out_name + ": cannot write gzip files");
  if (font_in && !font_out && job.width > 0 && !font_is_fon(in))
    return font_usage("--size is for images, C headers and fonts that are put together");
  ConvError error;
  if (font_out && !conv_output_check(job.out, job.force, &error)) return font_failed(job.out, error);
  Font font;
  if (font_in && !font_out && font_is_fon(in) && job.width == 0) {
    const ConvFontResult apart = font_fon_apart(job);
    if (apart.outcome != CONV_FONT_NONE) return apart;
  }
  if (font_in && !font_out) {
    FontDirStream* stream = font_dir_begin(job.out, job.force);
    FontSink sink = font_dir_sink(stream);
    if (!font_read_file(job, *in, &font, &sink, &error)) {
      font_dir_end(stream, font, false, &error);
      return font_failed(job.in, error);
    }
    if (!font_dir_end(stream, font, true, &error)) return font_failed(job.out, error);
    return {CONV_FONT_DONE, {}};
  }
  if (font_in) {
    const bool to_sheet = std::strcmp(out->extension, "png") == 0;
    FontRange range = {&job, to_sheet, {}, false, {}, {}};
    FontSink sink = {font_range_take, &range};
    const bool ranged = job.width == 0 && (to_sheet ? job.sheet.range : to_header && job.cheader.range);
    if (!font_read_file(job, *in, &font, ranged ? &sink : nullptr, &error)) return font_failed(job.in, error);
    if (ranged) {
      font.glyphs = std::move(range.kept);
      if (to_sheet) font.glyph_files = sheet_fingerprint(std::move(range.files));
    }
    if (job.width > 0 && !font_is_fon(in)) {
      const std::vector<std::string> names = font_dir_names(font);
      for (size_t i = 0; i < font.glyphs.size(); i++)
        if (!img_fit(font.glyphs[i].img, job.width, job.height, &font.glyphs[i].img, &error))
          return font_failed(job.in, {"", "glyph " + names[i] + ": " + error.what});
      font.width = job.width, font.height = job.height;
    }
  } else if (const std::vector<std::string> dirs = font_is_fon(out) ? font_glyph_dirs(job.in) : std::vector<std::string>();
             !dirs.empty()) {
    return font_fon_of_dirs(job, dirs);
  } else if (!font_dir_read(job.in, job.limits, job.width, job.height, &font, &error)) {
    return font_failed(job.in, error);
  }
  if (font.name.empty()) font.name = font_name_of_path(job.in);
  return font_write_file(job, *out, font);
}

ConvFontResult conv_font_new(const ConvNewFont& job) {
  if (job.width > job.limits.width || job.height > job.limits.height)
    return font_failed(job.dir, {"", "a cell of " + std::to_string(job.width) + " x " + std::to_string(job.height) +
                                         " dots is larger than the largest pattern, " + std::to_string(job.limits.width) +
                                         " x " + std::to_string(job.limits.height)});
  Font font;
  font.kind = FONT_PLAIN;
  font.width = job.width, font.height = job.height;
  font.ascent = job.ascent >= 0 ? job.ascent : font_ascent(font);
  font.name = font_name_of_path(job.dir);
  size_t count = 0;
  for (uint32_t c = job.first; c <= job.last; c++) count += c < 0xD800 || c > 0xDFFF;
  if (count == 0 || !font_fits(count, font.width, font.height))
    return font_failed(job.dir, {"", count == 0 ? "no code point in the range but surrogates"
                                                : std::to_string(count) + " glyphs of " + std::to_string(font.width) +
                                                      " x " + std::to_string(font.height) + " are more than can be taken"});
  font.glyphs.reserve(count);
  for (uint32_t c = job.first; c <= job.last; c++) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    FontGlyph g;
    g.codes = {c};
    g.has_code = true;
    img_init(&g.img, font.width, font.height);
    font.glyphs.push_back(std::move(g));
  }
  ConvError error;
  if (!font_dir_write(job.dir, font, job.force, &error)) return font_failed(job.dir, error);
  return {CONV_FONT_DONE, {}};
}
