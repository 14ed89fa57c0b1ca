#pragma once
// The beep: one short sound in the machine's own voice (the PC-98 BIOS beeper or the PC speaker),
// unless the configuration silenced it. It sits below the drawing interface, which beeps when it
// is asked to draw a missing image, and below the message box.
#include <cstdint>

// The module's state: the configuration's NOBEEP.
struct SndState {
  int16_t nobeep = 0;  // 1: no beep at all
};
extern SndState snd_state;

// One short beep unless snd_state.nobeep.
void snd_beep();
// The machine's sound of one beep (machine/pc98, machine/pc): its tone, 50 ms, silence.
void snd_machine_beep();
