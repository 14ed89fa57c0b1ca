#pragma once
// Planar video memory as the screen shows it, for both machines: a plane byte holds eight dots,
// the leftmost in bit 7, and plane k gives bit k of each dot's colour number.
#include <cstdint>

// A plane byte spread to one nibble per dot: the leftmost dot (bit 7) in bits 3-0.
struct PlanarSpread {
  uint32_t nibbles[256];
  constexpr PlanarSpread() : nibbles() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) nibbles[b] |= 1u << (4 * i);
  }
};
inline constexpr PlanarSpread planar_spread;

// The eight dots of one byte column through the palette: plane k's byte in bits 8k+7..8k of
// planes (a plane the machine lacks holds 0, so the palette needs only the colours it can make).
inline void planar_dots(uint32_t planes, const uint32_t* palette, uint32_t* out) {
  const uint32_t* spread = planar_spread.nibbles;
  uint32_t colours = spread[planes & 0xFF] | spread[(planes >> 8) & 0xFF] << 1 |
                     spread[(planes >> 16) & 0xFF] << 2 | spread[planes >> 24] << 3;
  for (int d = 0; d < 8; ++d) out[d] = palette[(colours >> (4 * d)) & 0xF];
}
