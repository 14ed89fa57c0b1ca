#include "app/font_start.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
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

// A word of a command the user may paste into a shell, giving the very bytes of word: as it is
// when nothing in it means anything to a shell; else in single quotes ('\'' for a quote within);
// and with a byte that is no printable ASCII as $'...', that byte \xNN, so the line shown stays
// plain text.
std::string start_shell_word(const std::string& word) {
  bool plain = !word.empty(), printable = true;
  for (char c : word) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) printable = false;
    if (!std::isalnum(u) && !std::strchr("_@%+:,./-", c)) plain = false;
  }
  if (plain) return word;
  std::string quoted;
  if (printable) {
    quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  quoted = "$'";
  for (char c : word) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (u >= 0x20 && u <= 0x7E) {
      quoted += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      quoted += hex;
    }
  }
  return quoted + "'";
}

// The converter as a shell finds it by its bare name when PATH gives that very program, else by
// its full path.
std::string start_shown_program(const std::string& path, const char* name) {
  const std::string on_path = dos_path_program(name);
  struct stat a, b;
  if (!on_path.empty() && stat(on_path.c_str(), &a) == 0 && stat(path.c_str(), &b) == 0 &&
      a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
    return name;
  }
  return start_shell_word(path);
}

std::string start_take_apart(const std::string& arg, const std::string& plain) {
  const std::string program = host_program_name();
  const std::string base = plain.substr(0, plain.size() - 4);
  std::string dir = base;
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
  argv.push_back("--");  // a font named -x.psf is no option
  argv.push_back(arg);
  argv.push_back(dir + "/");
  std::string said;
  const int status = dos_run_program(argv, &said);
  while (!said.empty() && said.back() == '\n') said.pop_back();
  std::string first;
  if (status != 0 || !file_font_first_glyph(dir, &first)) {
    start_notice(program + ": " + arg + " was not taken apart" + (said.empty() ? "" : ": " + said));
    return "";
  }
  std::string command = start_shown_program(convert, "yarvo-convert");
  if (dos_entry_exists(plain.c_str())) command += " -f";
  if (dir[0] == '-' || plain[0] == '-') command += " --";
  command += " " + start_shell_word(dir + "/") + " " + start_shell_word(plain);
  start_notice(program + ": the glyphs of " + arg + " are in " + dir + "/ (one .VEK a glyph; PgDn and PgUp go " +
               "through them).");
  start_notice("To put them together again: " + command);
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
  if (plain.empty() || !dos_entry_exists(arg)) return true;
  *name = start_take_apart(arg, plain);
  return !name->empty();
}
