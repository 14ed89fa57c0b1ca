#include "dos/dos.h"
#include "machine/host.h"

// The host decides what a wait costs: real time in the window, none when headless.
void dos_delay_ms(int ms) { host_delay_ms(ms); }
