#include "machine/mouse_driver.h"

#include "machine/machine.h"

// Driver state. The position is in the driver's coordinates; the mickey remainders keep travel
// that has not yet made a whole dot at the current ratio.
static struct {
  bool installed;
  int x, y;
  int min_x, max_x, min_y, max_y;
  int ratio_x, ratio_y;  // mickeys per 8 dots
  int rest_x, rest_y;    // mickeys * 8 not yet turned into dots
  bool left, right;
  bool nec_form;  // the last range functions used were 0010h/0011h
  int wheel;      // notches not yet read, kept within 16 bits
  uint64_t status_reads, wheel_reads;
} mdrv;

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

static void keep_in_range() {
  mdrv.x = clamp(mdrv.x, mdrv.min_x, mdrv.max_x);
  mdrv.y = clamp(mdrv.y, mdrv.min_y, mdrv.max_y);
}

// Function 0000h: the state of a freshly loaded driver, as a Microsoft driver resets it.
static void reset_state() {
  mdrv.min_x = 0;
  mdrv.max_x = 639;
  mdrv.min_y = 0;
  mdrv.max_y = 399;
  mdrv.x = 320;
  mdrv.y = 200;
  mdrv.ratio_x = 8;
  mdrv.ratio_y = 16;
  mdrv.rest_x = 0;
  mdrv.rest_y = 0;
  mdrv.nec_form = false;
  mdrv.wheel = 0;
}

static void set_range(int* lo, int* hi, uint16_t a, uint16_t b) {
  int v1 = static_cast<int16_t>(a), v2 = static_cast<int16_t>(b);
  *lo = v1 < v2 ? v1 : v2;
  *hi = v1 < v2 ? v2 : v1;
  keep_in_range();
}

static void status(MouseRegs* r) {
  mdrv.status_reads++;
  r->cx = static_cast<uint16_t>(mdrv.x);
  r->dx = static_cast<uint16_t>(mdrv.y);
  if (mdrv.nec_form) {
    r->ax = mdrv.left ? 0xFFFF : 0;
    r->bx = mdrv.right ? 0xFFFF : 0;
  } else {
    r->bx = static_cast<uint16_t>((mdrv.left ? 1 : 0) | (mdrv.right ? 2 : 0));
  }
}

void int33(MouseRegs* r) {
  if (!mdrv.installed) {
    if (r->ax == 0x0000) r->ax = 0;
    return;
  }
  switch (r->ax) {
    case 0x0000:  // reset: AX = FFFFh installed, BX = number of buttons
      reset_state();
      r->ax = 0xFFFF;
      r->bx = 2;
      break;
    case 0x0002:  // hide the driver's cursor: the model draws none
      break;
    case 0x0003:
      status(r);
      break;
    case 0x0004:  // set position CX, DX
      mdrv.x = static_cast<int16_t>(r->cx);
      mdrv.y = static_cast<int16_t>(r->dx);
      keep_in_range();
      break;
    case 0x0007:  // horizontal range CX..DX
      set_range(&mdrv.min_x, &mdrv.max_x, r->cx, r->dx);
      mdrv.nec_form = false;
      break;
    case 0x0008:  // vertical range CX..DX
      set_range(&mdrv.min_y, &mdrv.max_y, r->cx, r->dx);
      mdrv.nec_form = false;
      break;
    case 0x000F:  // mickeys per 8 dots: CX horizontal, DX vertical
      mdrv.ratio_x = r->cx == 0 ? 1 : r->cx;
      mdrv.ratio_y = r->dx == 0 ? 1 : r->dx;
      mdrv.rest_x = 0;
      mdrv.rest_y = 0;
      break;
    case 0x0010:  // NEC form: horizontal range CX..DX
      if (!machine.nec_mouse) break;
      set_range(&mdrv.min_x, &mdrv.max_x, r->cx, r->dx);
      mdrv.nec_form = true;
      break;
    case 0x0011:  // NEC form: vertical range CX..DX
      if (!machine.nec_mouse) break;
      set_range(&mdrv.min_y, &mdrv.max_y, r->cx, r->dx);
      mdrv.nec_form = true;
      break;
    case MOUSE_WHEEL_FUNCTION:
      mdrv.wheel_reads++;
      r->bx = static_cast<uint16_t>(static_cast<int16_t>(mdrv.wheel));
      mdrv.wheel = 0;
      break;
    default:
      break;
  }
}

void mouse_driver_install(bool present) {
  mdrv.installed = present;
  mdrv.left = false;
  mdrv.right = false;
  mdrv.status_reads = 0;
  mdrv.wheel_reads = 0;
  reset_state();
}

bool mouse_driver_installed() { return mdrv.installed; }

// Travel in mickeys becomes dots at the ratio; what is left over waits for more travel.
static int travel(int mickeys, int ratio, int* rest) {
  long total = static_cast<long>(*rest) + static_cast<long>(mickeys) * 8;
  long dots = total / ratio;
  *rest = static_cast<int>(total - dots * ratio);
  if (dots > 100000) dots = 100000;
  if (dots < -100000) dots = -100000;
  return static_cast<int>(dots);
}

void mouse_host_motion(int dx, int dy) {
  if (!mdrv.installed) return;
  mdrv.x += travel(dx, mdrv.ratio_x, &mdrv.rest_x);
  mdrv.y += travel(dy, mdrv.ratio_y, &mdrv.rest_y);
  keep_in_range();
}

void mouse_host_buttons(bool left, bool right) {
  mdrv.left = left;
  mdrv.right = right;
}

void mouse_host_wheel(int notches) {
  if (!mdrv.installed) return;
  mdrv.wheel = clamp(mdrv.wheel + clamp(notches, INT16_MIN, INT16_MAX), INT16_MIN, INT16_MAX);
}

uint64_t mouse_status_reads() { return mdrv.status_reads; }

uint64_t mouse_wheel_reads() { return mdrv.wheel_reads; }
