#include "machine/pc/keyboard_bios.h"

void kbd_int16(KbdRegs* r) {
  switch (r->ax >> 8) {
    case 0x10:  // read key
      r->ax = kbd_bios_key_read();
      break;
    case 0x11:  // check key: ZF clear and AX = the word when one waits
      if (kbd_bios_key_ready()) {
        r->ax = kbd_bios_key_peek();
        r->zf = false;
      } else {
        r->zf = true;
      }
      break;
    case 0x12: {  // shift state: AL as function 02h, AH extended (bit 0 left Ctrl)
      uint8_t state = kbd_bios_shift_state();
      r->ax = static_cast<uint16_t>(((state & 0x04) ? 0x0100 : 0) | state);
      break;
    }
    default:
      break;
  }
}
