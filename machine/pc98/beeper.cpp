#include "machine/pc98/beeper.h"

#include "machine/host.h"

// The beeper's own tone, about 2 kHz.
constexpr int BEEPER_HZ = 2000;

void beeper_int18(uint16_t ax) {
  switch (ax >> 8) {
    case 0x17: host_tone(BEEPER_HZ); break;
    case 0x18: host_tone(0); break;
    default: break;
  }
}
