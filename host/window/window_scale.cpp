#include "host/window/window_scale.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/printable.h"
#include "machine/host.h"

namespace {

constexpr int DEFAULT_SCALE = 2;  // when the desktop's area is not known, and where it fits
constexpr int DESKTOP_SHARE_PERCENT = 85;

}  // namespace

int window_scale_wanted(const char* value) {
  if (!value || !*value) return 0;
  int n = 0;
  for (const char* p = value; *p; p++) {
    if (*p < '0' || *p > '9' || n > WINDOW_SCALE_MAX) return -1;
    n = n * 10 + (*p - '0');
  }
  return n >= 1 && n <= WINDOW_SCALE_MAX ? n : -1;
}

namespace {

// The largest whole scale from 1 to 8 at which w x h fits in room_w x room_h.
int largest_scale(int w, int h, long room_w, long room_h) {
  int scale = 1;
  while (scale < WINDOW_SCALE_MAX && static_cast<long>(w) * (scale + 1) <= room_w &&
         static_cast<long>(h) * (scale + 1) <= room_h) {
    scale++;
  }
  return scale;
}

}  // namespace

int window_scale_fitting(int w, int h, int desk_w, int desk_h, int wanted) {
  const bool known = desk_w > 0 && desk_h > 0;
  if (wanted > 0) {
    return known ? std::min(wanted, largest_scale(w, h, desk_w, desk_h)) : wanted;
  }
  if (!known) return DEFAULT_SCALE;
  const int in_share = largest_scale(w, h, static_cast<long>(desk_w) * DESKTOP_SHARE_PERCENT / 100,
                                     static_cast<long>(desk_h) * DESKTOP_SHARE_PERCENT / 100);
  // A desktop the default scale fits keeps it even where it takes more than the share.
  return std::max(in_share, std::min(DEFAULT_SCALE, largest_scale(w, h, desk_w, desk_h)));
}

int window_scale_from_environment() {
  const char* value = std::getenv("YARVO_SCALE");
  const int wanted = window_scale_wanted(value);
  if (wanted >= 0) return wanted;
  std::string shown = printable_text(value);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  const std::string line = "YARVO_SCALE \"" + shown + "\" is not a whole number from 1 to " +
                           std::to_string(WINDOW_SCALE_MAX) + ": ignored";
  host_notice(line.c_str());
  return 0;
}
