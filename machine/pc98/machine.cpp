#include "machine/machine.h"

// yarvo98 runs on the PC-9801.
const Machine& machine = machine_pc98;
