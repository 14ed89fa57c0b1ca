/*
 * Decides whether a snapshot equals its reference image, dot for dot. screen_matches reads both,
 * and on a mismatch either replaces the reference, when the environment asks for it, or saves the
 * snapshot beside it and describes the difference. reference_image keeps one set of references per
 * machine, because the path contains the machine's name.
 */
#include "support/screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/headless/snapshot.h"
#include "machine/machine.h"

std::string reference_image(const std::string& name) {
  return std::string(YARVO_SOURCE_DIR) + "/tests/e2e/refs/" + machine.name + "/" + name + ".png";
}

static std::string actual_beside(const std::string& reference_path) {
  std::string p = reference_path;
  // Cuts the extension first: menu.png gives menu.actual.png.
  std::size_t dot = p.rfind('.');
  if (dot != std::string::npos) p = p.substr(0, dot);
  return p + ".actual.png";
}

::testing::AssertionResult screen_matches(const std::string& reference_path,
                                          const std::string& actual_path) {
  int aw = 0, ah = 0;
  std::vector<uint32_t> actual;
  if (!image_read(actual_path.c_str(), &aw, &ah, &actual))
    return ::testing::AssertionFailure() << "cannot read the snapshot " << actual_path;

  const char* update = std::getenv("YARVO_UPDATE_REFS");
  int rw = 0, rh = 0;
  std::vector<uint32_t> ref;
  bool have_ref = image_read(reference_path.c_str(), &rw, &rh, &ref);
  // Sizes are compared as well as dots, since a 2 x 8 and a 4 x 4 image could hold the same 16
  // values.
  bool same = have_ref && rw == aw && rh == ah && ref == actual;
  if (same) {
    std::error_code ec;
    // Takes away the image an earlier failure left. Usually there is none, and ec keeps that from
    // being an error.
    std::filesystem::remove(actual_beside(reference_path), ec);
    return ::testing::AssertionSuccess();
  }
  // Only the exact value 1 updates. Equal images have returned above, so a matching reference is
  // not written again.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(reference_path).parent_path());
    image_write(reference_path.c_str(), aw, ah, actual.data());
    return ::testing::AssertionSuccess();
  }
  image_write(actual_beside(reference_path).c_str(), aw, ah, actual.data());
  if (!have_ref)
    return ::testing::AssertionFailure() << "no reference image " << reference_path
                                         << " (actual written beside it)";
  if (rw != aw || rh != ah)
    return ::testing::AssertionFailure() << "size " << aw << "x" << ah << ", expected " << rw
                                         << "x" << rh;
  // The sizes are equal from here on, so one index serves both images. The search goes row by row,
  // so the dot reported is the leftmost one in the topmost differing row.
  for (int y = 0; y < ah; ++y)
    for (int x = 0; x < aw; ++x) {
      uint32_t e = ref[y * aw + x], a = actual[y * aw + x];
      if (e != a) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "first difference at (%d, %d): expected %06X, actual %06X", x,
                      y, e, a);
        return ::testing::AssertionFailure()
               << buf << " (actual written to " << actual_beside(reference_path) << ")";
      }
    }
  return ::testing::AssertionFailure() << "images differ";
}
