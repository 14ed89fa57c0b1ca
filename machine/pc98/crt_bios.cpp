/*
 * Keeps the graphics display's on/off state and area byte, and passes text display requests on to
 * the text screen. Each function handled ends by marking the video generation and telling the
 * host.
 */
#include "machine/pc98/crt_bios.h"

#include "machine/host.h"
#include "machine/pc98/text_screen.h"
#include "machine/pc98/video_memory.h"

namespace {

struct {
  bool graphics_on = false;  // the machine starts with its text screen only
  uint8_t area = 0xC0;
} crt;

}  // namespace

void pc98_crt_bios(CrtBiosRegs* r) {
  switch (r->ah) {
    case 0x0C: pc98_text_set_display(true); break;
    case 0x0D: pc98_text_set_display(false); break;
    case 0x40: crt.graphics_on = true; break;
    case 0x41: crt.graphics_on = false; break;
    case 0x42: crt.area = r->ch; break;
    // An unhandled function returns before any change is signalled.
    default: return;
  }
  pc98_video_touch();
  host_display_changed();
}

bool pc98_graphics_display_on() { return crt.graphics_on; }

uint8_t pc98_graphics_area() { return crt.area; }
