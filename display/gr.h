#pragma once
// The drawing interface: every dot the editor puts on the screen goes through here.
// - Plain functions over one module state: the clip rectangle, the text colour, the screen size.
// - Works on a planar frame buffer (dot (x, y) is bit 7 - x%8 of byte y*80 + x/8 of each plane);
//   the machine's backend (display/pc98 or display/vga) carries each operation out on its hardware.
// - Requests outside the allowed area are ignored; lines and dots say by their result.
// - Bitmaps wider than 2040 dots are not drawn; a null bitmap or row pointer beeps and draws nothing.
// - A scroll moves only rows and byte columns that are on the screen.
// - Text in the built-in 8 x 8 font (gr_putc, gr_puts, gr_erase_cell) shares the clip and colour.
#include <cstddef>
#include <cstdint>

#include "display/rect.h"

constexpr int16_t GR_PSET = 0;
constexpr int16_t GR_XOR = 0x1800;

// The module's state: the screen's last column and row and its bytes a row (gr_init sets them
// for the machine), the clip rectangle every operation keeps to, and the text colour.
struct GrState {
  int16_t max_x = 639, max_y = 399;
  int16_t bytes_per_line = 80;
  Rect clip = {0, 0, 639, 399};
  uint8_t color = 15;
};
extern GrState gr_state;
void gr_state_reset();  // as the program starts, before gr_init

void gr_init();
void gr_exit();
void gr_reset_clip();
void gr_set_clip(const Rect* r);
void gr_get_clip(Rect* out);
void gr_set_color(int16_t color);

int16_t gr_hline(int16_t x1, int16_t x2, int16_t y, int16_t color, int16_t mode);
int16_t gr_vline(int16_t x, int16_t y1, int16_t y2, int16_t color, int16_t mode);
int16_t gr_pset(int16_t x, int16_t y, int16_t color, int16_t mode);
int16_t gr_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color, int16_t mode);
void gr_fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color, int16_t mode);
void gr_scroll_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t new_y1);

// A rectangle of the screen kept to be put back (a pop-up's box, the bar under a question): its
// size in dots, a whole number of byte columns wide, the planes it holds, and its bytes plane by
// plane, row by row, width / 8 bytes a row. Empty (0 x 0) until something is saved in it. Its
// bytes come from mem_alloc (base/alloc.h) and go back with the value.
struct GrSavedRect {
  int16_t width = 0;
  int16_t height = 0;
  int16_t planes = 0;
  uint8_t* bytes = nullptr;

  GrSavedRect() = default;
  ~GrSavedRect();
  GrSavedRect(const GrSavedRect&) = delete;
  GrSavedRect& operator=(const GrSavedRect&) = delete;
  size_t size() const { return static_cast<size_t>(planes) * (width / 8) * height; }
};

// Room in *saved for an image of that size (width a multiple of 8), its bytes zero; the memory it
// held goes back first unless it is of the same size. False when there is no memory: *saved is then
// empty.
bool gr_saved_rect_make(GrSavedRect* saved, int16_t width, int16_t height, int16_t planes);
// The rectangle's bytes into *saved, whole byte columns from x1's to x2's. A rectangle not wholly on
// the screen saves as empty, which restores as nothing; false only when there is no memory for it.
bool gr_save_rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, GrSavedRect* saved);
// The image back with its top left at (x rounded down to a byte column, y); nothing unless it lies
// wholly on the screen.
void gr_restore_rect(int16_t x, int16_t y, const GrSavedRect& saved);
void gr_put_bitmap(int16_t x, int16_t y, const uint8_t* bm, int16_t color, int16_t mode);
void gr_put_bits(int16_t x, int16_t y, const uint8_t* rows, int16_t width, int16_t height,
                 int16_t color, int16_t mode);

// Text in the built-in font (pattern/builtin_font.h).
void gr_putc(int16_t x, int16_t y, uint8_t code, int16_t mode);
void gr_puts(int16_t x, int16_t y, const char* text, int16_t mode);
void gr_erase_cell(int16_t x, int16_t y);
