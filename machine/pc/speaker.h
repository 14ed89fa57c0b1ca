#pragma once
// The PC speaker: channel 2 of the timer (8253/8254 at ports 40h-43h) and the gate bits of
// port 61h. The speaker sounds at 1193182 / divisor Hz while bits 0 (timer gate) and 1 (speaker
// data) of port 61h are both set.
#include <cstdint>

void speaker_port_out(uint16_t port, uint8_t value);
uint8_t speaker_port_in(uint16_t port);
