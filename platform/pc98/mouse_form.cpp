#include "platform/mouse_driver.h"

// The PC-9801's mouse driver answers both the Microsoft and NEC's own interface.
const int mouse_driver_knows_nec = 1;
