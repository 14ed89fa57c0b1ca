/*
 * Gives each test a work directory inside a fresh root of its own, runs yarvo-convert there and
 * lists what is left behind. SetUp has to come first, since run and listing both use the paths it
 * sets. The program's output goes to the root, one level up, so that it never shows in a listing.
 */
#include "converter/tests/convert_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const char* test_dirs_folder() { return "convert"; }

void convert_program::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  root_ = make_test_dir(std::string(test->test_suite_name()) + "." + test->name());
  dir_ = root_ / "work";
  fs::create_directory(dir_);
}

RunResult convert_program::run(const std::vector<std::string>& args, long file_size_limit) {
  RunSetting setting;
  setting.out_dir = root_.string();
  setting.size_limit = static_cast<rlim_t>(file_size_limit);
  return run_in(YARVO_CONVERT, dir_, args, setting);
}

std::vector<std::string> convert_program::listing() {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir_)) names.push_back(e.path().lexically_relative(dir_));
  // Directory iteration has no fixed order, and the tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  // The comma records the failure, then returns the still empty string.
  if (!p) return ADD_FAILURE() << command, out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << command;
  return out;
}

bool have_tool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

