// Ending from outside: a caught signal is only recorded, the host ends the program at its next
// poll with 128 + the signal after the recovery writer ran; a size limit is a write error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/ending.h"
#include "machine/host.h"
#include "support/files.h"

namespace {

void recovery_says() { std::fputs("recovery ran\n", stderr); }

// Runs body in a child whose standard error goes to err_path; returns the raw wait status.
template <typename F>
int in_child(const std::string& err_path, F body) {
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    body();
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(ending, each_caught_signal_is_recorded_and_ends_with_128_plus_it) {
  std::string dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    std::string err = dir + "/err.txt";
    int status = in_child(err, [sig] {
      ending_install();
      host_set_recovery(recovery_says);
      if (ending_signal() != 0) _exit(98);
      raise(sig);  // recorded, not fatal
      if (ending_signal() != sig) _exit(97);
      raise(sig == SIGTERM ? SIGINT : SIGTERM);  // the first one stays the one reported
      if (ending_signal() != sig) _exit(96);
      ending_check();
    });
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    EXPECT_EQ(read_file(err), "recovery ran\n");
  }
}

TEST(ending, finish_says_why_runs_the_writer_once_and_exits) {
  std::string dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string err = dir + "/err.txt";
  int status = in_child(err, [] {
    host_set_recovery(recovery_says);
    ending_check();  // nothing pending: returns
    host_recover();  // the writer runs once only
    ending_finish(1, "Display connection lost");
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(err), "recovery ran\nDisplay connection lost\n");
}

TEST(ending, a_wait_is_interrupted_by_the_signal) {
  std::string dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string err = dir + "/err.txt";
  int status = in_child(err, [] {
    ending_install();
    int fds[2];
    if (pipe(fds) != 0) _exit(95);
    pid_t parent = getpid();
    if (fork() == 0) {
      usleep(100000);
      kill(parent, SIGHUP);
      _exit(0);
    }
    char c;
    ssize_t n = read(fds[0], &c, 1);  // nothing ever comes: only the signal ends the read
    if (n != -1 || errno != EINTR) _exit(94);
    ending_check();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

// The host's sleep: no bound, nothing ever readable; the signal ends it whether it comes while it
// sleeps or came before it began.
TEST(ending, a_poll_without_bound_ends_for_the_signal_also_one_that_came_first) {
  std::string dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  for (bool first : {false, true}) {
    int status = in_child(dir + "/err.txt", [first] {
      ending_install();
      int fds[2];
      if (pipe(fds) != 0) _exit(95);
      pid_t parent = getpid();
      if (first) {
        raise(SIGTERM);
      } else if (fork() == 0) {
        usleep(100000);
        kill(parent, SIGTERM);
        _exit(0);
      }
      pollfd p = {fds[0], POLLIN, 0};
      if (ending_poll(&p, 1, -1) != -1 || errno != EINTR) _exit(94);
      ending_check();
    });
    ASSERT_TRUE(WIFEXITED(status)) << first;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << first;
  }
}

TEST(ending, a_write_past_the_size_limit_fails_instead_of_killing) {
  std::string dir = make_test_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string err = dir + "/err.txt";
  std::string big = dir + "/big";
  int status = in_child(err, [&big] {
    ending_install();
    rlimit lim = {100, 100};
    setrlimit(RLIMIT_FSIZE, &lim);
    int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buf[200] = {};
    if (write(fd, buf, 100) != 100) _exit(93);
    if (write(fd, buf, 100) != -1 || errno != EFBIG) _exit(92);
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
