/*
 * Registers a test listener during static initialisation, so that test_reset_program runs ahead of
 * each test's fixture.
 */
#include "support/state.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "base/alloc_seam.h"
#include "base/safe_write_seam.h"
#include "support/watch.h"

void test_reset_program() {
  // Also drops callbacks that may refer to locals of the finished test.
  watch_stop();
  app_reset_state();
  mem_alloc_seam = nullptr;
  safe_write_seam = {};
}

namespace {

struct ResetBeforeEachTest : ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { test_reset_program(); }
};

const bool reset_listened = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return true;
}();

}  // namespace
