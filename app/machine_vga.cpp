#include "app/app.h"
#include "app/machine.h"
#include "editor/pattern.h"

const char machine_program_name[] = "yarvovga";
const int machine_screen_width = 640;
const int machine_screen_height = 480;
const PatternSize pat_max_size = {12, 10};
const char* const app_size_prompts[2] = {"Xsize (1-12)", "Ysize (1-10)"};
