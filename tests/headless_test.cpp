// The headless host: pacing of the input script against a small polling loop in this process,
// its ends (script ended, stalled), the beep and the waits; then the real program driven by a
// script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "input/events.h"
#include "input/mouse.h"
#include "machine/beep.h"
#include "dos/dos.h"
#include "host/headless/headless.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/mouse_driver.h"
#include "support/run.h"

namespace {

// A program that polls and does nothing but tell, on standard error, which poll saw what.
[[noreturn]] void polling_program(const char* script, bool mouse) {
  kbd_reset();
  mouse_driver_install(mouse);
  ms_state.is_microsoft = 1;
  ms_init();
  // At speed 8, eight dots of mouse travel make one cell, so "mouse 0 8" in a script is reported
  // as "move 0 1".
  ms_set_speed(8);
  ev_state.prev_left = 0;
  ev_state.prev_right = 0;
  std::string error;
  // A script that does not start gives status 1, which differs from 3 for an ended script and 4
  // for a stalled one.
  if (!headless_start(script, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  // The host ends the process itself once the script is used up. Reaching the end of this loop
  // means that it did not, and status 0 then fails the tests that expect 3.
  for (int poll = 1; poll <= 1000; poll++) {
    InputEvent e;
    uint16_t r = ev_poll(&e);
    const char* shift = (r & EV_SHIFT) ? " shift" : "";
    const char* ctrl = (r & EV_CTRL) ? " ctrl" : "";
    if (r & EV_CHAR) std::fprintf(stderr, "%d ch %02X%s%s\n", poll, e.ch, shift, ctrl);
    if (r & EV_MOVE) std::fprintf(stderr, "%d move %d %d%s%s\n", poll, e.dx, e.dy, shift, ctrl);
  }
  std::fprintf(stderr, "the script did not end\n");
  std::exit(0);
}

TEST(headless, one_action_per_poll_then_one_quiet_poll) {
  // Poll 2 reports nothing, so the second key arrives at poll 3. The quiet poll lets a program act
  // on one key before it sees the next.
  EXPECT_EXIT(polling_program("key Down\nkey Up\n", false), ::testing::ExitedWithCode(3),
              "^1 move 0 1\n3 move 0 -1\nInput script ended\n$");
}

TEST(headless, modifiers_of_a_key_and_held_modifiers) {
  const char* script =
      "key shift+Esc\n"
      "hold ctrl\n"
      "key Up\n"
      "release ctrl\n"
      "hold shift\n"
      "key f\n"
      "release shift\n"
      "key f\n";
  // The hold and release lines take no polls of their own: the four keys still arrive at 1, 3, 5
  // and 7. While shift is held "f" comes as 46, a capital, and after the release as 66.
  EXPECT_EXIT(polling_program(script, false), ::testing::ExitedWithCode(3),
              "^1 ch 1B shift\n3 move 0 -1 ctrl\n5 ch 46 shift\n7 ch 66\nInput script ended\n$");
}

TEST(headless, a_key_without_a_word_is_passed_over) {
  // The refused key costs one poll and has no quiet poll after it, so "a" arrives at 2 rather than
  // 3.
  EXPECT_EXIT(polling_program("key ctrl+1\nkey a\n", false), ::testing::ExitedWithCode(3),
              "^2 ch 61\nInput script ended\n$");
}

TEST(headless, mouse_actions_are_taken_by_the_status_call) {
  // The click takes up two turns of two polls, though just the first reports something, 0D at poll
  // 3. This is why "a" comes at 7 and not at 5.
  EXPECT_EXIT(polling_program("mouse 0 8\nclick left\nkey a\n", true),
              ::testing::ExitedWithCode(3), "^1 move 0 1\n3 ch 0D\n7 ch 61\nInput script ended\n$");
}

TEST(headless, mouse_actions_are_skipped_without_a_driver) {
  // Skipped actions cost no polls, so "a" is there at the first one.
  EXPECT_EXIT(polling_program("mouse 0 8\nclick left\nkey a\n", false),
              ::testing::ExitedWithCode(3), "^1 ch 61\nInput script ended\n$");
}

TEST(headless, an_action_not_taken_stalls_the_script) {
  EXPECT_EXIT(
      {
        kbd_reset();
        std::string error;
        headless_start("# the program never reads this key\nkey a\n", &error);
        for (long i = 0; i < 2000000; i++) host_poll();
        std::exit(0);
      },
      ::testing::ExitedWithCode(4), "^Input script stalled at line 2\n$");
}

TEST(headless, beep_is_a_line_on_standard_error_and_waits_take_no_time) {
  // The delay asks for an hour, so a real wait would hang the test. Nothing here reads the key,
  // and the process exits by itself, which leaves the two beeps as the whole output.
  EXPECT_EXIT(
      {
        std::string error;
        headless_start("key a\n", &error);
        snd_state.nobeep = 0;
        snd_beep();
        dos_delay_ms(3600 * 1000);
        snd_beep();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^beep\nbeep\n$");
}

TEST(headless, a_bad_script_installs_nothing) {
  std::string error;
  // The first line is good, yet it must not take effect: the script is checked to its end before a
  // host is installed. The empty keyboard buffer below shows that Down was not handed over.
  EXPECT_EQ(headless_start("key Down\nhold alt\n", &error), 0);
  EXPECT_EQ(error, "Script line 2: hold needs shift or ctrl");
  kbd_reset();
  host_poll();  // no host runs: nothing is handed over
  EXPECT_EQ(kbd_buffer_count(), 0);
  headless_stop();
}

// The real program, driven by a script.

bool have_program() { return std::filesystem::exists(test_editor_path()); }

TEST(headless, program_reports_a_bad_script_line_before_reading_its_configuration) {
  if (!have_program()) GTEST_SKIP() << "no " << test_editor_path();
  std::string dir = make_test_dir("headless_bad_script");
  write_file(dir + "/YARVO.CFG", "NO_SUCH_KEYWORD\n");
  RunResult r = run_program(dir, "key Down\n\nfrobnicate\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Script line 3: unknown command \"frobnicate\"\n");
}

TEST(headless, program_refuses_a_script_that_is_no_ordinary_file_or_too_large) {
  if (!have_program()) GTEST_SKIP() << "no " << test_editor_path();
  std::string dir = make_test_dir("headless_script_kinds");
  std::filesystem::create_directory(dir + "/scripts");
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so the kind
  // of file has to be settled before any reading.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  write_file(dir + "/large", "");
  // This is one byte more than 16 MiB, 16777217, the smallest size to be refused.
  ASSERT_EQ(truncate((dir + "/large").c_str(), (16L << 20) + 1), 0);  // sparse: no disk taken
  struct Case {
    std::string path;
    std::string out;
  } cases[] = {
      {dir + "/scripts", "Input script is not an ordinary file: " + dir + "/scripts\n"},
      {dir + "/fifo", "Input script is not an ordinary file: " + dir + "/fifo\n"},
      {"/dev/zero", "Input script is not an ordinary file: /dev/zero\n"},
      {dir + "/large", "Input script is larger than 16 MiB: " + dir + "/large\n"},
      {dir + "/missing", "Cannot read input script: " + dir + "/missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    RunResult r = run_program(dir, "", {}, {"YARVO_SCRIPT=" + c.path});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(headless, program_snap_after_a_key_shows_its_effect) {
  if (!have_program()) GTEST_SKIP() << "no " << test_editor_path();
  std::string dir = make_test_dir("headless_snap");
  // A snap must wait until the program has dealt with the key before it. Taken too early, down.ppm
  // would equal start.ppm.
  RunResult r = run_program(dir,
                            "snap start.ppm\n"
                            "key Down\n"
                            "snap down.ppm\n"
                            "key Up\n"
                            "snap up.ppm\n"
                            "mouse 0 8\n"
                            "snap mouse.ppm\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "Input script ended\n");
  std::string start = read_file(dir + "/start.ppm");
  std::string down = read_file(dir + "/down.ppm");
  ASSERT_FALSE(start.empty());
  EXPECT_NE(down, start) << "the cursor moved down";
  EXPECT_EQ(read_file(dir + "/up.ppm"), start) << "and back up";
  EXPECT_EQ(read_file(dir + "/mouse.ppm"), down) << "8 dots of travel are one cell at speed 8";
}

TEST(headless, program_without_a_mouse_skips_mouse_actions) {
  if (!have_program()) GTEST_SKIP() << "no " << test_editor_path();
  std::string dir = make_test_dir("headless_no_mouse");
  RunResult r = run_program(dir, "snap a.ppm\nmouse 0 8\nclick left\nsnap b.ppm\n", {},
                            {"YARVO_NO_MOUSE=1"});
  EXPECT_EQ(r.status, 3);
  ASSERT_FALSE(read_file(dir + "/a.ppm").empty());
  // Equal pictures show that neither the movement nor the click reached the program.
  EXPECT_EQ(read_file(dir + "/a.ppm"), read_file(dir + "/b.ppm"));
}

TEST(headless, program_that_quits_before_its_script_ends_normally) {
  if (!have_program()) GTEST_SKIP() << "no " << test_editor_path();
  std::string dir = make_test_dir("headless_quit");
  // The keys f, q and y leave the program while "key Down" is still waiting. The host must then
  // keep quiet, with neither its ended nor its stalled message or status.
  RunResult r = run_program(dir, "key f q y\nkey Down\n");
  EXPECT_NE(r.status, 3);
  EXPECT_NE(r.status, 4);
  EXPECT_NE(r.status, -1);
  EXPECT_EQ(r.err.find("Input script"), std::string::npos) << r.err;
}

}  // namespace
