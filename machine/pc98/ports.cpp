/*
 * Turns port writes into two sets of one-bit flip-flops, which the two query functions read back
 * one at a time.
 */
#include "machine/pc98/ports.h"

#include "machine/host.h"
#include "machine/pc98/video_memory.h"

namespace {

struct {
  uint8_t ff1;         // bit n = flip-flop n of register 1
  uint8_t ff2[16];     // bit n % 8 of byte n / 8 = flip-flop n of register 2
} mode_ff;

}  // namespace

void pc98_outp(uint16_t port, uint8_t value) {
  int n = value >> 1;
  bool set = value & 1;
  switch (port) {
    case 0x68:
      // Only eight flip-flops here, so higher select bits drop out: value 11h gives n = 8, which
      // becomes flip-flop 0, set to 1.
      n &= 7;
      mode_ff.ff1 = static_cast<uint8_t>(set ? mode_ff.ff1 | 1 << n : mode_ff.ff1 & ~(1 << n));
      break;
    case 0x6A: {
      // n is at most 127, so n / 8 stays within the 16 bytes.
      uint8_t& byte = mode_ff.ff2[n / 8];
      byte = static_cast<uint8_t>(set ? byte | 1 << n % 8 : byte & ~(1 << n % 8));
      break;
    }
    default: return;
  }
  pc98_video_touch();
  host_display_changed();
}

bool pc98_mode_ff1(int flip_flop) { return flip_flop >= 0 && flip_flop < 8 && mode_ff.ff1 >> flip_flop & 1; }

bool pc98_mode_ff2(int flip_flop) {
  return flip_flop >= 0 && flip_flop < 128 && mode_ff.ff2[flip_flop / 8] >> flip_flop % 8 & 1;
}
