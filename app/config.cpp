#include "app/config.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/dot_mode.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "base/chars.h"
#include "dos/dos.h"
#include "base/printable.h"
#include "machine/host.h"
#include "machine/machine.h"

const char* const cfg_keywords[10] = {"XSIZE",  "YSIZE",      "MOUSE",    "ON_CHAR",   "OFF_CHAR",
                                      "NOBEEP", "RB_DOT_OFF", "MS_MOUSE", "MOUSE_COM", "MOUSE_SYS"};

enum CfgKeyword {
  CFG_XSIZE, CFG_YSIZE, CFG_MOUSE, CFG_ON_CHAR, CFG_OFF_CHAR,
  CFG_NOBEEP, CFG_RB_DOT_OFF, CFG_MS_MOUSE, CFG_MOUSE_COM, CFG_MOUSE_SYS,
};

void cfg_normalize_line(char* line) {
  for (char* p = line; *p; ++p) {
    *p = ch_upper(*p);
    if (*p == '\t') *p = ' ';
    if (*p == '\n' || *p == ';') {
      *p = 0;
      return;
    }
  }
}

char* cfg_next_word(char* p, char* word) {
  while (*p == ' ') ++p;
  if (!*p) {
    word[0] = 0;
    return nullptr;
  }
  int len = 0;
  while (*p && *p != ' ') word[len++] = *p++;
  word[len] = 0;
  return p;
}

int16_t cfg_find_keyword(const char* word, const char* const* table, int16_t count) {
  for (int16_t i = 0; i < count; ++i) {
    if (std::strcmp(word, table[i]) == 0) return i;
  }
  return -1;
}

// A decimal string-to-long conversion as the DOS program's 32-bit long has it (out of range
// gives the nearest limit), stored as a signed 16-bit value: its low 16 bits.
static int16_t cfg_number(const char* word) {
  long v = std::strtol(word, nullptr, 10);
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(v) & 0xFFFF));
}

// The first character of the argument, if it can stand for a dot in a pattern file: printable,
// and not "{", which the reader would take as the start of a comment.
static void cfg_set_dot_char(uint8_t* setting, const char* word) {
  const uint8_t c = static_cast<uint8_t>(word[0]);
  if (c >= 0x21 && c <= 0x7E && c != '{') *setting = c;
}

static void cfg_apply(int16_t keyword, char* rest, char* arg) {
  const int has_arg = cfg_next_word(rest, arg) != nullptr;
  switch (keyword) {
    case CFG_XSIZE:
      if (has_arg) {
        int16_t n = cfg_number(arg);
        if (n > 0 && n <= pat_max_size.xsize) pat_state.size.xsize = n;
      }
      break;
    case CFG_YSIZE:
      if (has_arg) {
        int16_t n = cfg_number(arg);
        if (n > 0 && n <= pat_max_size.ysize) pat_state.size.ysize = n;
      }
      break;
    case CFG_MOUSE:
      if (has_arg) ms_set_speed(cfg_number(arg));
      break;
    case CFG_ON_CHAR:
      if (has_arg) cfg_set_dot_char(&file_state.dot_chars.on, arg);
      break;
    case CFG_OFF_CHAR:
      if (has_arg) cfg_set_dot_char(&file_state.dot_chars.off, arg);
      break;
    case CFG_NOBEEP:
      snd_state.nobeep = 1;
      break;
    case CFG_RB_DOT_OFF:
      ed_dot.rb_dot_off = 1;
      break;
    case CFG_MS_MOUSE:
    case CFG_MOUSE_COM:
      cfg_set_mouse_form(1);
      break;
    case CFG_MOUSE_SYS:
      cfg_set_mouse_form(0);
      break;
  }
}

// The longest word kept: a longer one is cut there (it is no keyword, and no argument reads
// differently for being longer).
constexpr size_t CFG_WORD_KEEP = 4096;

// Reads one line of the file, whatever its length, in parts of the line buffer's size, into
// *line as cfg_normalize_line leaves it: upper case, tabs as blanks, cut at ";". Only what the
// keyword and its argument need is kept: runs of blanks become one, a third word ends the
// keeping, and a word is kept up to CFG_WORD_KEEP characters. 0 at the end of the file.
static int cfg_read_line(DosFile* f, std::string* line) {
  line->clear();
  char part[CFG_LINE_BYTES];
  int words = 0;
  size_t word_len = 0;
  int in_word = 0;
  int keeping = 1;  // until a ";" or a third word
  int any = 0;
  for (;;) {
    // Cleared first, so that a line feed in the buffer is one that was read.
    std::memset(part, 0, sizeof part);
    if (!dos_read_line(f, part, CFG_LINE_BYTES)) break;
    any = 1;
    const size_t got = std::strlen(part);
    const char* feed = static_cast<const char*>(std::memchr(part, '\n', sizeof part));
    // A NUL byte before the part's end: the part is read only up to it.
    const int nul = feed ? feed > part + got : got < static_cast<size_t>(CFG_LINE_BYTES - 1);
    cfg_normalize_line(part);
    const size_t kept = std::strlen(part);
    if (keeping) {
      for (size_t i = 0; i < kept; ++i) {
        const char c = part[i];
        if (c == ' ') {
          in_word = 0;
          continue;
        }
        if (!in_word) {
          if (words == 2) {
            keeping = 0;
            break;
          }
          if (words > 0) *line += ' ';
          ++words;
          word_len = 0;
          in_word = 1;
        }
        if (word_len < CFG_WORD_KEEP) {
          *line += c;
          ++word_len;
        }
      }
      // A ";" or a NUL byte cut the part: the rest of the line is comment.
      if (nul || kept + (feed ? 1 : 0) < got) keeping = 0;
    }
    if (feed) break;
  }
  return any;
}

void cfg_set_mouse_form(int16_t microsoft) {
  if (machine.nec_mouse) ms_state.is_microsoft = microsoft;
}

namespace {

// What the program writes while it reads the configuration comes from that file, on disk under
// the name found for YARVO.CFG.
struct CfgOutputSource {
  char path[4096];
  CfgOutputSource() {
    if (!dos_real_path("YARVO.CFG", path, sizeof path)) std::strcpy(path, "YARVO.CFG");
    host_set_output_source(path);
  }
  ~CfgOutputSource() { host_set_output_source(""); }
  CfgOutputSource(const CfgOutputSource&) = delete;
  CfgOutputSource& operator=(const CfgOutputSource&) = delete;
};

}  // namespace

int16_t cfg_read() {
  DosFile* f = dos_open_read("YARVO.CFG");
  if (!f) return 1;
  const CfgOutputSource source;

  std::string line;
  while (cfg_read_line(f, &line)) {
    std::vector<char> word(line.size() + 1);
    std::vector<char> arg(line.size() + 1);
    char* rest = cfg_next_word(line.data(), word.data());
    if (!rest) continue;
    int16_t k = cfg_find_keyword(word.data(), cfg_keywords, 10);
    if (k < 0) {
      std::printf("Unknown keyword : %s\n", printable_text(word.data()).c_str());
      dos_close(f);
      return 0;
    }
    cfg_apply(k, rest, arg.data());
  }
  dos_close(f);

  // Equal characters would make every saved file read back as all dots set.
  if (file_state.dot_chars.on == file_state.dot_chars.off) {
    file_state.dot_chars = PATTERN_CHARS_DEFAULT;
    std::printf("ON_CHAR and OFF_CHAR are the same: using * and .\n");
  }
  return 1;
}
