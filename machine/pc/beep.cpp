// yarvovga's beep: the PC speaker at 1200 Hz. Timer channel 2 in square-wave mode (control word
// B6h: channel 2, low then high byte, mode 3), the divisor to port 42h, then port 61h bits 0
// (gate) and 1 (data).
#include "machine/beep.h"

#include "machine/host.h"
#include "machine/pc/speaker.h"

constexpr uint16_t SPEAKER_DIVISOR = 1193182 / 1200;

void snd_machine_beep() {
  speaker_port_out(0x43, 0xB6);
  speaker_port_out(0x42, static_cast<uint8_t>(SPEAKER_DIVISOR & 0xFF));
  speaker_port_out(0x42, static_cast<uint8_t>(SPEAKER_DIVISOR >> 8));
  uint8_t gate = speaker_port_in(0x61);
  speaker_port_out(0x61, static_cast<uint8_t>(gate | 0x03));
  host_delay_ms(50);  // the machine's timer
  speaker_port_out(0x61, static_cast<uint8_t>(gate & ~0x03));
}
