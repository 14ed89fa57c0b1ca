// The NEC PC-9801: 640 x 400 dots in eight colours on three planes, patterns up to 12 x 9 units,
// and a mouse driver that answers both the Microsoft and NEC's own interface.
#include "machine/machine.h"

const Machine machine_pc98 = {
    "pc98", "yarvo98", 640, 400, 3, 12, 9, {"Xsize (1-12)", "Ysize (1-9)"}, true,
};
