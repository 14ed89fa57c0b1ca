// A font as a directory of patterns, one .VEK for each glyph beside the facts file.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "converter/font.h"
#include "converter/formats.h"
#include "converter/output.h"

namespace {

// What a pattern file's name stands for: a code point (or an index, in a PSF without a table),
// or with "G" in front a glyph without a code point.
struct FontKey {
  bool unnamed;
  uint32_t value;
  // Keys with a code point or index sort before the "G" ones, and by value within each group.
  // font_dir_read relies on this for the order of unlisted glyphs and, by index, for finding the
  // highest index last in the map.
  bool operator<(const FontKey& o) const { return unnamed != o.unnamed ? !unnamed : value < o.value; }
};

// The key is the number, not the spelling: "41", "0041" and "00041" are one key, and lower-case
// digits pass too. G is no hex digit, so the prefix cannot be mistaken for part of a code. At most
// six digits are taken, and values above FONT_MAX_CODE are refused.
int font_key_of(const std::string& base, FontKey* key) {
  const bool unnamed = !base.empty() && (base[0] == 'G' || base[0] == 'g');
  const std::string digits = unnamed ? base.substr(1) : base;
  if (digits.empty() || digits.size() > 6) return 0;
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
  const unsigned long v = std::strtoul(digits.c_str(), nullptr, 16);
  if (v > FONT_MAX_CODE) return 0;
  *key = {unnamed, static_cast<uint32_t>(v)};
  return 1;
}

std::string font_key_text(const FontKey& key) { return (key.unnamed ? "G" : "") + font_hex(key.value); }

std::string font_upper(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool font_is_vek(const std::string& name) {
  // At least one character must stand before the extension, so ".VEK" alone is no pattern.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".VEK";
}

std::string font_join(const std::string& dir, const std::string& name) {
  return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

std::string font_name_of_path(const char* path) {
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  return name;
}

// Each glyph's pattern goes into the fresh directory as it comes; of the glyph only its line of
// the facts is kept, and the facts file is written last, once the font's head is whole.
struct FontDirStream {
  std::string dir;
  ConvOutputDir* out = nullptr;
  ConvError refused;  // why the old directory may not be replaced, reported at the end
  FontNamer namer;
  bool named = false;   // the namer started (at the first glyph, the head complete by then)
  std::string lines;    // the glyphs' lines of the facts file, in order
  ConvError vek_error;  // a pattern that could not be made, reported at the end
  SafeDirFile file;
};

namespace {

int font_dir_take(void* ctx, const FontHead& head, FontGlyph&& g, ConvError*) {
  FontDirStream* s = static_cast<FontDirStream*>(ctx);
  if (!s->named) {
    font_namer_start(&s->namer, head);
    s->named = true;
  }
  g.file = font_namer_next(&s->namer, g);
  s->file.name = g.file + ".VEK";
  if (s->out && s->vek_error.what.empty()) {
    if (conv_vek_write(g.img, s->file.name.c_str(), &s->file.bytes, &s->vek_error)) conv_output_dir_add(s->out, s->file);
    else s->vek_error.where = font_join(s->dir, s->file.name);
  }
  s->lines += font_facts_glyph_line(g, head);
  s->lines += '\n';
  return 1;
}

}  // namespace

FontDirStream* font_dir_begin(const std::string& dir, bool force) {
  FontDirStream* s = new FontDirStream;
  s->dir = dir;
  // What -f may replace: a glyph directory, its facts file and the pattern files that it names.
  std::set<std::string> named;
  if (force && conv_is_directory(dir.c_str())) {
    FontFacts old;
    std::string why;
    switch (font_facts_find(dir, &old, &why)) {
      case FACTS_READ:
        named.insert(FONT_FACTS_FILE);
        for (const FontFactsGlyph& g : old.glyphs) named.insert(font_upper(g.file + ".VEK"));
        break;
      case FACTS_BAD:
        s->refused.where = font_join(dir, FONT_FACTS_FILE);
        s->refused.what = why + " (-f replaces a glyph directory only)";
        return s;
      case FACTS_NONE: break;
    }
  }
  const auto part_of = [named = std::move(named)](const char* name) {
    return std::strcmp(name, FONT_FACTS_FILE) == 0 ? named.count(name) > 0 : named.count(font_upper(name)) > 0;
  };
  s->out = conv_output_dir_begin(dir.c_str(), force, part_of);
  return s;
}

FontSink font_dir_sink(FontDirStream* stream) { return {font_dir_take, stream}; }

int font_dir_end(FontDirStream* s, const FontHead& head, bool done, ConvError* error) {
  int ok = done;
  if (done && !s->vek_error.what.empty()) {
    *error = s->vek_error;
    ok = 0;
  } else if (done && !s->out) {
    *error = s->refused;
    ok = 0;
  }
  if (s->out) {
    if (ok) {
      FontFacts facts;
      static_cast<FontHead&>(facts) = head;
      conv_output_dir_add(s->out, {FONT_FACTS_FILE, font_facts_write(facts) + s->lines});
    }
    if (!conv_output_dir_end(s->out, ok, error)) ok = 0;
  }
  delete s;
  return ok;
}

int font_dir_write(const std::string& dir, const Font& font, bool force, ConvError* error) {
  FontDirStream* s = font_dir_begin(dir, force);
  for (const FontGlyph& g : font.glyphs) {
    FontGlyph copy = g;
    font_dir_take(s, font, std::move(copy), error);
  }
  return font_dir_end(s, font, true, error);
}

namespace {

// The names of the directory's pattern files, sorted.
int font_dir_vek_names(const std::string& dir, std::vector<std::string>* names, ConvError* error) {
  DIR* d = opendir(dir.c_str());
  if (!d) {
    error->what = std::string("cannot open the directory (") + std::strerror(errno) + ")";
    return 0;
  }
  while (dirent* e = readdir(d))
    if (font_is_vek(e->d_name)) names->push_back(e->d_name);
  closedir(d);
  std::sort(names->begin(), names->end());
  return 1;
}

// The font its facts file gives, with the cell of --size where that is given.
int font_dir_facts(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* f,
                   ConvError* error) {
  FontFacts facts;
  const FontFactsFound found = font_facts_find(dir, &facts, &error->what, &conv_facts_format);
  if (found == FACTS_BAD) {
    error->where = font_join(dir, FONT_FACTS_FILE);
    return 0;
  }
  if (found == FACTS_NONE && cell_width <= 0) {
    error->what = std::string("no ") + FONT_FACTS_FILE + " in it to give the cell (--size WxH gives it)";
    return 0;
  }
  *f = font_of_facts(std::move(facts));
  error->where = dir;
  if (cell_width > 0) f->width = cell_width, f->height = cell_height;
  if (f->width > limits.width || f->height > limits.height) {
    char text[128];
    std::snprintf(text, sizeof text, "a cell of %d x %d dots is larger than the largest pattern, %d x %d", f->width,
                  f->height, limits.width, limits.height);
    error->what = text;
    return 0;
  }
  return 1;
}

// Every file once, each key once, as many as the font can take.
int font_dir_keys(const std::string& dir, const std::vector<std::string>& names, const Font& f, bool by_index,
                  std::map<FontKey, std::string>* files, ConvError* error) {
  for (const std::string& n : names) {
    error->where = font_join(dir, n);
    FontKey key;
    if (!font_key_of(n.substr(0, n.size() - 4), &key)) {
      error->what = "not named by a code point (as 0041.VEK is)";
      return 0;
    }
    if (by_index && key.unnamed) {
      error->what = "not named by a glyph index (as 0041.VEK is)";
      return 0;
    }
    auto [at, fresh] = files->emplace(key, n);
    if (!fresh) {
      error->what = "a second file for " + std::string(key.unnamed ? "glyph " : "code point ") + font_key_text(key) +
               " (beside " + at->second + ")";
      return 0;
    }
  }
  if (files->empty()) {
    error->where = dir;
    error->what = "no pattern files (NNNN.VEK) in it";
    return 0;
  }
  if (!font_fits(by_index ? files->rbegin()->first.value + 1 : files->size(), f.width, f.height)) {
    error->where = font_join(dir, files->rbegin()->second);
    error->what = "more glyphs than can be taken";
    return 0;
  }
  return 1;
}

// The glyphs in order: those the facts list, then the others by code point; by index alone
// in a PSF without a table.
int font_dir_order(const std::string& dir, std::map<FontKey, std::string>& files, bool by_index, Font* f,
                   ConvError* error) {
  std::vector<FontGlyph> listed = std::move(f->glyphs);
  std::map<FontKey, FontGlyph*> by_key;
  std::map<uint32_t, std::string> claimed;  // code point -> the file whose glyph stands for it
  for (FontGlyph& g : listed) {
    FontKey key;
    if (!font_key_of(g.file, &key) || !files.count(key) || by_key.count(key)) continue;
    by_key[key] = &g;
    for (uint32_t c : g.codes) claimed.emplace(c, files[key]);
  }
  f->glyphs.clear();
  if (by_index) f->glyphs.resize(files.rbegin()->first.value + 1);
  for (FontGlyph& g : listed) {
    FontKey key;
    if (by_index || !font_key_of(g.file, &key) || by_key.count(key) == 0 || by_key[key] != &g) continue;
    f->glyphs.push_back(std::move(g));
    f->glyphs.back().file = font_key_text(key);
  }
  for (const auto& [key, name] : files) {
    if (by_key.count(key) && !by_index) continue;
    FontGlyph g;
    if (by_index && by_key.count(key)) g = std::move(*by_key[key]);
    g.file = font_key_text(key);
    if (!by_index && !key.unnamed) {
      auto at = claimed.find(key.value);
      if (at != claimed.end()) {
        error->where = font_join(dir, name);
        error->what = "a second file for code point " + font_hex(key.value) + " (beside " + at->second + ")";
        return 0;
      }
      g.codes = {key.value};
      g.has_code = true;
    }
    if (by_index) f->glyphs[key.value] = std::move(g);
    else f->glyphs.push_back(std::move(g));
  }
  return 1;
}

// The glyphs of the directory without their dots, in order, and the file each comes from.
int font_dir_glyphs(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* font,
                    std::map<FontKey, std::string>* glyph_files, ConvError* error) {
  error->where = dir;
  std::vector<std::string> names;
  Font f;
  if (!font_dir_vek_names(dir, &names, error) || !font_dir_facts(dir, limits, cell_width, cell_height, &f, error))
    return 0;
  const bool by_index = (f.kind == FONT_PSF1 || f.kind == FONT_PSF2) && !f.psf_table;
  if (!font_dir_keys(dir, names, f, by_index, glyph_files, error) ||
      !font_dir_order(dir, *glyph_files, by_index, &f, error))
    return 0;
  *font = std::move(f);
  return 1;
}

}  // namespace

int font_dir_scan(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* font,
                  ConvError* error) {
  std::map<FontKey, std::string> files;
  if (!font_dir_glyphs(dir, limits, cell_width, cell_height, font, &files, error)) return 0;
  const bool by_index = (font->kind == FONT_PSF1 || font->kind == FONT_PSF2) && !font->psf_table;
  if (by_index)
    for (size_t i = 0; i < font->glyphs.size(); i++) font->glyphs[i].file = font_hex(static_cast<uint32_t>(i));
  return 1;
}

int font_dir_read(const std::string& dir, const ImageLimits& limits, int cell_width, int cell_height, Font* font,
                  ConvError* error) {
  Font f;
  std::map<FontKey, std::string> files;
  if (!font_dir_glyphs(dir, limits, cell_width, cell_height, &f, &files, error)) return 0;
  const bool by_index = (f.kind == FONT_PSF1 || f.kind == FONT_PSF2) && !f.psf_table;

  // The dots of each, which must lie in the cell.
  for (FontGlyph& g : f.glyphs) {
    if (g.file.empty()) {
      img_init(&g.img, f.width, f.height);
      continue;
    }
    FontKey key;
    font_key_of(g.file, &key);
    error->where = font_join(dir, files[key]);
    Image pattern;
    if (!conv_vek_read(error->where.c_str(), limits, &pattern, error)) return 0;
    if (!img_fit(pattern, f.width, f.height, &g.img, error)) return 0;
  }
  if (by_index)
    for (size_t i = 0; i < f.glyphs.size(); i++) f.glyphs[i].file = font_hex(static_cast<uint32_t>(i));
  *font = std::move(f);
  return 1;
}
