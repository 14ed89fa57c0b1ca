/*
 * Reads the mute flag at each call, so changes apply from the next beep.
 */
#include "machine/beep.h"

int16_t snd_nobeep = 0;

void snd_beep() {
  if (snd_nobeep) return;
  snd_machine_beep();
}
