/*
 * Turns the command-line argument into the name of the glyph to open. A directory is searched for
 * its first glyph, an existing file with a font extension goes through start_take_apart, and other
 * names pass through unchanged. Within start_take_apart a free directory name is found first, then
 * the converter, and only then is the converter run. A failure there gives a notice and an empty
 * name, which app_start_name returns as false.
 */
#include "app/font_start.h"

#include <cstring>
#include <vector>

#include "base/chars.h"
#include "base/printable.h"
#include "dos/dos_program.h"
#include "file/glyph_font.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace {

constexpr int START_MAX_TRIES = 99;  // Lat15/ taken: Lat15-2/ ... Lat15-99/

// Compares without regard to letter case. A string no longer than the tail does not match, so
// cutting the tail off leaves at least one character.
bool start_ends_with(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (ch_upper(static_cast<uint8_t>(s[s.size() - n + i])) != ch_upper(static_cast<uint8_t>(tail[i]))) return false;
  return true;
}

// The font file's name without ".gz" (what the font is put back as), or "" when arg names no
// font by its extension.
std::string start_font_plain(const std::string& arg) {
  std::string plain = start_ends_with(arg, ".gz") ? arg.substr(0, arg.size() - 3) : arg;
  for (const char* ext : {".psf", ".bdf", ".hex"})
    if (start_ends_with(plain, ext) && plain[plain.size() - 5] != '/') return plain;
  return "";
}

void start_notice(const std::string& text) { host_notice(plat_printable(text).c_str()); }

std::string start_take_apart(const std::string& arg, const std::string& plain) {
  const std::string program = host_program_name();
  const std::string base = plain.substr(0, plain.size() - 4);
  std::string dir = base;
  // Tries base, base-2 and so on up to base-99; n reaches 100 only when base-99 exists too.
  for (int n = 2; dos_entry_exists(dir.c_str()); ++n) {
    if (n > START_MAX_TRIES) {
      start_notice(program + ": " + arg + " was not taken apart: " + base + " and " + base + "-2 to -" +
                   std::to_string(START_MAX_TRIES) + " are all taken");
      return "";
    }
    dir = base + "-" + std::to_string(n);
  }
  const std::string convert = dos_find_program("yarvo-convert");
  if (convert.empty()) {
    start_notice(program + ": " + arg + " was not taken apart: yarvo-convert is neither beside " + program +
                 " nor on PATH");
    return "";
  }
  std::vector<std::string> argv = {convert};
  if (&machine == &machine_pc98) argv.push_back("--pc98");  // the patterns within its limits
  argv.push_back(arg);
  argv.push_back(dir + "/");
  std::string said;
  const int status = dos_run_program(argv, &said);
  while (!said.empty() && said.back() == '\n') said.pop_back();
  std::string first;
  // A zero exit status is not enough: the new directory must also yield a glyph to open.
  if (status != 0 || !file_font_first_glyph(dir, &first)) {
    start_notice(program + ": " + arg + " was not taken apart" + (said.empty() ? "" : ": " + said));
    return "";
  }
  // For Lat15.psf the target is the font itself, so the command shown needs -f; for Lat15.psf.gz
  // it does only if Lat15.psf exists as well.
  const std::string force = dos_entry_exists(plain.c_str()) ? "-f " : "";
  start_notice(program + ": the glyphs of " + arg + " are in " + dir + "/ (one .VEK a glyph; PgDn and PgUp go " +
               "through them).");
  start_notice("To put them together again: yarvo-convert " + force + dir + "/ " + plain);
  return first;
}

}  // namespace

bool app_start_name(const char* arg, std::string* name) {
  *name = arg;
  if (dos_is_directory(arg)) {
    file_font_first_glyph(arg, name);
    return true;
  }
  const std::string plain = start_font_plain(arg);
  // A font name with no file behind it is passed on as it stands, so the converter is not run for
  // it.
  if (plain.empty() || !dos_entry_exists(arg)) return true;
  *name = start_take_apart(arg, plain);
  return !name->empty();
}
