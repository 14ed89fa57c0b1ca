#include "app/app.h"
#include "app/config.h"
#include "app/machine.h"
#include "editor/pattern.h"
#include "input/mouse.h"

const char machine_program_name[] = "yarvo98";
const int machine_screen_width = 640;
const int machine_screen_height = 400;
const PatternSize pat_max_size = {12, 9};
const char* const app_size_prompts[2] = {"Xsize (1-12)", "Ysize (1-9)"};

// MS_MOUSE / MOUSE_COM choose the Microsoft driver interface, MOUSE_SYS the NEC one.
void cfg_set_mouse_form(int16_t microsoft) { ms_is_microsoft = microsoft; }
