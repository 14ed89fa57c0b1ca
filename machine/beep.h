#pragma once
// The beep: one short sound in the machine's own voice (the PC-98 BIOS beeper or the PC speaker),
// unless the configuration silenced it. It sits below the drawing interface, which beeps when it
// is asked to draw a missing image, and below the message box.
#include <cstdint>

extern int16_t snd_nobeep;

// One short beep unless snd_nobeep.
void snd_beep();
// The machine's sound of one beep (machine/pc98, machine/pc): its tone, 50 ms, silence.
void snd_machine_beep();
