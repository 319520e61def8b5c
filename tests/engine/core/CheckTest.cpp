/*
 * Drives the check macros through two small guarded functions and a counter: a failed check must
 * log one error and leave the function early, and a failed assertion must abort where NDEBUG is
 * not defined.
 */
#include <gtest/gtest.h>

#include "engine/core/Check.h"

namespace hc {
namespace {

int calls = 0;

void TakeSlot(int slot) {
  HC_CHECK(slot >= 0 && slot < 3, "slot ", slot, " is outside 0..2");
  ++calls;
}

int Twice(int n) {
  // The second argument is the result on failure, so Twice(-3) gives -1 rather than -6.
  HC_CHECK_V(n >= 0, -1, "n ", n, " is negative");
  return 2 * n;
}

TEST(CheckTest, MisuseIsLoggedWithFunctionAndPlaceAndTheCallReturns) {
  LogCapture log;
  calls = 0;
  TakeSlot(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.entries().empty());

  TakeSlot(5);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
  const std::string& line = log.entries()[0].message;
  EXPECT_EQ(line.rfind("TakeSlot: slot 5 is outside 0..2 (CheckTest.cpp:", 0), 0u) << line;

  EXPECT_EQ(Twice(4), 8);
  EXPECT_EQ(Twice(-3), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Twice: n -3 is negative"));
}

#ifndef NDEBUG
TEST(CheckDeathTest, AnInvariantAbortsInDebugBuilds) {
  EXPECT_DEATH(HC_ASSERT(calls < 0), "assertion failed: calls < 0");
}
#endif

}  // namespace
}  // namespace hc
