#pragma once
// What is open: the one record of the pattern's document, which Load, Save and Initialize write and
// the history, the window title, the font code and the recovery file ask.
// - name: as the pattern holds it (upper case, ".VEK" added where it was typed without one), ""
//   for none. The history carries it with each step (Load and Initialize change it).
// - the file on disk: the Linux path Load opened or Save wrote, with the name it was loaded or
//   saved under; it goes with the pattern while the name is unchanged.
// - saved: whether the pattern is what its file holds (the history keeps it as it walks).
// - glyph_width: in a font, how far the glyph the pattern is advances the pen, -1 for none; the
//   history carries it with each step too.
#include <cstdint>
#include <string>

struct Document {
  std::string name;
  std::string disk_name;  // the name the file below was loaded or saved under
  std::string disk_path;  // its Linux path, "" when there is none
  bool saved = true;
  int16_t glyph_width = -1;
};

extern Document doc;

void doc_reset();  // nothing open: no name, no file, saved, no glyph
// The file that goes with the pattern from now on: the name it holds and the Linux path.
void doc_remember(const std::string& name, const std::string& path);
// The Linux path of the file while the pattern's name is the one it was loaded or saved under
// (the file Load opened or Save wrote), else "".
const std::string& doc_disk_path();
