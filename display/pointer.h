#pragma once
// The pointer sprite: a 16 x 16 cross drawn by exclusive-or that marks the cell cursor.
#include <cstdint>

struct MsPointer {
  uint8_t shown = 0;
  int16_t x = 0, y = 0;  // top-left dot: the centre less 7
};
extern MsPointer ms_pointer;
inline void ms_pointer_reset() { ms_pointer = MsPointer(); }
extern const uint8_t ms_pointer_bits[32];

int16_t ms_pointer_move(int16_t x, int16_t y);  // 0 taken, 1 refused
int16_t ms_pointer_show();                      // 0 drawn, 1 already shown
int16_t ms_pointer_hide();                      // 0 removed, 1 not shown

// While it lives the pointer is off the screen, so that drawing there is not spoiled by its
// exclusive-or; at its end the pointer is drawn again, where ms_pointer.x and ms_pointer.y say.
struct MsPointerHidden {
  MsPointerHidden() { ms_pointer_hide(); }
  ~MsPointerHidden() { ms_pointer_show(); }
  MsPointerHidden(const MsPointerHidden&) = delete;
  MsPointerHidden& operator=(const MsPointerHidden&) = delete;
};
