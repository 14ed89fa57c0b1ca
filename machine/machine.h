#pragma once
// The machine a program runs on, as one constant description: every fact that tells the two
// machines apart and that the code above reads (the screen, the planes drawn, the largest pattern,
// the size prompts, the mouse driver's interfaces). Everything else of a machine is code of its
// own folders: its display backend, its keyboard and mouse forms, its hardware models.
// - Each description is a named constant of its own (machine/machines/), plain data that any
//   program can link: the converter reads the PC-9801's for --pc98 without its video or devices.
// - Each editor links one file that chooses its machine (machine/<machine>/machine.cpp).
#include <cstdint>

struct Machine {
  const char* name;          // "pc98", "vga": its folders, its tests' prefix and reference images
  const char* program_name;  // "yarvo98", "yarvovga"
  int16_t screen_width;      // the graphics screen in dots
  int16_t screen_height;
  int16_t planes;             // graphics planes drawn and saved, one bit of a colour number each
  int16_t max_xsize;          // the largest pattern, in units of ten dots
  int16_t max_ysize;
  const char* size_prompts[2];  // the Option menu's Xsize and Ysize dialogs; each names its limit
  bool nec_mouse;  // the mouse driver also answers NEC's interface (MOUSE_SYS chooses it)
};

extern const Machine machine_pc98;
extern const Machine machine_vga;

// The machine this program was linked for.
extern const Machine& machine;

// The largest pattern of a machine in dots: ten per unit and one more.
constexpr int machine_max_width(const Machine& m) { return 10 * m.max_xsize + 1; }
constexpr int machine_max_height(const Machine& m) { return 10 * m.max_ysize + 1; }
