/*
 * Checks how cfg_read turns the text of YARVO.CFG into settings, a result and a message on
 * standard output. Most tests go through read_config, which writes the file into a test directory,
 * resets the settings, calls cfg_read there and captures its output. The settings live in the
 * state of several modules, so they are gathered into one Settings value for comparison. One test
 * calls the line functions directly, and the last two run the whole program.
 */
#include "app/config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/dot_mode.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "machine/machine.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

// A copy of everything the configuration can change. Comparing whole values also catches a line
// that changes a setting it should not touch.
struct Settings {
  int16_t xsize, ysize, speed;
  uint8_t on, off;
  int16_t nobeep, rb_dot_off, microsoft;
  bool operator==(const Settings&) const = default;
};

constexpr Settings defaults = {2, 2, 8, '*', '.', 0, 0, 0};

// cfg_read leaves alone what the file does not mention, so without this reset the values of an
// earlier case would show up in the next one.
void reset_settings() {
  pat_state.size = {defaults.xsize, defaults.ysize};
  ms_set_speed(defaults.speed);
  file_state.dot_chars = {defaults.on, defaults.off};
  snd_state.nobeep = defaults.nobeep;
  ed_dot.rb_dot_off = defaults.rb_dot_off;
  ms_state.is_microsoft = defaults.microsoft;
}

Settings current_settings() {
  // The order has to follow the members of Settings. Most of them share one type, so two swapped
  // values would still compile.
  return {pat_state.size.xsize,    pat_state.size.ysize, ms_state.speed,
          file_state.dot_chars.on, file_state.dot_chars.off, snd_state.nobeep,
          ed_dot.rb_dot_off,       ms_state.is_microsoft};
}

// Lets a failed comparison print readable settings. The two dot characters are uint8_t and come
// out as characters, not numbers.
std::ostream& operator<<(std::ostream& o, const Settings& s) {
  return o << "size " << s.xsize << " x " << s.ysize << ", speed " << s.speed << ", on '" << s.on
           << "', off '" << s.off << "', nobeep " << s.nobeep << ", rb_dot_off " << s.rb_dot_off
           << ", microsoft " << s.microsoft;
}

struct CfgRun {
  // 1 when reading went through, bad values included, and 0 when an unknown keyword stopped it.
  int16_t result;
  std::string out;  // what went to standard output
};

// cfg_read in a fresh directory holding a file of that name and contents.
CfgRun read_config(const std::string& test, const std::string& contents,
                   const std::string& file_name = "YARVO.CFG") {
  std::string dir = make_test_dir(test);
  write_file(dir + "/" + file_name, contents);
  // cfg_read takes no path and looks in the current directory, so this object has to live until
  // the call is done.
  InDirectory in(dir);
  reset_settings();
  testing::internal::CaptureStdout();
  CfgRun r;
  r.result = cfg_read();
  // Pushes text still held in the stdio buffer into the capture before it is closed.
  std::fflush(stdout);
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture. They can still read
// globals such as machine.
Settings with(void (*change)(Settings&)) {
  Settings s = defaults;
  change(s);
  return s;
}

TEST(config, applies_each_line_of_the_table) {
  // A bad value is skipped without a message and the result stays 1. Sizes outside their range are
  // ignored, while mouse speeds are pulled into 4 to 32, so 2 gives 4 and 99 gives 32. Numbers
  // keep their low 16 bits: 65537 - 65536 = 1, a valid size. Digits count up to the first other
  // character, so "3X" is 3. The line is put in upper case first, which turns the dot character o
  // into O. When a keyword is repeated, the later line wins.
  struct Case {
    const char* line;
    Settings expected;
  } cases[] = {
      {"xsize 5\n", with([](Settings& s) { s.xsize = 5; })},
      {"XSIZE 13\n", defaults},
      {"XSIZE 0\n", defaults},
      {"XSIZE -3\n", defaults},
      {"XSIZE 12\n", with([](Settings& s) { s.xsize = 12; })},
      {"YSIZE 9\n", with([](Settings& s) { s.ysize = 9; })},
      {"YSIZE 10\n", with([](Settings& s) { s.ysize = machine.max_ysize >= 10 ? 10 : 2; })},  // 1-9 on the PC-9801
      {"YSIZE 11\n", defaults},
      {"XSIZE 65537\n", with([](Settings& s) { s.xsize = 1; })},
      {"XSIZE 99999999999\n", defaults},
      {"XSIZE 3X\n", with([](Settings& s) { s.xsize = 3; })},
      {"XSIZE X\n", defaults},
      {"MOUSE 2\n", with([](Settings& s) { s.speed = 4; })},
      {"MOUSE 99\n", with([](Settings& s) { s.speed = 32; })},
      {"MOUSE X\n", with([](Settings& s) { s.speed = 4; })},
      {"MOUSE 16\n", with([](Settings& s) { s.speed = 16; })},
      {"MOUSE\n", defaults},
      {"ON_CHAR o\n", with([](Settings& s) { s.on = 'O'; })},
      {"ON_CHAR #hash\n", with([](Settings& s) { s.on = '#'; })},
      {"OFF_CHAR -\n", with([](Settings& s) { s.off = '-'; })},
      {"OFF_CHAR \x01\n", defaults},
      {"ON_CHAR \xE9\n", defaults},
      {"ON_CHAR {\n", defaults},
      {"OFF_CHAR {x}\n", defaults},
      {"ON_CHAR }\n", with([](Settings& s) { s.on = '}'; })},
      {"ON_CHAR\n", defaults},
      {"NOBEEP\n", with([](Settings& s) { s.nobeep = 1; })},
      {"NOBEEP and other words\n", with([](Settings& s) { s.nobeep = 1; })},
      {"RB_DOT_OFF\n", with([](Settings& s) { s.rb_dot_off = 1; })},
      {"MS_MOUSE\n", with([](Settings& s) { s.microsoft = machine.nec_mouse; })},  // yarvo98 only
      {"MOUSE_COM\n", with([](Settings& s) { s.microsoft = machine.nec_mouse; })},
      {"MS_MOUSE\nMOUSE_SYS\n", defaults},
      {"\n", defaults},
      {"   \t  \n", defaults},
      {"; only a comment\n", defaults},
      {"XSIZE 3 ; a remark\n", with([](Settings& s) { s.xsize = 3; })},
      {"XSIZE 3;4\n", with([](Settings& s) { s.xsize = 3; })},
      {"XSIZE\t4\n", with([](Settings& s) { s.xsize = 4; })},
      {"  \tysize\t\t 3  \r\n", with([](Settings& s) { s.ysize = 3; })},
      {"XSIZE 7", with([](Settings& s) { s.xsize = 7; })},  // no line end
      {"XSIZE 5\nXSIZE 6\n", with([](Settings& s) { s.xsize = 6; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CfgRun r = read_config("config_table", c.line);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(current_settings(), c.expected);
  }
}

// Lines before the unknown word stay in force and later ones are not read: in the first case xsize
// is 3, not 4. Only blanks, tabs and the comment sign end a word, so "XSIZE=3" is a single unknown
// word.
TEST(config, an_unknown_keyword_stops_after_the_lines_before_it) {
  struct Case {
    const char* file;
    // The word appears in upper case, and a byte such as 1B is spelled as four printable
    // characters, so it cannot act as a control code on the terminal.
    const char* out;
    Settings expected;
  } cases[] = {
      {"XSIZE 3\nNOBEEP\nfoo\nXSIZE 4\n", "Unknown keyword : FOO\n",
       with([](Settings& s) { s.xsize = 3; s.nobeep = 1; })},
      {"XSIZE=3\n", "Unknown keyword : XSIZE=3\n", defaults},
      {"  Xsize5 ; comment\n", "Unknown keyword : XSIZE5\n", defaults},
      // bytes from the file that are no printable characters are shown as \xNN
      {"\xE9\n", "Unknown keyword : \\xE9\n", defaults},
      {"A\x1B[2J\x7F\n", "Unknown keyword : A\\x1B[2J\\x7F\n", defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CfgRun r = read_config("config_unknown", c.file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(current_settings(), c.expected);
  }
}

// The two characters are compared once the whole file is read. In the swapping case both are '*'
// after the first line, yet the second makes them differ and nothing is reported. When they do end
// up equal, only these two go back; the last case keeps its xsize of 4.
TEST(config, equal_dot_characters_go_back_to_the_defaults) {
  struct Case {
    const char* file;
    Settings expected;
    // Whether the message about equal characters is expected.
    bool told;
  } cases[] = {
      {"ON_CHAR .\n", defaults, true},
      {"ON_CHAR #\nOFF_CHAR #\n", defaults, true},
      {"OFF_CHAR *\nON_CHAR .\n", with([](Settings& s) { s.on = '.'; s.off = '*'; }), false},
      {"OFF_CHAR *\nXSIZE 4\n", with([](Settings& s) { s.xsize = 4; }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CfgRun r = read_config("config_same_chars", c.file);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.out, c.told ? "ON_CHAR and OFF_CHAR are the same: using * and .\n" : "");
    EXPECT_EQ(current_settings(), c.expected);
  }
}

TEST(config, finds_the_file_in_any_letter_case_the_exact_name_first) {
  CfgRun r = read_config("config_lower_name", "XSIZE 5\n", "yarvo.cfg");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(pat_state.size.xsize, 5);

  std::string dir = make_test_dir("config_two_names");
  // On a file system that ignores letter case the second write replaces this file, and 7 is still
  // the expected size.
  write_file(dir + "/Yarvo.Cfg", "XSIZE 6\n");
  write_file(dir + "/YARVO.CFG", "XSIZE 7\n");
  InDirectory in(dir);
  reset_settings();
  EXPECT_EQ(cfg_read(), 1);
  EXPECT_EQ(pat_state.size.xsize, 7);
}

TEST(config, a_missing_file_keeps_the_defaults) {
  InDirectory in(make_test_dir("config_missing"));
  reset_settings();
  // No file at all counts as success.
  EXPECT_EQ(cfg_read(), 1);
  EXPECT_EQ(current_settings(), defaults);
}

// No piece of a long line may be taken for a new line. A comment cut into pieces would yield an
// unknown keyword and the result 0. In the case of the 127th character, 120 blanks and "XSIZE "
// fill 126 places, so the number starts at the 127th; the expected 1 comes out only if all five
// digits of 65537 are read together.
TEST(config, a_line_is_one_line_whatever_its_length) {
  const std::string blanks(300, ' ');
  const std::string remark(300, 'x');
  struct Case {
    const char* name;
    std::string file;
    Settings expected;
  } cases[] = {
      {"a long comment after the argument", "XSIZE 3 ;" + remark + "\nNOBEEP\n",
       with([](Settings& s) { s.xsize = 3; s.nobeep = 1; })},
      {"a long comment holding words", "XSIZE 3 ; " + std::string(200, 'y') + " foo bar\n",
       with([](Settings& s) { s.xsize = 3; })},
      {"blanks before the keyword and the argument", blanks + "XSIZE" + blanks + "5\n",
       with([](Settings& s) { s.xsize = 5; })},
      {"a word across the 127th character", std::string(120, ' ') + "XSIZE 65537\n",
       with([](Settings& s) { s.xsize = 1; })},
      {"an argument with leading zeros", "XSIZE " + std::string(250, '0') + "7\n",
       with([](Settings& s) { s.xsize = 7; })},
      {"further words, long ones too", "NOBEEP " + remark + " " + remark + "\nXSIZE 4",
       with([](Settings& s) { s.xsize = 4; s.nobeep = 1; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CfgRun r = read_config("config_long_line", c.file);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(current_settings(), c.expected);
  }
}

TEST(config, survives_any_content) {
  std::string bytes;
  // 131 is odd, so each run of 256 bytes holds every byte value once, line ends, zero bytes and
  // comment signs included.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
  bytes[100] = 0;
  CfgRun r = read_config("config_binary", bytes);
  EXPECT_EQ(r.result, 0);  // some word in there is no keyword
  // rfind with position 0 tests whether the output begins with this text.
  EXPECT_EQ(r.out.rfind("Unknown keyword : ", 0), 0u);

  // A word too long to be a keyword is shown up to its first 4096 characters.
  r = read_config("config_huge_line", std::string(100000, 'A'));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out, "Unknown keyword : " + std::string(4096, 'A') + "\n");
}

// Normalizing works in place: it changes letters to upper case and tabs to blanks, and cuts the
// line at the comment sign, which removes the line end here too.
TEST(config, line_functions) {
  char line[CFG_LINE_BYTES] = "  xsize\t12 ; x\n";
  cfg_normalize_line(line);
  EXPECT_STREQ(line, "  XSIZE 12 ");
  // As large as the line buffer, so a word filling the whole line fits.
  char word[CFG_LINE_BYTES];
  // The result points just behind the word and is passed in again for the next one. When only
  // blanks are left, it is null and the word is empty.
  char* p = cfg_next_word(line, word);
  EXPECT_STREQ(word, "XSIZE");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, ' ');
  p = cfg_next_word(p, word);
  EXPECT_STREQ(word, "12");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, " ");
  EXPECT_EQ(cfg_next_word(p, word), nullptr);
  EXPECT_STREQ(word, "");

  EXPECT_EQ(cfg_find_keyword("XSIZE", cfg_keywords, 10), 0);
  EXPECT_EQ(cfg_find_keyword("MOUSE_SYS", cfg_keywords, 10), 9);
  // The last argument is the number of entries searched. MOUSE_SYS has index 9, so a search of
  // nine entries misses it.
  EXPECT_EQ(cfg_find_keyword("MOUSE_SYS", cfg_keywords, 9), -1);
  // The match is exact in letter case and length, so a line has to be normalized before its
  // keyword is looked up.
  EXPECT_EQ(cfg_find_keyword("xsize", cfg_keywords, 10), -1);
  EXPECT_EQ(cfg_find_keyword("MOUSE_", cfg_keywords, 10), -1);
}

TEST(config, a_long_comment_in_the_program_is_a_comment) {
  std::string dir = make_test_dir("config_e2e_long_comment");
  write_file(dir + "/YARVO.CFG", "XSIZE 3 ;" + std::string(300, '-') + "\r\nYSIZE 1\r\n");
  // The script saves the pattern as W and quits. The size in the saved file's first line shows
  // that both settings took effect, including YSIZE after the long comment, whose default would be
  // 2.
  RunResult r = run_program(dir, "key f s\ntype w\nkey Enter q y\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read_file(dir + "/W.VEK").substr(0, 18), "{ W.VEK  3 X 1 }\r\n");
}

TEST(config, an_unknown_keyword_ends_the_program_with_255_before_any_window) {
  std::string dir = make_test_dir("config_e2e_unknown");
  write_file(dir + "/YARVO.CFG", "XSIZE 3\r\nfoo\r\n");
  // The script would take a picture first. That no such file exists shows that the program ended
  // before running it.
  RunResult r = run_program(dir, "snap shown.png\nkey f\nkey q\nkey y\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Unknown keyword : FOO\n");
  EXPECT_FALSE(fs::exists(dir + "/shown.png"));
}

}  // namespace
