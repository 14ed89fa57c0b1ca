#include "file/sample_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/chars.h"
#include "base/read_file.h"
#include "base/safe_write.h"
#include "display/gr.h"
#include "display/pointer.h"
#include "editor/grid.h"
#include "editor/pattern.h"
#include "file/glyph_font.h"
#include "pattern/codes.h"

namespace {

constexpr int16_t SAMPLE_DOT_COLOR = 15;
constexpr int16_t SAMPLE_BOX_COLOR = 9;  // a character the font lacks: a box of the cell
constexpr int16_t SAMPLE_GAP = 8;        // dots between the grid (or the preview) and the line
constexpr long SAMPLE_FILE_MAX = 4096;
constexpr const char* SAMPLE_FIELD_LABEL = "sample? ";

struct SampleLine {
  bool loaded = false;       // the user's sample read from their file
  std::string user;          // the user's sample in UTF-8, "" for the font's own
  std::string font_dir;      // the font the glyphs below are of
  std::unordered_map<uint32_t, long> by_code;
  std::unordered_map<long, std::vector<uint8_t>> dots;  // the glyphs' cells as their files hold them
  Rect shown = {0, 0, -1, -1};  // where the line stands on the screen now
} sample;

// The user's file, $XDG_CONFIG_HOME/yarvo/sample.txt (~/.config when it is not set); "" without a home.
std::string sample_file() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (config && config[0] == '/') return std::string(config) + "/yarvo/sample.txt";
  if (home && home[0] == '/') return std::string(home) + "/.config/yarvo/sample.txt";
  return "";
}

void sample_load() {
  if (sample.loaded) return;
  sample.loaded = true;
  const std::string path = sample_file();
  std::string text;
  if (path.empty() || whole_read(path.c_str(), SAMPLE_FILE_MAX, &text) != WHOLE_READ_OK) return;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  sample.user = text;
}

bool sample_save(const std::string& text) {
  const std::string path = sample_file();
  if (path.empty()) return false;
  const std::string dir = path.substr(0, path.rfind('/'));
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
    mkdir(dir.substr(0, at).c_str(), 0700);
  mkdir(dir.c_str(), 0700);
  return safe_write_file(path.c_str(), text + "\n", true) == SAFE_DONE;
}

void sample_follow_font() {
  const std::string dir = file_font_load_folder();
  if (dir == sample.font_dir && !sample.by_code.empty()) return;
  sample.font_dir = dir;
  sample.by_code.clear();
  sample.dots.clear();
  const long count = file_font_count();
  for (long at = 0; at < count; ++at)
    for (uint32_t code : file_font_codes(at)) sample.by_code.emplace(code, at);
}

// The code points set: the user's sample, else the font's printable ASCII characters, else the
// glyphs around the open one.
std::vector<uint32_t> sample_codes() {
  std::vector<uint32_t> codes;
  if (!sample.user.empty()) {
    size_t at = 0;
    uint32_t c;
    while (at < sample.user.size()) {
      if (!utf8_get(sample.user, &at, sample.user.size(), &c)) {
        c = 0xFFFD;  // a byte of no character
        ++at;
      }
      codes.push_back(c);
    }
    return codes;
  }
  for (uint32_t c = 0x21; c < 0x7F; ++c)
    if (sample.by_code.count(c)) codes.push_back(c);
  if (!codes.empty()) return codes;
  const long open = file_font_current() < 0 ? 0 : file_font_current();
  for (long at = open < 8 ? 0 : open - 8; at < file_font_count() && codes.size() < 32; ++at) {
    const std::vector<uint32_t> own = file_font_codes(at);
    if (!own.empty()) codes.push_back(own[0]);
  }
  return codes;
}


// The cell's dots of a glyph: the open one as the pattern has it, any other as its file holds it.
const uint8_t* sample_dots(long at, int width, int height) {
  static std::vector<uint8_t> open;
  const int row_bytes = (width + 7) / 8;
  if (at == file_font_current()) {
    open.assign(static_cast<size_t>(row_bytes) * height, 0);
    const int w = width < pat_width() ? width : pat_width(), h = height < pat_height() ? height : pat_height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pat_dot(static_cast<int16_t>(x), static_cast<int16_t>(y)))
          open[static_cast<size_t>(y) * row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return open.data();
  }
  auto found = sample.dots.find(at);
  if (found == sample.dots.end()) {
    std::vector<uint8_t> dots(static_cast<size_t>(row_bytes) * height, 0);
    file_font_read_cell(at, &dots);
    found = sample.dots.emplace(at, std::move(dots)).first;
  }
  return found->second.data();
}

void sample_clear_shown() {
  if (sample.shown.x2 < sample.shown.x1) return;
  gr_fill_box(sample.shown.x1, sample.shown.y1, sample.shown.x2, sample.shown.y2, 0, GR_PSET);
  sample.shown = {0, 0, -1, -1};
}



void sample_draw_line() {
  sample_clear_shown();
  if (file_font_count() == 0) return;
  sample_load();
  sample_follow_font();
  const GridCell cell = file_font_cell();
  const int width = cell.width, height = cell.height;
  // Below the grid where the screen has room for a row of glyphs, else below the preview, left of
  // the grid.
  const int grid_bottom = GRID_TOP + 4 + 40 * pat_state.size.ysize;
  int16_t left = 4, right = gr_state.max_x, top = static_cast<int16_t>(grid_bottom + SAMPLE_GAP);
  if (top + height - 1 > gr_state.max_y) {
    right = GRID_LEFT - 4;
    top = static_cast<int16_t>(PREVIEW_TOP + pat_height() + SAMPLE_GAP);
  }
  if (top + height - 1 > gr_state.max_y || left + width - 1 > right) return;
  int16_t x = left, y = top;
  int16_t last_y = static_cast<int16_t>(top + height - 1);
  for (uint32_t c : sample_codes()) {
    const auto found = sample.by_code.find(c);
    const int advance = found == sample.by_code.end() ? width : file_font_width_of(found->second);
    if (x + width - 1 > right) {  // the next row of the line
      if (y + 2 * height + 1 > gr_state.max_y) break;
      x = left;
      y = static_cast<int16_t>(y + height + 2);
      last_y = static_cast<int16_t>(y + height - 1);
    }
    if (found == sample.by_code.end())
      gr_frame(x, y, static_cast<int16_t>(x + width - 1), static_cast<int16_t>(y + height - 1), SAMPLE_BOX_COLOR, GR_PSET);
    else
      gr_put_bits(x, y, sample_dots(found->second, width, height), static_cast<int16_t>(width),
                  static_cast<int16_t>(height), SAMPLE_DOT_COLOR, GR_PSET);
    x = static_cast<int16_t>(x + advance);
  }
  sample.shown = {left, top, right, last_y};
}

}  // namespace

void file_sample_draw() {
  // The pointer may stand over the line: hidden while it is drawn, unless a caller hid it.
  const bool pointer = ms_pointer.shown != 0;
  if (pointer) ms_pointer_hide();
  sample_draw_line();
  if (pointer) ms_pointer_show();
}

void file_sample_forget() { sample.dots.clear(); }

UiNext file_sample_key(uint16_t flags, const InputEvent& e) {
  if (!(flags & EV_CHAR) || ch_upper(e.ch) != 'T' || (flags & EV_CTRL) || file_font_count() == 0) return UI_NEXT_PASS;
  sample_load();
  static const char* const labels[1] = {SAMPLE_FIELD_LABEL};
  ui_menu_bar(0, "Sample", 1, labels);
  // The field starts with the sample where it holds one of the field's length and nothing but
  // characters (no control codes, no bytes of none); else empty.
  std::vector<uint32_t> field;
  for (size_t at = 0; at < sample.user.size() && field.size() < UI_FIELD_MAX;) {
    uint32_t c;
    if (!utf8_get(sample.user, &at, sample.user.size(), &c) || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      field.assign(UI_FIELD_MAX, 0);
      break;
    }
    field.push_back(c);
  }
  if (field.size() > UI_FIELD_MAX - 1) field.clear();
  if (ui_code_field(64, 10, UI_FIELD_MAX - 1, &field) != 0) return UI_NEXT_REDRAW;
  sample.user.clear();
  for (uint32_t c : field) utf8_put(c, &sample.user);
  if (!sample_save(sample.user)) ui_message_box("Can not keep the sample text.");
  file_sample_draw();
  return UI_NEXT_REDRAW;
}
