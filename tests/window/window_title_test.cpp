// The window's title: the program, the pattern's name, unsaved changes, a captured mouse.
#include "host/window/window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(window_title, names_the_program_the_pattern_and_its_state) {
  const struct {
    const char* name;
    HostDocument doc;
    bool captured;
    const char* title;
  } cases[] = {
      {"no name", {"", false}, false, "yarvovga"},
      {"a name", {"GLYPH.VEK", false}, false, "yarvovga - GLYPH.VEK"},
      {"unsaved", {"GLYPH.VEK", true}, false, "yarvovga - GLYPH.VEK *"},
      {"unsaved without a name", {"", true}, false, "yarvovga *"},
      {"captured", {"A.VEK", true}, true, "yarvovga - A.VEK * (mouse captured: Ctrl+F10 releases)"},
      {"a wildcard names no pattern", {"*.VEK", false}, false, "yarvovga"},
      {"a wildcard in a path", {"PAT/B?.VEK", false}, false, "yarvovga"},
      {"a path", {"PAT/B.VEK", false}, false, "yarvovga - PAT/B.VEK"},
      {"bytes outside ASCII", {"\x82\x01.VEK", false}, false, "yarvovga - ??.VEK"},
      {"no name at all", {nullptr, false}, false, "yarvovga"},
      {"a glyph of a font", {"LAT15/0041.VEK", true, "U+0041 A"}, false,
       "yarvovga - LAT15/0041.VEK U+0041 A *"},
      {"a glyph's characters in UTF-8", {"LAT15/00C5.VEK", false, "U+00C5 \xC3\x85 U+212B \xE2\x84\xAB"},
       false, "yarvovga - LAT15/00C5.VEK U+00C5 \xC3\x85 U+212B \xE2\x84\xAB"},
      {"a Linux name in UTF-8", {"gr\xC3\xBC\xC3\x9F e.vek", false}, false,
       "yarvovga - gr\xC3\xBC\xC3\x9F e.vek"},
      {"half a character", {"\xC3.vek", false}, false, "yarvovga - ?.vek"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Longer than any title in the table, so cutting plays no part here.
    char title[128];
    window_title(title, sizeof title, "yarvovga", c.doc, c.captured);
    EXPECT_STREQ(title, c.title);
  }
}

TEST(window_title, is_cut_to_fit) {
  // Room for 11 characters and the terminator, which "yarvovga - " fills exactly.
  char title[12];
  window_title(title, sizeof title, "yarvovga", {"GLYPH.VEK", true}, false);
  EXPECT_STREQ(title, "yarvovga - ");
  // The full title needs 31 bytes and the terminator. A plain cut at 29 would leave "U+00C5 "
  // without its two-byte character, so the glyph text is dropped with its leading space.
  char glyph_title[30];
  window_title(glyph_title, sizeof glyph_title, "yarvovga", {"A/00C5.VEK", false, "U+00C5 \xC3\x85"}, false);
  EXPECT_STREQ(glyph_title, "yarvovga - A/00C5.VEK") << "a glyph's text whole or not at all";
}

}  // namespace
