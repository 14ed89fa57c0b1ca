#pragma once
// The PC-9801's display mode flip-flops, written through I/O ports:
//   68h mode flip-flop register 1: value bits 3-1 select flip-flop 0-7, bit 0 is its new value
//   6Ah mode flip-flop register 2: value bits 7-1 select, bit 0 the value (flip-flop 0: 0 eight
//       digital colours, 1 sixteen analogue colours)
// Writes to other ports are ignored.
#include <cstdint>

void pc98_outp(uint16_t port, uint8_t value);

bool pc98_mode_ff1(int flip_flop);  // 0-7
bool pc98_mode_ff2(int flip_flop);  // 0-127
