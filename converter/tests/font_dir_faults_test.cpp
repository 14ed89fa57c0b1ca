// Faults while a font is taken apart into a directory: a symbolic link planted in it before the
// run and while it goes on, -f over a directory that is no glyph directory, a link planted as
// the directory in a shared one, user data named like a temporary beside it, a full file system
// and a size limit, and SIGKILL at random points of a -f run. Each row compares what the directory and the file a link leads to hold before and
// after (bytes, mode, owner, links), and what else is left beside the directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "converter/output.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

// A PSF2 font of count 8 x 16 glyphs without a Unicode table (its patterns are named by index).
std::string psf_font(uint32_t count, uint8_t seed) {
  std::string s;
  for (uint32_t v : {0x864ab572u, 0u, 32u, 0u, count, 16u, 16u, 8u})
    for (int i = 0; i < 4; i++) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  for (uint32_t i = 0; i < count * 16; i++) s += static_cast<char>((i * 37 + seed) & 0xFF);
  return s;
}

// What a directory holds: "name=size/hash of the bytes" of each entry ("name ->target" for a
// link), sorted.
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> seen;
  if (!fs::is_directory(dir)) return seen;
  for (const std::string& name : directory_entries(dir)) {
    const std::string path = dir + "/" + name, bytes = read_file(path);
    seen.push_back(fs::is_symlink(path) ? name + " ->" + fs::read_symlink(path).string()
                                        : name + "=" + std::to_string(bytes.size()) + "/" +
                                              std::to_string(std::hash<std::string>{}(bytes)));
  }
  return seen;
}

std::string said(const RunResult& r) { return "exit " + std::to_string(r.status) + ": " + r.err; }

struct font_dir_faults : ::testing::Test {
  void SetUp() override {
    root = make_test_dir(std::string("font_dir_faults_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    arrange();
  }
  // The program's output directory and the file a planted link leads to.
  void arrange() {
    fs::create_directory(root + "/said");
    write_file(root + "/victim", "the victim");
    chmod((root + "/victim").c_str(), 0600);
    victim = file_facts(root + "/victim");
  }
  // Takes font apart into out (with -f when force) in root; the program's output beside.
  RunResult convert(const std::string& font, bool force, rlim_t size_limit = 0) {
    write_file(root + "/said/in.psf", font);
    return run_in(YARVO_CONVERT, root, force ? std::vector<std::string>{"-f", "said/in.psf", "out/"}
                                             : std::vector<std::string>{"said/in.psf", "out/"},
                  setting(size_limit));
  }
  RunSetting setting(rlim_t size_limit = 0) {
    RunSetting s;
    s.out_dir = root + "/said";
    s.size_limit = size_limit;
    return s;
  }
  // The victim is as it was and nothing but out (and what the row made) stands beside it.
  void expect_untouched(const std::vector<std::string>& entries) {
    const FileFacts now = file_facts(root + "/victim");
    EXPECT_EQ(facts_differ(victim, now, true), "");
    EXPECT_EQ(now.bytes, "the victim");
    EXPECT_EQ(directory_entries(root), entries);
  }
  // What kills left beside out dated an hour and more back, so that the next run takes it.
  void date_back_leftovers() {
    for (const std::string& name : directory_entries(root))
      if (name.rfind(".yarvo-tmp-", 0) == 0) date_back(root + "/" + name, 2 * 60 * 60);
  }
  std::string root;
  FileFacts victim;
};

const std::string OLD_FONT = psf_font(64, 1), NEW_FONT = psf_font(80, 2);

TEST_F(font_dir_faults, a_link_planted_before_the_run_is_refused_and_nothing_is_touched) {
  ASSERT_EQ(convert(OLD_FONT, false).status, 0);
  ASSERT_EQ(symlink("../victim", (root + "/out/07FF.VEK").c_str()), 0);
  const std::vector<std::string> before = listing(root + "/out");
  struct Row {
    bool force;
    const char* message;
  } rows[] = {
      {true, "exit 1: yarvo-convert: out/07FF.VEK: is a symbolic link (-f replaces no link in a font directory)\n"},
      {false, "exit 1: yarvo-convert: out/0000.VEK: already exists (-f replaces it)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.force ? "-f" : "without -f");
    EXPECT_EQ(said(convert(NEW_FONT, row.force)), row.message);
    EXPECT_EQ(listing(root + "/out"), before);
    expect_untouched({"out", "said", "victim"});
  }
}

// -f replaces a glyph directory only: its FONT.TXT and the pattern files that names. Anything
// else is refused, naming the first file (by name) that would be lost, and nothing changes.
TEST_F(font_dir_faults, dash_f_replaces_only_a_glyph_directory) {
  const std::string out = root + "/out";
  ASSERT_EQ(convert(NEW_FONT, false).status, 0);
  const std::vector<std::string> new_listing = listing(out);
  const std::string lost = ": is no glyph that FONT.TXT names, and would be lost (-f replaces a glyph directory only)\n";
  const struct {
    const char* name;
    std::function<void()> arrange;  // out made from OLD_FONT first, when from_font
    bool from_font;
    std::string said;
  } rows[] = {
      {"ordinary patterns",
       [&] {
         fs::create_directory(out);
         for (const char* n : {"LOGO.VEK", "HOUSE.VEK", "CAT.VEK"}) write_file(out + "/" + n, "*.\r\n.*\r\n");
       },
       false, "exit 1: yarvo-convert: out/CAT.VEK" + lost},
      {"patterns beside a FONT.TXT that does not name them",
       [&] {
         fs::create_directory(out);
         write_file(out + "/FONT.TXT", "format plain\ncell 2 2\nglyph 0041\n");
         write_file(out + "/0041.VEK", "*\r\n");
         write_file(out + "/LOGO.VEK", "*\r\n");
       },
       false, "exit 1: yarvo-convert: out/LOGO.VEK" + lost},
      {"a glyph directory and a pattern added by hand", [&] { write_file(out + "/0100.VEK", "*\r\n"); }, true,
       "exit 1: yarvo-convert: out/0100.VEK" + lost},
      {"a glyph directory and notes", [&] { write_file(out + "/notes.txt", "mine"); }, true,
       "exit 1: yarvo-convert: out/notes.txt" + lost},
      {"a damaged FONT.TXT", [&] { write_file(out + "/FONT.TXT", "cell 8\n"); }, true,
       "exit 1: yarvo-convert: out/FONT.TXT: line 1: a bad cell (width and height) (-f replaces a glyph directory "
       "only)\n"},
      {"a glyph directory", [] {}, true, "exit 0: "},
      {"an empty directory", [&] { fs::create_directory(out); }, false, "exit 0: "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(out);
    if (row.from_font) {
      ASSERT_EQ(convert(OLD_FONT, false).status, 0);
    }
    row.arrange();
    const std::vector<std::string> before = listing(out);
    EXPECT_EQ(said(convert(NEW_FONT, true)), row.said);
    EXPECT_EQ(listing(out), row.said == "exit 0: " ? new_listing : before);
    expect_untouched({"out", "said", "victim"});
  }
}

// A link named as DIR, planted by another user in a shared sticky directory and leading into
// the user's own files: followed neither to a font that -f would replace nor to where a new one
// would go, whatever fs.protected_symlinks says; the link and the files stay as they were.
TEST_F(font_dir_faults, a_link_planted_as_the_directory_in_a_shared_directory_is_refused) {
  std::string no_user_why;
  const std::optional<TestUser> user = test_user(&no_user_why);
  if (!user) GTEST_SKIP() << no_user_why;
  fs::create_directory(root + "/home");
  ASSERT_EQ(convert(OLD_FONT, false).status, 0);
  fs::rename(root + "/out", root + "/home/font");
  ASSERT_EQ(mkdir((root + "/shared").c_str(), 01777), 0);
  chmod((root + "/shared").c_str(), 01777);
  const std::vector<std::string> home = listing(root + "/home/font");
  for (const char* to : {"../home/font", "../home/new"}) {
    SCOPED_TRACE(to);
    fs::remove(root + "/shared/Lat");
    ASSERT_EQ(symlink(to, (root + "/shared/Lat").c_str()), 0);
    ASSERT_EQ(lchown((root + "/shared/Lat").c_str(), user->uid, user->gid), 0);
    for (bool force : {true, false}) {
      write_file(root + "/said/in.psf", NEW_FONT);
      const RunResult r = run_in(YARVO_CONVERT, root,
                                 force ? std::vector<std::string>{"-f", "said/in.psf", "shared/Lat/"}
                                       : std::vector<std::string>{"said/in.psf", "shared/Lat/"},
                                 setting());
      EXPECT_EQ(said(r), "exit 1: yarvo-convert: shared/Lat/: is a link of another user in a shared directory (never "
                         "followed)\n");
      EXPECT_EQ(listing(root + "/home/font"), home);
      EXPECT_EQ(directory_entries(root + "/home"), std::vector<std::string>{"font"});
      EXPECT_EQ(directory_entries(root + "/shared"), std::vector<std::string>{"Lat"});
    }
  }
  expect_untouched({"home", "said", "shared", "victim"});
}

// User data named much like a temporary, an hour old, beside what the converter writes (a file
// and a font directory): every byte of it stays.
TEST_F(font_dir_faults, user_data_named_like_a_temporary_is_never_removed) {
  fs::create_directory(root + "/.yarvo-99999-photos");
  write_file(root + "/.yarvo-99999-photos/thesis.txt", "four years");
  write_file(root + "/.yarvo-99998-backup", "a backup");
  write_file(root + "/.yarvo- 99996-abcdef", "a blank");
  fs::create_directory(root + "/.yarvo-99997-abcdef");
  write_file(root + "/.yarvo-99997-abcdef/0041.VEK", "*\r\n");
  write_file(root + "/A.VEK", "*.\r\n.*\r\n");
  for (const std::string& name : directory_entries(root)) date_back(root + "/" + name, 2 * 60 * 60);
  const std::vector<std::string> names = {".yarvo- 99996-abcdef", ".yarvo-99997-abcdef", ".yarvo-99998-backup",
                                          ".yarvo-99999-photos"};
  std::vector<std::vector<std::string>> before;
  for (const std::string& n : names) before.push_back(fs::is_directory(root + "/" + n) ? listing(root + "/" + n) : std::vector<std::string>{read_file(root + "/" + n)});
  EXPECT_EQ(said(run_in(YARVO_CONVERT, root, {"A.VEK", "B.PBM"}, setting())), "exit 0: ");
  EXPECT_EQ(convert(OLD_FONT, false).status, 0);
  for (size_t i = 0; i < names.size(); i++) {
    const std::string path = root + "/" + names[i];
    EXPECT_EQ(fs::is_directory(path) ? listing(path) : std::vector<std::string>{read_file(path)}, before[i]) << names[i];
  }
}

// Someone makes DIR with a link in it while the converter writes the font beside: the converter
// puts nothing in its place and writes nothing through the link.
TEST_F(font_dir_faults, a_link_planted_during_the_run_is_never_written_through) {
  write_file(root + "/said/in.psf", psf_font(8192, 3));
  Started started = start_program(YARVO_CONVERT, root, {"said/in.psf", "out/"}, setting());
  bool planted = false;
  for (int i = 0; i < 20000 && !planted; i++) {
    planted = mkdir((root + "/out").c_str(), 0755) == 0;
    if (!planted) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  ASSERT_TRUE(planted || fs::exists(root + "/out"));
  const bool link_in = symlink("../victim", (root + "/out/07FF.VEK").c_str()) == 0;
  const RunResult r = finish_program(started);
  if (planted) {
    // The converter may have looked at DIR before the link was in it, and then names DIR itself.
    const std::string named_dir = "exit 1: yarvo-convert: out/: already exists (-f replaces it)\n";
    const std::string named_link = "exit 1: yarvo-convert: out/07FF.VEK: already exists (-f replaces it)\n";
    if (link_in && said(r) != named_dir) {
      EXPECT_EQ(said(r), named_link);
    }
    if (!link_in) {
      EXPECT_EQ(said(r), named_dir);
    }
    EXPECT_EQ(listing(root + "/out"), link_in ? std::vector<std::string>{"07FF.VEK ->../victim"} : std::vector<std::string>{});
  }
  expect_untouched({"out", "said", "victim"});
}

// A directory of glyph directories replaced with -f while someone changes it: a file put into
// one of its glyph directories is never removed, and a directory put in its place gets the name
// back, whole, and the write fails saying so.
TEST(font_dir_set, what_another_changes_during_a_replace_is_never_removed) {
  struct Row {
    const char* name;
    void (*change)(const std::string& set);
    int status;
    std::vector<std::string> kept;  // somewhere under the parent still
  } rows[] = {
      {"a file put in", [](const std::string& set) { write_file(set + "/1-a/NOTES.TXT", "the user's notes"); }, 1,
       {"the user's notes"}},
      {"another directory put in its place",
       [](const std::string& set) {
         fs::rename(set, set + "-moved");
         fs::create_directories(set + "/mine");
         write_file(set + "/mine/0041.VEK", "another A");
       },
       0, {"another A", "old A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string root = make_test_dir("font_dir_set_changed");
    const std::string set = root + "/set";
    fs::create_directories(set + "/1-a");
    write_file(set + "/1-a/FONT.TXT", "cell 8 8\nglyph 0041 U+0041\n");
    write_file(set + "/1-a/0041.VEK", "old A");
    ConvError error;
    ConvOutputSet* out = conv_output_set_begin(set.c_str(), 1, &error);
    ASSERT_NE(out, nullptr) << error.what;
    row.change(set);
    EXPECT_EQ(conv_output_set_end(out, true, &error), row.status) << error.what;
    if (!row.status) {
      EXPECT_EQ(error.what, "was changed by another while it was written (left as it was)");
      EXPECT_EQ(read_file(set + "/mine/0041.VEK"), "another A");
    }
    std::vector<std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) all.push_back(read_file(e.path().string()));
    for (const std::string& kept : row.kept) EXPECT_NE(std::find(all.begin(), all.end(), kept), all.end()) << kept;
  }
}

// A full file system and a size limit, for a new DIR and for -f over an old one: the converter
// says so, the old directory is whole and nothing is left beside it.
TEST_F(font_dir_faults, a_full_disk_or_a_size_limit_leaves_the_old_directory_whole_and_nothing_else) {
  const std::string big = psf_font(2048, 4);
  expect_out_of_room_cases(
      "-f",
      [&] {
        fs::remove_all(root + "/out");
        return root;
      },
      512, 64 * 1024,
      [&](bool full, bool force) {
        if (full) arrange();
        victim = file_facts(root + "/victim");
        if (force) {
          ASSERT_EQ(convert(OLD_FONT, false).status, 0);
        }
      },
      [&](bool full, bool force) {
        const std::vector<std::string> before = listing(root + "/out"), entries = directory_entries(root);
        const RunResult r = convert(big, force, full ? 0 : 200);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(full ? "cannot write (No space left on device)" : "cannot write (File too large)"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(listing(root + "/out"), before);
        expect_untouched(entries);
      });
}

// SIGKILL at a different point of each -f run: DIR is wholly the old font or wholly the new one,
// at most what the kill left stands beside it, and the next run removes that once it is old.
TEST_F(font_dir_faults, sigkill_at_any_point_of_a_replace_leaves_the_old_or_the_new_directory) {
  // On a tmpfs of its own where one can be mounted: the kills then fall at points of the write
  // rather than of a busy disk's syncs.
  SmallFs fast(root, 64 * 1024);
  if (fast.mounted) arrange();
  victim = file_facts(root + "/victim");
  const std::string old_font = psf_font(256, 5), new_font = psf_font(300, 6);
  ASSERT_EQ(convert(new_font, false).status, 0);
  const std::vector<std::string> new_listing = listing(root + "/out");
  fs::remove_all(root + "/out");
  ASSERT_EQ(convert(old_font, false).status, 0);
  const std::vector<std::string> old_listing = listing(root + "/out");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(convert(old_font, true).status, 0);
  const auto took = std::chrono::steady_clock::now() - start;
  write_file(root + "/said/in.psf", new_font);
  int old_seen = 0, new_seen = 0;
  for (int run = 0; run < 10; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    date_back_leftovers();
    Started started = start_program(YARVO_CONVERT, root, {"-f", "said/in.psf", "out/"}, setting());
    std::this_thread::sleep_for(took * run / 8);
    kill(started.pid, SIGKILL);
    finish_program(started);
    const std::vector<std::string> now = listing(root + "/out");
    EXPECT_TRUE(now == old_listing || now == new_listing) << now.size() << " files";
    (now == old_listing ? old_seen : new_seen)++;
    EXPECT_LE(directory_entries(root).size(), 4u) << "more than one temporary left beside";
    if (now == new_listing) {
      write_file(root + "/said/in.psf", old_font);
      ASSERT_EQ(convert(old_font, true).status, 0);
      write_file(root + "/said/in.psf", new_font);
    }
  }
  EXPECT_GT(old_seen + new_seen, 0);
  date_back_leftovers();
  ASSERT_EQ(convert(new_font, true).status, 0);
  expect_untouched({"out", "said", "victim"});
}

}  // namespace
