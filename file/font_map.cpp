#include "file/font_map.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/chars.h"
#include "display/gr.h"
#include "display/pointer.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "file/glyph_font.h"
#include "input/mouse.h"
#include "machine/beep.h"

namespace {

// Colours of the map: the glyphs' dots as text is drawn, the open glyph's frame, the highlight's.
constexpr int16_t MAP_DOT_COLOR = 15;
constexpr int16_t MAP_OPEN_COLOR = 12;
constexpr int16_t MAP_HIGHLIGHT_COLOR = 14;
constexpr const char* MAP_TITLE = "Font map";
constexpr int16_t MAP_TOP = 20;  // the editing area's first row

struct FontMap {
  long count = 0;            // glyphs in the font
  long open = -1;            // the open glyph's place
  long highlight = 0;
  int cell_width = 0, cell_height = 0;
  int row_bytes = 0;         // of a glyph's packed rows
  int columns = 1, rows = 1;  // glyphs across and down on a page
  long top_row = 0;          // the first row of glyphs shown
  // Each glyph's dots as its file holds them, packed 8 a byte, once read while the map is open;
  // a glyph whose file cannot be read shows empty.
  std::vector<std::vector<uint8_t>> dots;
  std::vector<uint8_t> read;
  bool codes_known = false;  // by_code is made at the first find
  std::unordered_map<uint32_t, long> by_code;  // a code point -> the first glyph with it
  std::string code;          // "U+04" while a code point is typed, else empty
  bool after_u = false;      // the last key was U or u: a "+" starts a code point
  std::string said;          // a message on line 1 in place of the glyph's facts
} map;

long map_total_rows() { return (map.count + map.columns - 1) / map.columns; }

void map_place(long at, int16_t* x, int16_t* y) {
  *x = static_cast<int16_t>(1 + (at % map.columns) * (map.cell_width + 1));
  *y = static_cast<int16_t>(MAP_TOP + 1 + (at / map.columns - map.top_row) * (map.cell_height + 1));
}

bool map_shown(long at) { return at >= 0 && at < map.count && at / map.columns >= map.top_row && at / map.columns < map.top_row + map.rows; }

// The open glyph as the pattern has it; any other as its file holds it.
const uint8_t* map_dots(long at) {
  static std::vector<uint8_t> open;
  const size_t bytes = static_cast<size_t>(map.row_bytes) * map.cell_height;
  if (at == map.open) {
    open.assign(bytes, 0);
    const int w = map.cell_width < pat_width() ? map.cell_width : pat_width();
    const int h = map.cell_height < pat_height() ? map.cell_height : pat_height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pat_dot(static_cast<int16_t>(x), static_cast<int16_t>(y)))
          open[static_cast<size_t>(y) * map.row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return open.data();
  }
  std::vector<uint8_t>& dots = map.dots[static_cast<size_t>(at)];
  if (!map.read[static_cast<size_t>(at)]) {
    map.read[static_cast<size_t>(at)] = 1;
    dots.assign(bytes, 0);
    file_font_read_cell(at, &dots);
  }
  return dots.data();
}

// The frame around a glyph's cell, in the gap: the highlight's, the open glyph's or none.
void map_frame(long at) {
  if (!map_shown(at)) return;
  int16_t x, y;
  map_place(at, &x, &y);
  const int16_t color = at == map.highlight ? MAP_HIGHLIGHT_COLOR : at == map.open ? MAP_OPEN_COLOR : 0;
  gr_frame(static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1), static_cast<int16_t>(x + map.cell_width),
           static_cast<int16_t>(y + map.cell_height), color, GR_PSET);
}

std::string map_code_text(uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, file_font_own_codes() ? "C+%04X" : "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Line 1: what is being typed, a message, or the highlighted glyph's first code point, its
// character where the program's font has it, its file and its width.
void map_info() {
  std::string text;
  if (!map.code.empty()) {
    text = "Glyph of " + map.code;
  } else if (!map.said.empty()) {
    text = map.said;
  } else {
    const std::vector<uint32_t> codes = file_font_codes(map.highlight);
    if (!codes.empty()) {
      text = map_code_text(codes[0]) + " ";
      if (!file_font_own_codes() && codes[0] > 0x20 && codes[0] < 0x7F) text += static_cast<char>(codes[0]);
      text += " ";
    }
    text += file_font_file(map.highlight) + "  width " + std::to_string(file_font_width_of(map.highlight));
  }
  ui_prompt_line(text.c_str());
}

void map_draw_page() {
  UiWholeScreen whole;
  gr_fill_box(0, MAP_TOP, gr_state.max_x, gr_state.max_y, 0, GR_PSET);
  const long first = map.top_row * map.columns;
  const long end = first + static_cast<long>(map.rows) * map.columns < map.count ? first + static_cast<long>(map.rows) * map.columns
                                                                                 : map.count;
  for (long at = first; at < end; ++at) {
    int16_t x, y;
    map_place(at, &x, &y);
    gr_put_bits(x, y, map_dots(at), static_cast<int16_t>(map.cell_width), static_cast<int16_t>(map.cell_height),
                MAP_DOT_COLOR, GR_PSET);
  }
  map_frame(map.open);
  map_frame(map.highlight);
}

// The highlight to a place (kept inside the font), the page turned where it leaves the screen.
void map_move_to(long at) {
  if (at < 0) at = 0;
  if (at >= map.count) at = map.count - 1;
  map.said.clear();
  const long old = map.highlight;
  map.highlight = at;
  const long row = at / map.columns;
  if (row < map.top_row || row >= map.top_row + map.rows) {
    map.top_row = row < map.top_row ? row : row - map.rows + 1;
    map_draw_page();
  } else {
    // Neighbours share the gap their frames stand in: the open glyph's frame is drawn again after
    // the old highlight's is taken away, and the highlight's last.
    UiWholeScreen whole;
    map_frame(old);
    map_frame(map.open);
    map_frame(at);
  }
  map_info();
}

// A screenful on: the page and the highlight both, as far as the font goes.
void map_page(long pages) {
  long at = map.highlight + pages * map.rows * map.columns;
  at = at < 0 ? 0 : at >= map.count ? map.count - 1 : at;
  const long last_top = map_total_rows() > map.rows ? map_total_rows() - map.rows : 0;
  long top = map.top_row + pages * map.rows;
  top = top < 0 ? 0 : top > last_top ? last_top : top;
  const long row = at / map.columns;
  if (row < top) top = row;
  if (row >= top + map.rows) top = row - map.rows + 1;
  map.highlight = at;
  map.top_row = top;
  map.said.clear();
  map_draw_page();
  map_info();
}

// The wheel: rows of glyphs scrolled, three a notch (a page at most), as far as the font goes; the
// highlight stays where it is while it is on the screen, else it keeps its column on the nearest
// row shown.
void map_scroll(long notches) {
  constexpr long ROWS_A_NOTCH = 3;
  const long step = map.rows < ROWS_A_NOTCH ? map.rows : ROWS_A_NOTCH;
  const long last_top = map_total_rows() > map.rows ? map_total_rows() - map.rows : 0;
  long top = map.top_row + notches * step;
  top = top < 0 ? 0 : top > last_top ? last_top : top;
  if (top == map.top_row) return;
  map.top_row = top;
  long row = map.highlight / map.columns;
  row = row < top ? top : row >= top + map.rows ? top + map.rows - 1 : row;
  long at = row * map.columns + map.highlight % map.columns;
  map.highlight = at < map.count ? at : map.count - 1;
  map.said.clear();
  map_draw_page();
  map_info();
}

// The glyph that stands for code point c, or a beep and the message.
void map_find(uint32_t c) {
  if (!map.codes_known) {
    map.codes_known = true;
    for (long at = 0; at < map.count; ++at)
      for (uint32_t code : file_font_codes(at)) map.by_code.emplace(code, at);
  }
  const auto found = map.by_code.find(c);
  if (found != map.by_code.end()) {
    map_move_to(found->second);
    return;
  }
  snd_beep();
  map.said = "No glyph for " + map_code_text(c) + ".";
  map_info();
}

bool map_hex(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A key while "U+" is typed: hex digits, Backspace, Enter to go there, Esc to stop typing.
void map_code_key(uint8_t c) {
  if (c == CH_ESC) {
    map.code.clear();
  } else if (c == CH_BACKSPACE) {
    map.code.pop_back();
    if (map.code.size() < 2) map.code.clear();
  } else if (c == CH_ENTER) {
    const std::string digits = map.code.substr(2);
    map.code.clear();
    if (!digits.empty()) {
      map_find(static_cast<uint32_t>(std::stoul(digits, nullptr, 16)));
      return;
    }
  } else if (map_hex(c) && map.code.size() < 8) {
    map.code += static_cast<char>(ch_upper(c));
  } else {
    snd_beep();
  }
  map_info();
}

// Enter or a left click: the highlighted glyph opened (the open one: back to it). True when the
// map is done.
bool map_open_highlighted() {
  if (map.highlight == map.open) {
    grid_redraw_all();
    return true;
  }
  if (file_font_open(map.highlight)) return true;
  // The question kept the open glyph: the map again.
  ui_menu_bar(0, MAP_TITLE, 0, nullptr);
  map_draw_page();
  map_info();
  return false;
}

// The map's loop: true once it is done.
bool map_event(uint16_t flags, const InputEvent& e) {
  if (flags & EV_MOVE) {
    const long step = (e.dx + static_cast<long>(e.dy) * map.columns) * ((flags & EV_SHIFT) ? 4 : 1);
    map.after_u = false;
    map_move_to(map.highlight + step);
    return false;
  }
  if (flags & EV_NAV) {
    map.after_u = false;
    switch (e.nav) {
      case EV_NAV_NEXT: map_page(1); break;
      case EV_NAV_PREV: map_page(-1); break;
      case EV_NAV_FIRST: map_move_to(0); break;
      case EV_NAV_LAST: map_move_to(map.count - 1); break;
      default: break;
    }
    return false;
  }
  if (flags & EV_TEXT) {
    // A character beyond the machine's keys, from the host's text input.
    map.after_u = false;
    if (map.code.empty())
      map_find(e.text);
    else
      snd_beep();
    return false;
  }
  if (!(flags & EV_CHAR)) return false;
  const uint8_t c = e.ch;
  if (!map.code.empty()) {
    map_code_key(c);
    return false;
  }
  if (c == CH_ESC) {
    grid_redraw_all();
    return true;
  }
  if (c == CH_ENTER) return map_open_highlighted();
  if (c < 0x20 || c > 0x7E) return false;
  if (c == '+' && map.after_u) {
    map.after_u = false;
    map.code = "U+";
    map_info();
    return false;
  }
  map.after_u = c == 'U' || c == 'u';
  map_find(c);
  return false;
}

}  // namespace

void file_font_map_open() {
  const GridCell cell = file_font_cell();
  map.count = file_font_count();
  map.open = file_font_current();
  map.highlight = map.open >= 0 ? map.open : 0;
  map.cell_width = cell.width;
  map.cell_height = cell.height;
  map.row_bytes = (cell.width + 7) / 8;
  const int across = (gr_state.max_x + 1 - 1) / (cell.width + 1);
  const int down = (gr_state.max_y + 1 - MAP_TOP - 1) / (cell.height + 1);
  map.columns = across > 0 ? across : 1;
  map.rows = down > 0 ? down : 1;
  map.dots.assign(static_cast<size_t>(map.count), {});
  map.read.assign(static_cast<size_t>(map.count), 0);
  map.codes_known = false;
  map.by_code.clear();
  map.code.clear();
  map.said.clear();
  map.after_u = false;
  map.top_row = 0;
  const long row = map.highlight / map.columns;
  if (row >= map.rows) map.top_row = row - map.rows / 2;
  map_draw_page();
  map_info();
}

void file_font_map_page(long pages) { map_page(pages); }

void file_font_map_close() {
  map.dots.clear();
  map.dots.shrink_to_fit();
  map.read.clear();
  map.read.shrink_to_fit();
  map.by_code.clear();
}

UiNext file_font_map_key(uint16_t flags, const InputEvent& e) {
  if (!(flags & EV_NAV) || e.nav != EV_NAV_TAB || file_font_count() == 0) return UI_NEXT_PASS;
  ms_pointer_hide();
  ui_menu_bar(0, MAP_TITLE, 0, nullptr);
  file_font_map_open();
  ev_text_clear();  // what was typed before the map is no search in it
  ms_wheel_read();  // nor does the wheel turned before it scroll it
  // The click that may have chosen a command is no choice here.
  InputEvent next;
  while (ev_poll(&next) & (EV_LBUTTON | EV_RBUTTON)) {
  }
  for (;;) {
    const uint16_t flags = ev_poll(&next);
    if (const int16_t notches = ms_wheel_read()) map_scroll(notches);
    if (map_event(flags, next)) break;
  }
  file_font_map_close();
  return UI_NEXT_REDRAW;
}
