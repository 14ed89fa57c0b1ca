// The IBM PC/AT with VGA: mode 12h, 640 x 480 dots in sixteen colours on four planes, patterns up
// to 12 x 10 units, and a Microsoft mouse driver.
#include "machine/machine.h"

const Machine machine_vga = {
    "vga", "yarvovga", 640, 480, 4, 12, 10, {"Xsize (1-12)", "Ysize (1-10)"}, false,
};
