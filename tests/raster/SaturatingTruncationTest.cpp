// The saturating double to int32 truncation used for rows and span ends.
#include "raster/SaturatingTruncation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace dotscreen::raster;

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(SaturatingTruncation, TruncatesInRangeAndSaturatesOutside) {
  struct Case {
    double v;
    std::int32_t expected;
  } const cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {2.9, 2},
      {-2.9, -2},  // toward zero, also for negative values
      {-0.5, 0},
      {2147483646.75, 2147483646},
      {2147483647.0, kMax},
      {2147483647.9, kMax},
      {2147483648.0, kMax},
      {1e300, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
      {-2147483648.0, kMin},
      {-2147483648.9, kMin},
      {-2147483649.0, kMin},
      {-1e300, kMin},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::nan(""), kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(saturatingTrunc(c.v), c.expected);
  }
}

// Narrowed limits give the truncation limited to them, NaN the lower one.
TEST(SaturatingTruncation, NarrowedLimitsClampTheTruncation) {
  struct Case {
    double v;
    std::int32_t expected;
  } const cases[] = {
      {-8.9, -8},   {-7.5, -7},  {-1e12, -8},        {100.99, 100},
      {400.5, 400}, {1e12, 400}, {std::nan(""), -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(saturatingTrunc(c.v, -8, 400), c.expected);
  }
}

}  // namespace
