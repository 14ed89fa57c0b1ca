#pragma once
// yarvo-convert run as a program in a fresh directory, for the tests that convert files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out, err;
};

inline std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string message;  // the whole of standard error
};

// A fresh directory for the files of one test, with the program's output kept beside it.
class Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/yarvo-convert-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    dir_ = root_ / "work";
    fs::create_directory(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs yarvo-convert in the work directory; file_size_limit > 0 makes writes past it fail.
  RunResult run(const std::vector<std::string>& args, long file_size_limit = 0) {
    const std::string out_path = (root_ / "stdout").string(), err_path = (root_ / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(127);
      int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      if (file_size_limit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(YARVO_CONVERT));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(YARVO_CONVERT, argv.data());
      _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    RunResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = read_bytes(out_path);
    r.err = read_bytes(err_path);
    return r;
  }

  std::string file(const std::string& name) { return read_bytes(dir_ / name); }
  void put(const std::string& name, const std::string& bytes) { write_bytes(dir_ / name, bytes); }
  std::vector<std::string> listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) names.push_back(e.path().lexically_relative(dir_));
    std::sort(names.begin(), names.end());
    return names;
  }

  // Each case refused with its exit status and whole message, nothing on standard output, and
  // the files of the work directory still those listed.
  template <size_t N>
  void expect_refusals(const Refusal (&cases)[N], const std::vector<std::string>& files);

  fs::path root_, dir_;
};

inline std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }


template <size_t N>
void Convert::expect_refusals(const Refusal (&cases)[N], const std::vector<std::string>& files) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listing(), files);
  }
}
