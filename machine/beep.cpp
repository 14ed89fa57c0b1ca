/*
 * Sounds the machine's beep unless snd_state.nobeep is set.
 */
#include "machine/beep.h"

SndState snd_state;

void snd_beep() {
  if (snd_state.nobeep) return;
  snd_machine_beep();
}
