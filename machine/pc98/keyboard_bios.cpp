#include "machine/pc98/keyboard_bios.h"

void kbd_int18(KbdRegs* r) {
  switch (r->ax >> 8) {
    case 0x00:  // read key
      r->ax = kbd_bios_key_read();
      break;
    case 0x01:  // sense key: BH = 1 and AX = the word when one waits
      if (kbd_bios_key_ready()) {
        r->ax = kbd_bios_key_peek();
        r->bx = static_cast<uint16_t>((r->bx & 0x00FF) | 0x0100);
      } else {
        r->bx &= 0x00FF;
      }
      break;
    case 0x02:  // shift state in AL
      r->ax = static_cast<uint16_t>((r->ax & 0xFF00) | kbd_bios_shift_state());
      break;
    default:
      break;
  }
}
