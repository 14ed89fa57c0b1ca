#pragma once
// What the PCF reader and writer share: the X server's compiled font, a table of contents and the
// tables it points at. Each table starts with its format word (always least significant byte
// first), whose bits tell how the rest of it is stored:
//   bits 1-0  glyph padding: each bitmap row is padded to 1, 2, 4 (or 8) bytes
//   bit 2     byte order: set, most significant byte first
//   bit 3     bit order: set, the leftmost dot in a byte's most significant bit
//   bits 5-4  scan unit: the bytes swapped as a group of 1, 2, 4 (or 8) when the orders differ
//   bits 8 up the table's kind of format: compressed metrics, accelerators with ink bounds
// The reader gives the font as a BDF reader would have it from the BDF that the tool pcf2bdf
// makes of the file: properties, each glyph's name, encoding, widths and box.
#include <cstdint>

constexpr uint32_t PCF_PROPERTIES = 1u << 0;
constexpr uint32_t PCF_ACCELERATORS = 1u << 1;
constexpr uint32_t PCF_METRICS = 1u << 2;
constexpr uint32_t PCF_BITMAPS = 1u << 3;
constexpr uint32_t PCF_INK_METRICS = 1u << 4;
constexpr uint32_t PCF_BDF_ENCODINGS = 1u << 5;
constexpr uint32_t PCF_SWIDTHS = 1u << 6;
constexpr uint32_t PCF_GLYPH_NAMES = 1u << 7;
constexpr uint32_t PCF_BDF_ACCELERATORS = 1u << 8;

constexpr uint32_t PCF_DEFAULT_FORMAT = 0x000;
constexpr uint32_t PCF_ACCEL_W_INKBOUNDS = 0x100;
constexpr uint32_t PCF_COMPRESSED_METRICS = 0x100;
constexpr uint32_t PCF_FORMAT_MASK = 0xFFFFFF00u;
constexpr uint32_t PCF_BYTE_MSB = 1u << 2;
constexpr uint32_t PCF_BIT_MSB = 1u << 3;

constexpr uint16_t PCF_NO_GLYPH = 0xFFFF;  // an encoding without a glyph

// One glyph's metrics, in dots from its origin on the baseline.
struct PcfMetrics {
  int left = 0, right = 0;   // the first column of its box, and the one after its last
  int width = 0;             // the advance
  int ascent = 0, descent = 0;
  int attributes = 0;
};
