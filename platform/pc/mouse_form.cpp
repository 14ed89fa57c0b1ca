#include "platform/mouse_driver.h"

// The PC's mouse driver is a Microsoft one: functions 0010h and 0011h mean nothing to it here.
const int mouse_driver_knows_nec = 0;
