#include "machine/pc/speaker.h"

#include "machine/host.h"

constexpr long PIT_HZ = 1193182;

// Timer channel 2 and port 61h. Control word (port 43h): bits 7-6 channel (2 = 10b), bits 5-4
// access (01 low byte, 10 high byte, 11 low then high), bits 3-1 mode, bit 0 BCD.
static struct {
  uint8_t access;      // access mode of channel 2, bits 5-4 of its last control word
  bool high_next;      // low/high access: the next byte is the high one
  uint16_t divisor;    // reload value; 0 counts 65536
  uint8_t port61;      // bit 0 timer 2 gate, bit 1 speaker data
  int sounding_hz;     // what the host was last told
} spk = {3, false, 0, 0, 0};

static void update_tone() {
  int hz = 0;
  if ((spk.port61 & 0x03) == 0x03) {
    long divisor = spk.divisor == 0 ? 65536 : spk.divisor;
    hz = static_cast<int>(PIT_HZ / divisor);
  }
  if (hz == spk.sounding_hz) return;
  spk.sounding_hz = hz;
  host_tone(hz);
}

// Returns true when the reload value is complete (after the high byte in low/high access).
static bool write_counter(uint8_t value) {
  switch (spk.access) {
    case 1: spk.divisor = static_cast<uint16_t>((spk.divisor & 0xFF00) | value); return true;
    case 2: spk.divisor = static_cast<uint16_t>((spk.divisor & 0x00FF) | value << 8); return true;
    default:
      if (!spk.high_next) {
        spk.divisor = static_cast<uint16_t>((spk.divisor & 0xFF00) | value);
        spk.high_next = true;
        return false;
      }
      spk.divisor = static_cast<uint16_t>((spk.divisor & 0x00FF) | value << 8);
      spk.high_next = false;
      return true;
  }
}

void speaker_port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x43:
      if ((value & 0xC0) != 0x80) return;  // another channel
      if ((value & 0x30) == 0) return;     // counter latch: the count is not changed
      spk.access = static_cast<uint8_t>((value >> 4) & 0x03);
      spk.high_next = false;
      return;
    case 0x42:
      if (write_counter(value)) update_tone();
      return;
    case 0x61:
      spk.port61 = value;
      update_tone();
      return;
    default:
      return;
  }
}

uint8_t speaker_port_in(uint16_t port) {
  switch (port) {
    case 0x61: return spk.port61;
    case 0x42: return static_cast<uint8_t>(spk.divisor & 0xFF);
    default: return 0xFF;
  }
}
