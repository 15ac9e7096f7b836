// Tests of the local clock on Windows against the C runtime's own local time.
#include <gtest/gtest.h>

#include <ctime>

#include "persist/date_value.h"

namespace {

TEST(LocalNow, IsTheLocalWallClock) {
  const __time64_t before = _time64(nullptr);
  const DateValue now = LocalNow();
  const __time64_t after = _time64(nullptr);
  std::tm local{};
  ASSERT_EQ(_localtime64_s(&local, &before), 0);
  const DateValue expected = DateValueOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                         local.tm_hour, local.tm_min, local.tm_sec);
  EXPECT_GE(now, expected);
  EXPECT_LE(now, expected + (after - before));
}

}  // namespace
