#pragma once
#include <cstdint>
// The Mouse speed dialog of the Option menu.
int16_t ms_speed_dialog();
