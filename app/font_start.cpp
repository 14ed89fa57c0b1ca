#include "app/font_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
  for (const char* ext : {".psf", ".bdf", ".pcf", ".hex"})
    if (start_ends_with(plain, ext) && plain[plain.size() - 5] != '/') return plain;
  return "";
}

void start_notice(const std::string& text) { host_notice(printable_text(text).c_str()); }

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

// The trees of the system's own files: a font there is never taken apart beside itself, not even
// by root.
constexpr const char* START_SYSTEM_TREES[] = {"/usr", "/etc", "/lib", "/lib32", "/lib64", "/libx32",
                                              "/opt", "/boot", "/var/lib", "/snap", "/nix"};

// Whether the glyph directory may go beside the font: the font is the user's own, the user may
// write in its directory, and that directory is no part of the system's trees.
bool start_beside_font(const std::string& font, const std::string& font_dir) {
  struct stat st;
  if (stat(font.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
  const std::string dir = font_dir.empty() ? "." : font_dir;
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  char real[PATH_MAX];
  if (!realpath(dir.c_str(), real)) return false;
  for (const char* tree : START_SYSTEM_TREES) {
    const size_t n = std::strlen(tree);
    if (std::strncmp(real, tree, n) == 0 && (real[n] == 0 || real[n] == '/')) return false;
  }
  return true;
}

// The user's own place for fonts from elsewhere, made when needed: $XDG_DATA_HOME/yarvo/fonts
// (by default ~/.local/share/yarvo/fonts); "" when there is no home for it.
std::string start_own_fonts() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string dir;
  if (data && data[0] == '/') dir = data;  // a relative one is to be ignored
  else if (home && home[0] == '/') dir = std::string(home) + "/.local/share";
  else return "";
  dir += "/yarvo/fonts";
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
    mkdir(dir.substr(0, at).c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  return dir;
}

std::string start_take_apart(const std::string& arg, const std::string& plain) {
  const std::string program = host_program_name();
  // The font's directory as named ("" the current one) and its name without the extension.
  const size_t slash = plain.rfind('/');
  const std::string font_dir = slash == std::string::npos ? "" : plain.substr(0, slash + 1);
  const std::string stem = plain.substr(font_dir.size(), plain.size() - font_dir.size() - 4);
  const std::string ext = plain.substr(plain.size() - 4);
  const bool beside = start_beside_font(arg, font_dir);
  std::string place = font_dir;
  if (!beside) {
    place = start_own_fonts();
    if (place.empty()) {
      start_notice(program + ": " + arg + " was not taken apart: its directory is not yours to write in, and " +
                   "neither XDG_DATA_HOME nor HOME names a place of your own");
      return "";
    }
    place += "/";
  }
  const std::string base = place + stem;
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
  // Put back over the font itself only where it is the user's own; else as a new font beside its
  // glyphs in the user's place, which the converter writes over nothing.
  const std::string target = beside ? plain : dir + ext;
  std::string command = start_shown_program(convert, "yarvo-convert");
  if (beside && dos_entry_exists(plain.c_str())) command += " -f";
  if (dir[0] == '-' || target[0] == '-') command += " --";
  command += " " + start_shell_word(dir + "/") + " " + start_shell_word(target);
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
  // A font name with no file behind it is passed on as it stands, so the converter is not run for
  // it.
  if (plain.empty() || !dos_entry_exists(arg)) return true;
  *name = start_take_apart(arg, plain);
  return !name->empty();
}
