#pragma once
// What each deliverable links in for its machine: its name and its two screen-size facts
// (the largest pattern height and the prompts live with their modules).
extern const char machine_program_name[];  // "yarvo98" or "yarvovga"
extern const int machine_screen_width;     // 640
extern const int machine_screen_height;    // 400 or 480
