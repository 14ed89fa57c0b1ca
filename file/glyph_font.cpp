#include "file/glyph_font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/chars.h"
#include "base/read_file.h"
#include "base/safe_write.h"
#include "dos/dos.h"
#include "dos/dos_path.h"
#include "editor/document.h"
#include "editor/history.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "file/file_names.h"
#include "pattern/font_facts.h"
#include "machine/beep.h"
#include "pattern/codes.h"

namespace {

// The font of one directory as last read, and the glyph the pattern's name stands for in it.
struct {
  bool read = false;
  std::string dir;  // the directory part of the name it was read for ("LAT15/", "" for here)
  bool in_font = false;
  FontFacts facts;
  int16_t baseline = -1;                         // as the grid takes it: -1 for none
  bool by_index = false;                         // the files are named by glyph index
  std::vector<std::string> order;                // the glyphs' files, "0041.VEK", in font order
  std::vector<const FontFactsGlyph*> listed;     // each one's entry in the facts, or none
  std::unordered_map<std::string, size_t> index;  // file -> its place in order
  std::string name;  // the file name the glyph below is for
  long glyph = -1;   // its place in order, -1 when it is none of them
  std::string text;  // its code points and characters
  std::string host_dir;  // the directory's Linux path, where its facts file is written
} font;


std::string font_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(ch_upper(static_cast<uint8_t>(c)));
  return s;
}

// The facts of the directory named dir (a DOS name, "" for the current directory); false when
// it holds none the editor can use.
bool font_read_facts(const std::string& dir, FontFacts* facts) {
  std::string& path = font.host_dir;
  path = ".";
  if (!dir.empty()) {
    const std::string named = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;  // "/" stays
    if (!dos_host_dir(named.c_str(), &path)) return false;
  }
  std::string error;
  return font_facts_find(path, facts, &error) == FACTS_READ && facts->width > 0 && facts->height > 0;
}

// The glyphs of the directory: those the facts list whose files are there, in their order, then
// the other pattern files by name.
void font_read_dir(const std::string& dir) {
  font.read = true;
  font.dir = dir;
  font.in_font = false;
  font.order.clear();
  font.listed.clear();
  font.index.clear();
  font.name.clear();
  if (!font_read_facts(dir, &font.facts)) return;
  font.in_font = true;
  font.baseline = font.facts.ascent >= 0 && font.facts.ascent <= font.facts.height
                      ? static_cast<int16_t>(font.facts.ascent) : static_cast<int16_t>(-1);
  font.by_index = (font.facts.kind == FONT_PSF1 || font.facts.kind == FONT_PSF2) && !font.facts.psf_table;

  std::vector<std::string> files;
  char found[DOS_FIND_NAME_BYTES];
  if (DosFind* find = dos_find_first((dir + "*.VEK").c_str(), found)) {
    do files.push_back(found);
    while (dos_find_next(find, found));
    dos_find_close(find);
  }
  std::unordered_map<std::string, bool> present;
  for (const std::string& f : files) present.emplace(f, false);
  for (const FontFactsGlyph& g : font.facts.glyphs) {
    auto at = present.find(font_upper(g.file) + ".VEK");
    if (at == present.end() || at->second) continue;
    at->second = true;
    font.index.emplace(at->first, font.order.size());
    font.order.push_back(at->first);
    font.listed.push_back(&g);
  }
  for (const std::string& f : files) {
    if (present[f]) continue;
    font.index.emplace(f, font.order.size());
    font.order.push_back(f);
    font.listed.push_back(nullptr);
  }
}

// The code points of a glyph: the facts', else the one its file is named by.
std::vector<uint32_t> font_codes(size_t at) {
  if (font.listed[at]) return font.listed[at]->codes;
  const std::string base = font.order[at].substr(0, font.order[at].size() - 4);
  if (font.by_index || base.empty() || base.size() > 6) return {};
  for (char c : base)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
  return {static_cast<uint32_t>(std::stoul(base, nullptr, 16))};
}

// A character worth showing in a title: no control, format or private character, no blank, no
// surrogate and no noncharacter.
bool font_printable(uint32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD) return false;
  if ((c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F)) return false;
  if (c == 0x3000 || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFB)) return false;
  if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return false;
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;
  return c <= 0x10FFFF;
}

// The font and the glyph for the pattern's name as it is now.
void font_follow_name() {
  const std::string name = doc.name;
  if (font.read && name == font.name) return;
  const size_t start = file_last_element(name);
  const std::string dir = name.substr(0, start);
  if (!font.read || dir != font.dir) font_read_dir(dir);
  font.name = name;
  font.glyph = -1;
  font.text.clear();
  if (!font.in_font) return;
  auto at = font.index.find(font_upper(name.substr(start)));
  if (at == font.index.end()) return;
  font.glyph = static_cast<long>(at->second);
  char code[16];
  // A charset's own codes (no Unicode table known for it) are no characters to show.
  const bool own = font.facts.own_codes;
  for (uint32_t c : font_codes(at->second)) {
    std::snprintf(code, sizeof code, own ? "C+%04X" : "U+%04X", static_cast<unsigned>(c));
    if (!font.text.empty()) font.text += ' ';
    font.text += code;
    if (!own && font_printable(c)) {
      font.text += ' ';
      utf8_put(c, &font.text);
    }
  }
}

bool font_in_font() {
  if (doc.name.empty()) return false;
  font_follow_name();
  return font.in_font;
}

// Unsaved changes: "0041.VEK" changed : Save OK?  Yes saves (and goes on only when the file was
// written), No goes on, Esc stays.
bool font_may_leave() {
  if (!hist_unsaved()) return true;
  const std::string name = doc.name;
  char question[300];
  std::snprintf(question, sizeof question, "\"%s\" changed : Save OK?", name.substr(file_last_element(name)).c_str());
  const int16_t answer = ui_confirm(question);
  if (answer == 1) return true;
  if (answer != 0) return false;
  return file_save_again() == 1;
}

long font_target(uint8_t nav) {
  const long last = static_cast<long>(font.order.size()) - 1;
  switch (nav) {
    case EV_NAV_NEXT: return font.glyph + 1;
    case EV_NAV_PREV: return font.glyph < 0 ? last : font.glyph - 1;
    case EV_NAV_FIRST: return 0;
    case EV_NAV_LAST: return last;
    default: return -1;
  }
}

// The facts' entry of the glyph the pattern is, or none.
FontFactsGlyph* font_listed_glyph() {
  if (!font_in_font() || font.glyph < 0) return nullptr;
  return const_cast<FontFactsGlyph*>(font.listed[static_cast<size_t>(font.glyph)]);
}

// [ and ] move the width one dot, 0 up to the pattern's width, as one step of the history.
UiNext font_width_key(uint8_t ch) {
  if (doc.glyph_width < 0 || !font_listed_glyph()) {
    snd_beep();
    return UI_NEXT_WAIT;
  }
  const int16_t moved = static_cast<int16_t>(doc.glyph_width + (ch == ']' ? 1 : -1));
  if (moved < 0 || moved > pat_width()) {
    snd_beep();
    return UI_NEXT_WAIT;
  }
  hist_begin();
  doc.glyph_width = moved;
  hist_end();
  grid_redraw_all();
  return UI_NEXT_WAIT;
}

// After a Save: the glyph's width into its line of the facts file, where it changed.
void font_save_width() {
  FontFactsGlyph* g = font_listed_glyph();
  if (!g || doc.glyph_width < 0 || font_glyph_advance(font.facts, *g) == doc.glyph_width) return;
  font_set_advance(font.facts, g, doc.glyph_width);
  // Only the glyph's own line changes; the facts must read back as they are now.
  const std::string path = font.host_dir + "/" + FONT_FACTS_FILE;
  std::string text, error;
  FontFacts again;
  if (whole_read(path.c_str(), FONT_FACTS_MAX, &text) != WHOLE_READ_OK ||
      !font_facts_replace_glyph(&text, *g, font.facts) || !font_facts_read(text, &again, &error) ||
      safe_write_file(path.c_str(), text, true) != SAFE_DONE) {
    ui_message_box("File \"FONT.TXT\" write error.");
    file_font_forget();
  }
}

// The cell's dots of a glyph file into dots, as Load reads them (comments between braces, blanks
// before a row, letter case); a file that is no pattern, or larger than a glyph's file can be,
// leaves them clear. This is what every page of the map waits for, so it reads the bytes once
// and makes no string of a line.
void font_read_cell(const std::string& path, int cell_width, int cell_height, std::vector<uint8_t>* dots) {
  static char text[64 * 1024];
  const int row_bytes = (cell_width + 7) / 8;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st;
  ssize_t got = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, text, sizeof text) : -1;
  close(fd);
  if (got < 0 || got == static_cast<ssize_t>(sizeof text)) return;
  const uint8_t on = ch_upper(file_state.dot_chars.on), off = ch_upper(file_state.dot_chars.off);
  int row = 0, column = 0;
  bool dots_begun = false, in_comment = false;
  for (ssize_t i = 0; i < got && row < cell_height; ++i) {
    const uint8_t c = ch_upper(static_cast<uint8_t>(text[i]));
    if (c == 0x1A) break;  // the text ends at a Ctrl+Z
    if (c == '\n') {
      row += dots_begun;
      column = 0;
      dots_begun = in_comment = false;
      continue;
    }
    if (in_comment) {
      in_comment = c != '}';
      continue;
    }
    if (c == '{') {
      in_comment = true;
      continue;
    }
    if (c == '\r' || (!dots_begun && (c == ' ' || c == '\t'))) continue;
    dots_begun = true;
    if (c != on && c != off) {
      dots->assign(dots->size(), 0);
      return;
    }
    if (c == on && column < cell_width)
      (*dots)[static_cast<size_t>(row) * row_bytes + column / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
    ++column;
  }
}

}  // namespace

void file_font_read_cell(long at, std::vector<uint8_t>* dots) {
  font_read_cell(file_font_host_path(at), font.facts.width, font.facts.height, dots);
}

GridCell file_font_cell() {
  if (!font_in_font()) return GRID_NO_CELL;
  const int16_t advance = font_listed_glyph() ? doc.glyph_width : static_cast<int16_t>(-1);
  return {static_cast<int16_t>(font.facts.width), static_cast<int16_t>(font.facts.height), font.baseline, advance};
}

void file_font_take_width() {
  file_font_forget();
  const FontFactsGlyph* g = font_listed_glyph();
  doc.glyph_width = g ? static_cast<int16_t>(std::clamp(font_glyph_advance(font.facts, *g), 0, 4096)) : static_cast<int16_t>(-1);
}

const char* file_font_glyph_text() {
  if (!font_in_font()) return "";
  return font.text.c_str();
}

UiNext file_font_key(uint16_t flags, const InputEvent& e) {
  const bool width_key = (flags & EV_CHAR) && !(flags & EV_CTRL) && (e.ch == '[' || e.ch == ']');
  if (!(flags & EV_NAV) && !width_key) return UI_NEXT_PASS;
  if (!font_in_font()) return UI_NEXT_PASS;
  if (width_key) return font_width_key(e.ch);
  const long target = font_target(e.nav);
  if (target < 0 || target >= static_cast<long>(font.order.size()) || target == font.glyph) {
    snd_beep();
    return UI_NEXT_WAIT;
  }
  file_font_open(target);
  return UI_NEXT_REDRAW;
}

bool file_font_open(long target) {
  if (!font_in_font() || target < 0 || target >= static_cast<long>(font.order.size())) return false;
  if (!font_may_leave()) return false;
  // The glyph to load is named before anything is loaded: Load reads the directory again.
  const std::string next = font.dir + font.order[static_cast<size_t>(target)];
  const int16_t x = pat_state.cursor_x, y = pat_state.cursor_y;
  const bool loaded = file_load_named(next.c_str()) == 1;
  // The cursor stays where it was, inside the size.
  pat_state.cursor_x = x < pat_width() ? x : static_cast<int16_t>(pat_width() - 1);
  pat_state.cursor_y = y < pat_height() ? y : static_cast<int16_t>(pat_height() - 1);
  grid_redraw_all();
  return loaded;
}

long file_font_count() { return font_in_font() ? static_cast<long>(font.order.size()) : 0; }

long file_font_current() { return font_in_font() ? font.glyph : -1; }

const std::string& file_font_file(long at) { return font.order[static_cast<size_t>(at)]; }

std::vector<uint32_t> file_font_codes(long at) { return font_codes(static_cast<size_t>(at)); }

bool file_font_own_codes() { return font.facts.own_codes; }

int file_font_width_of(long at) {
  if (at == font.glyph && doc.glyph_width >= 0) return doc.glyph_width;
  const FontFactsGlyph* g = font.listed[static_cast<size_t>(at)];
  return g ? font_glyph_advance(font.facts, *g) : font.facts.width;
}

std::string file_font_host_path(long at) { return font.host_dir + "/" + font.order[static_cast<size_t>(at)]; }

void file_font_check_cell() {
  file_font_forget();
  if (!font_in_font()) return;
  font_save_width();
  const int16_t width = pat_width(), height = pat_height();
  for (int16_t y = 0; y < height; ++y)
    for (int16_t x = 0; x < width; ++x) {
      if (!pat_dot(x, y) || (x < font.facts.width && y < font.facts.height)) continue;
      char text[64];
      std::snprintf(text, sizeof text, "Dots outside the %d x %d cell.", font.facts.width, font.facts.height);
      ui_message_box(text);
      return;
    }
}

bool file_font_first_glyph(const std::string& dir, std::string* name) {
  std::string d = dir;
  if (!d.empty() && file_last_element(d) != d.size()) d += '/';
  font_read_dir(d);
  font.read = false;  // read for this question only: the pattern's own name is read again
  if (!font.in_font || font.order.empty()) return false;
  *name = d + font.order[0];
  return true;
}

std::string file_font_list_chars(const std::string& dir, const char* const* names, int16_t count) {
  font_read_dir(dir);
  font.read = false;  // read for this list only: the pattern's own name is read again
  // A charset's own codes (no Unicode table known for it) are no characters to show.
  if (!font.in_font || font.facts.own_codes) return {};
  std::string chars(static_cast<size_t>(count > 0 ? count : 0), '\0');
  bool any = false;
  for (int16_t i = 0; i < count; ++i) {
    const auto at = font.index.find(font_upper(names[i]));
    if (at == font.index.end()) continue;
    const std::vector<uint32_t> codes = font_codes(at->second);
    if (codes.empty() || codes[0] <= 0x20 || codes[0] >= 0x7F) continue;
    chars[static_cast<size_t>(i)] = static_cast<char>(codes[0]);
    any = true;
  }
  return any ? chars : std::string();
}

std::string file_font_load_folder() { return font_in_font() ? font_upper(font.dir) : std::string(); }

void file_font_forget() { font.read = false; }
