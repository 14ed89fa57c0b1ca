// yarvo98's beep: the BIOS beeper, INT 18h AH = 17h on, AH = 18h off.
#include "machine/beep.h"

#include "machine/host.h"
#include "machine/pc98/beeper.h"

void snd_machine_beep() {
  beeper_int18(0x1700);
  host_delay_ms(50);  // the machine's timer
  beeper_int18(0x1800);
}
