#include "machine/machine.h"

// yarvovga runs on the PC/AT with VGA.
const Machine& machine = machine_vga;
