#include "app/app.h"
#include "app/config.h"
#include "app/machine.h"
#include "editor/pattern.h"

const char machine_program_name[] = "yarvovga";
const int machine_screen_width = 640;
const int machine_screen_height = 480;
const PatternSize pat_max_size = {12, 10};
const char* const app_size_prompts[2] = {"Xsize (1-12)", "Ysize (1-10)"};

// The VGA machine has the Microsoft driver interface only.
void cfg_set_mouse_form(int16_t microsoft) { (void)microsoft; }
