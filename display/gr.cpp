// The drawing interface over the planar frame buffer: clipping, corner order, byte-column masks,
// bitmap shifting and text cells. The backend (display/gr_backend.h) does the byte work.
#include "display/gr.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/alloc.h"
#include "display/gr_backend.h"
#include "machine/beep.h"
#include "machine/machine.h"
#include "pattern/builtin_font.h"

// The state that the drawing calls share: the screen's bounds, its bytes a row, the clip and the
// text colour. The clip's corners are inclusive.
GrState gr_state;

void gr_state_reset() { gr_state = GrState{}; }

namespace {

// 2040 dots are 255 bytes, and the shift spills into one more, which fills the 256 of
// GR_ROW_BUFFER exactly. The two constants must change together.
constexpr int GR_MAX_BITS_WIDTH = 2040;  // a shifted row must fit in the row buffer
constexpr int GR_ROW_BUFFER = 256;

int row_offset(int y) { return y * gr_state.bytes_per_line; }

template <typename T>
void order(T& a, T& b) {
  if (b < a) std::swap(a, b);
}

bool on_screen(int x1, int y1, int x2, int y2) {
  return x1 >= 0 && x2 <= gr_state.max_x && y1 >= 0 && y2 <= gr_state.max_y;
}

// Spread r source bytes into r + 1 buffer bytes, shifted right by s dots.
void gr_shift_row(const uint8_t* src, int r, int s, uint8_t* buf) {
  // One byte more than the source, cleared first because neighbouring source bytes are ORed into
  // the same buffer byte.
  std::memset(buf, 0, static_cast<size_t>(r) + 1);
  for (int j = 0; j < r; ++j) {
    // With s = 3, a source byte of 0xFF becomes 0x1FE0: 0x1F goes to this column and 0xE0 to the
    // next.
    unsigned v = static_cast<unsigned>(src[j]) << 8 >> s;
    buf[j] |= static_cast<uint8_t>(v >> 8);
    buf[j + 1] |= static_cast<uint8_t>(v);
  }
}

}  // namespace

// Takes the bounds as they are now, so it has to be called after max_x and max_y are set.
void gr_reset_clip() { gr_state.clip = {0, 0, gr_state.max_x, gr_state.max_y}; }

// Null leaves the clip as it was. Each second corner is held at or after the first, so the clip is
// never empty: a rectangle from x = -20 to -5 becomes column 0 alone. Reversed corners are not
// swapped.
void gr_set_clip(const Rect* r) {
  if (!r) return;
  Rect c;
  c.x1 = r->x1 < 0 ? 0 : r->x1 > gr_state.max_x ? gr_state.max_x : r->x1;
  c.x2 = r->x2 < c.x1 ? c.x1 : r->x2 > gr_state.max_x ? gr_state.max_x : r->x2;
  c.y1 = r->y1 < 0 ? 0 : r->y1 > gr_state.max_y ? gr_state.max_y : r->y1;
  c.y2 = r->y2 < c.y1 ? c.y1 : r->y2 > gr_state.max_y ? gr_state.max_y : r->y2;
  gr_state.clip = c;
}

void gr_get_clip(Rect* out) {
  if (out) *out = gr_state.clip;
}

void gr_set_color(int16_t color) { gr_state.color = static_cast<uint8_t>(color); }

// Returns 1 when something was drawn, 0 when the line lies wholly outside the clip; the ends may
// come in either order.
int16_t gr_hline(int16_t x1, int16_t x2, int16_t y, int16_t color, int16_t mode) {
  order(x1, x2);
  if (x1 > gr_state.clip.x2 || x2 < gr_state.clip.x1 || y < gr_state.clip.y1 || y > gr_state.clip.y2) return 0;
  if (x1 < gr_state.clip.x1) x1 = gr_state.clip.x1;
  if (x2 > gr_state.clip.x2) x2 = gr_state.clip.x2;
  int a = x1 / 8, b = x2 / 8;
  // The masks keep the dots from x1 rightwards and up to x2: x1 = 3 gives 0x1F, x2 = 12 gives
  // 0xF8, which is dots 8 to 12.
  uint8_t left = static_cast<uint8_t>(0xFF >> (x1 % 8));
  uint8_t right = static_cast<uint8_t>(0xFF << (7 - x2 % 8));
  int row = row_offset(y);
  gr_be_begin(static_cast<uint8_t>(color & 0x0F), mode);
  // Both ends in one byte need one combined mask, as two passes would undo each other under XOR.
  // For dots 2 to 5, 0x3F & 0xFC leaves 0x3C.
  if (a == b) {
    gr_be_combine(row + a, left & right);
    return 1;
  }
  gr_be_combine(row + a, left);
  if (b - a > 1) gr_be_combine_run(row + a + 1, b - a - 1, 1, 0xFF);
  gr_be_combine(row + b, right);
  return 1;
}

int16_t gr_vline(int16_t x, int16_t y1, int16_t y2, int16_t color, int16_t mode) {
  order(y1, y2);
  if (y1 > gr_state.clip.y2 || y2 < gr_state.clip.y1 || x < gr_state.clip.x1 || x > gr_state.clip.x2) return 0;
  if (y1 < gr_state.clip.y1) y1 = gr_state.clip.y1;
  if (y2 > gr_state.clip.y2) y2 = gr_state.clip.y2;
  gr_be_begin(static_cast<uint8_t>(color & 0x0F), mode);
  // The same one-dot mask is applied down the column, a whole screen row of bytes at each step.
  gr_be_combine_run(row_offset(y1) + x / 8, y2 - y1 + 1, gr_state.bytes_per_line,
                    static_cast<uint8_t>(0x80 >> (x % 8)));
  return 1;
}

int16_t gr_pset(int16_t x, int16_t y, int16_t color, int16_t mode) {
  if (y > gr_state.clip.y2 || y < gr_state.clip.y1 || x < gr_state.clip.x1 || x > gr_state.clip.x2) return 0;
  gr_be_begin(static_cast<uint8_t>(color & 0x0F), mode);
  gr_be_combine(row_offset(y) + x / 8, static_cast<uint8_t>(0x80 >> (x % 8)));
  return 1;
}

int16_t gr_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color, int16_t mode) {
  order(y1, y2);
  order(x1, x2);
  int16_t r = gr_hline(x1, x2, y1, color, mode);
  // A frame one dot high has one horizontal side, not two on the same row, where a second XOR
  // would cancel the first.
  if (y2 != y1) r |= gr_hline(x1, x2, y2, color, mode);
  r |= gr_vline(x1, y1, y2, color, mode);
  if (x2 != x1) r |= gr_vline(x2, y1, y2, color, mode);
  return r;
}

// Works on whole byte columns and ignores the clip: x from 3 to 12 fills dots 0 to 15. A box
// partly off the screen is not drawn at all, and a mode other than GR_PSET is taken as XOR.
void gr_fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color, int16_t mode) {
  order(x1, x2);
  order(y1, y2);
  if (!on_screen(x1, y1, x2, y2)) return;
  if (mode != GR_PSET) mode = GR_XOR;
  // Clearing full rows down to the bottom is offered to the backend first; if it returns false,
  // the loop below does the work.
  if (x1 == 0 && x2 == gr_state.max_x && y2 == gr_state.max_y && color == 0 && mode == GR_PSET &&
      gr_be_clear_to_bottom(y1))
    return;
  int a = x1 / 8, n = x2 / 8 - a + 1;
  gr_be_begin(static_cast<uint8_t>(color & 0x0F), mode);
  for (int y = y1; y <= y2; ++y) gr_be_fill_run(row_offset(y) + a, n);
}

void gr_scroll_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t new_y1) {
  if (y1 == new_y1) return;
  order(x1, x2);
  order(y1, y2);
  int d = new_y1 > y1 ? new_y1 - y1 : y1 - new_y1;
  // Still possible after the first test: with y1 and y2 given in reverse, new_y1 may equal the
  // smaller one, known only after ordering.
  if (d == 0) return;
  // Rows and byte columns off the screen are neither read nor written.
  int a = x1 >> 3, b = x2 >> 3;
  if (a < 0) a = 0;
  if (b > gr_state.bytes_per_line - 1) b = gr_state.bytes_per_line - 1;
  int n = b - a + 1;
  auto copy = [&](int from, int to) {
    if (n <= 0 || from < 0 || from > gr_state.max_y || to < 0 || to > gr_state.max_y) return;
    gr_be_copy_row(row_offset(from) + a, row_offset(to) + a, n);
  };
  gr_be_copy_begin();
  // The copy starts at the edge it moves towards, so that overlapping rows are read before they
  // are overwritten. Rows 10 to 20 moved to 13 copy 20 to 23 first, then rows 10 to 12 are
  // cleared; moved to 7, they copy 10 to 7 first and rows 18 to 20 are cleared.
  if (new_y1 > y1) {
    for (int r = y2; r >= y1; --r) copy(r, r + d);
    gr_fill_box(x1, y1, x2, static_cast<int16_t>(new_y1 - 1), 0, GR_PSET);
  } else {
    for (int r = y1; r <= y2; ++r) copy(r, r - d);
    gr_fill_box(x1, static_cast<int16_t>(y2 - d + 1), x2, y2, 0, GR_PSET);
  }
}

// The image owns its bytes, so a plain copy of the pointer into another GrSavedRect would free
// them twice.
GrSavedRect::~GrSavedRect() { std::free(bytes); }

namespace {

// Room in *saved for an image of that size, its bytes as they come; false without memory, *saved
// then empty.
bool saved_rect_room(GrSavedRect* saved, int16_t width, int16_t height, int16_t planes) {
  // Taken before the fields change, since the old buffer is kept when the byte count stays the
  // same, even for another shape.
  const size_t had = saved->size();
  saved->width = width;
  saved->height = height;
  saved->planes = planes;
  const size_t size = saved->size();
  if (!saved->bytes || size != had) {
    std::free(saved->bytes);
    saved->bytes = size ? static_cast<uint8_t*>(mem_alloc(size)) : nullptr;
  }
  // A size of 0 is a success with no bytes. Only a failed allocation gets here, and zeroing the
  // fields keeps them in step with the null pointer.
  if (size && !saved->bytes) {
    saved->width = saved->height = saved->planes = 0;
    return false;
  }
  return true;
}

}  // namespace

bool gr_saved_rect_make(GrSavedRect* saved, int16_t width, int16_t height, int16_t planes) {
  if (!saved_rect_room(saved, width, height, planes)) return false;
  if (saved->bytes) std::memset(saved->bytes, 0, saved->size());
  return true;
}

// False means no memory. A rectangle partly off the screen gives true and an empty image, which
// gr_restore_rect then passes over.
bool gr_save_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, GrSavedRect* saved) {
  order(x1, x2);
  order(y1, y2);
  if (!on_screen(x1, y1, x2, y2)) return saved_rect_room(saved, 0, 0, 0);
  // Saved by whole byte columns, so the stored width is a multiple of 8: x from 3 to 12 takes two
  // bytes a row, 16 dots. The planes follow one another, n * height bytes each.
  int a = x1 / 8, n = x2 / 8 - a + 1;
  int height = y2 - y1 + 1;
  if (!saved_rect_room(saved, static_cast<int16_t>(8 * n), static_cast<int16_t>(height),
                       static_cast<int16_t>(machine.planes)))
    return false;
  gr_be_save_begin();
  for (int p = 0; p < machine.planes; ++p)
    gr_be_save_plane(p, row_offset(y1) + a, n, height, saved->bytes + p * n * height);
  return true;
}

void gr_restore_rect(int16_t x, int16_t y, const GrSavedRect& saved) {
  if (!saved.bytes || saved.width <= 0 || saved.height <= 0) return;
  // Rounded down to the byte column as in gr_save_rect, so the x that was saved from puts the
  // image back in place. It is drawn whole or not at all, whatever the clip.
  int left = x & ~7;
  int width = saved.width, height = saved.height;
  int planes = saved.planes < GR_MAX_PLANES ? saved.planes : GR_MAX_PLANES;
  if (!on_screen(left, y, left + width - 1, y + height - 1)) return;
  int n = width / 8;
  gr_be_restore_begin();
  for (int p = 0; p < planes; ++p)
    gr_be_restore_plane(p, row_offset(y) + left / 8, n, height, saved.bytes + p * n * height);
  gr_be_restore_end();
}

void gr_put_bitmap(int16_t x, int16_t y, const uint8_t* bm, int16_t color, int16_t mode) {
  if (!bm) {
    snd_beep();
    return;
  }
  // The header is the width and then the height, 16 bits each with the low byte first; the rows
  // follow from byte 4. Both are checked as int, because a large value would turn negative in the
  // int16_t casts below.
  int width = bm[0] | bm[1] << 8;
  if (width > GR_MAX_BITS_WIDTH) return;
  int height = bm[2] | bm[3] << 8;
  if (height > INT16_MAX) height = INT16_MAX;
  gr_put_bits(x, y, bm + 4, static_cast<int16_t>(width), static_cast<int16_t>(height), color, mode);
}

void gr_put_bits(int16_t x, int16_t y, const uint8_t* rows, int16_t width, int16_t height,
                 int16_t color, int16_t mode) {
  if (!rows) {
    snd_beep();
    return;
  }
  // Wider rows would not fit the row buffer: they are not drawn.
  if (width <= 0 || height <= 0 || width > GR_MAX_BITS_WIDTH) return;
  int r = (width + 7) / 8;
  if (x > gr_state.clip.x2 || x + width - 1 < gr_state.clip.x1 || y > gr_state.clip.y2 ||
      y + height - 1 < gr_state.clip.y1)
    return;
  int s = x & 7;  // x mod 8 and floor(x / 8), right for negative x too
  // For x = -3, s is 5 and p is -1, so buf[0] belongs to the column left of the screen and buf[1]
  // to column 0.
  int p = x >> 3;
  int q = (x + width - 1) >> 3;
  // Across, the clip works by whole byte columns; down, by exact rows. As q comes from the true
  // width, the spill byte is skipped when no dot reaches it.
  int first = p > gr_state.clip.x1 >> 3 ? p : gr_state.clip.x1 >> 3;
  int last = q < gr_state.clip.x2 >> 3 ? q : gr_state.clip.x2 >> 3;
  int top = y > gr_state.clip.y1 ? y : gr_state.clip.y1;
  int bottom = y + height - 1 < gr_state.clip.y2 ? y + height - 1 : gr_state.clip.y2;
  uint8_t buf[GR_ROW_BUFFER];
  gr_be_begin(static_cast<uint8_t>(color), mode);
  for (int sy = top; sy <= bottom; ++sy) {
    gr_shift_row(rows + (sy - y) * r, r, s, buf);
    int row = row_offset(sy);
    for (int c = first; c <= last; ++c) gr_be_combine(row + c, buf[c - p]);
  }
}

void gr_putc(int16_t x, int16_t y, uint8_t code, int16_t mode) {
  // A character is drawn whole or not at all. The margin of 8 dots also keeps the second byte
  // column, written even when x is a multiple of 8, within the row.
  if (x < gr_state.clip.x1 || x > gr_state.clip.x2 - 8 || y < gr_state.clip.y1 || y > gr_state.clip.y2 - 9) return;
  // Row 0 is the bar row, solid for codes 80h and above; rows 1-8 the glyph.
  uint8_t cell[9][2];
  const uint8_t* glyph = builtin_font_glyph(code);
  int s = x % 8;
  for (int i = 0; i < 9; ++i) {
    uint8_t bits = i == 0 ? (code & 0x80 ? 0xFF : 0x00) : glyph[i - 1];
    unsigned v = static_cast<unsigned>(bits) << 8 >> s;
    cell[i][0] = static_cast<uint8_t>(v >> 8);
    cell[i][1] = static_cast<uint8_t>(v);
  }
  int at = row_offset(y) + x / 8;
  gr_be_begin(gr_state.color, mode);
  for (int i = 0; i < 9; ++i, at += gr_state.bytes_per_line) {
    gr_be_combine(at, cell[i][0]);
    gr_be_combine(at + 1, cell[i][1]);
  }
}

// Characters outside the clip are skipped but still take their 8 dots, so the rest keep their
// places.
void gr_puts(int16_t x, int16_t y, const char* text, int16_t mode) {
  if (!text) return;
  // Past the right edge of the screen no character can pass the clip test.
  for (int cx = x; *text && cx <= gr_state.max_x; ++text, cx += 8)
    gr_putc(static_cast<int16_t>(cx), y, static_cast<uint8_t>(*text), mode);
}

void gr_erase_cell(int16_t x, int16_t y) {
  // gr_putc takes its colour only from the shared state, so it is set to 0 for this call and then
  // put back.
  uint8_t saved = gr_state.color;
  gr_state.color = 0;
  gr_putc(x, y, 127, GR_PSET);
  gr_state.color = saved;
}
