// yarvo98's beep: the BIOS beeper, INT 18h AH = 17h on, AH = 18h off.
#include "platform/beep.h"

#include "platform/dos.h"
#include "platform/pc98/beeper.h"

void snd_machine_beep() {
  beeper_int18(0x1700);
  dos_delay_ms(50);
  beeper_int18(0x1800);
}
