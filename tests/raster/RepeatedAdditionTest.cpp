// addRepeatedly against the literal loop, bit for bit.
#include "raster/RepeatedAddition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace dotscreen::raster;

namespace {

double literal(double x, double step, std::uint64_t count) {
  for (std::uint64_t k = 0; k < count; ++k) x = x + step;
  return x;
}

void expectSameBits(double expected, double actual) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
      << "expected " << expected << ", got " << actual;
}

// A double of random sign, magnitude 2^[lowExp, highExp) and random mantissa.
double randomDouble(std::mt19937_64& rng, int lowExp, int highExp) {
  std::uniform_int_distribution<int> exponent(lowExp, highExp - 1);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  const double v = std::ldexp(mantissa(rng), exponent(rng));
  return (rng() & 1) != 0 ? -v : v;
}

TEST(RepeatedAddition, MatchesLiteralLoopOnRandomWalks) {
  for (int n = 0; n < 4000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937_64 rng(static_cast<std::uint64_t>(n));
    double start = 0.0, step = 0.0;
    switch (n % 5) {
      case 0:  // layout-like: pixel coordinates and steps of at least 1
        start = randomDouble(rng, -4, 17);
        step = std::fabs(randomDouble(rng, 0, 14));
        break;
      case 1:  // negative start walking through zero
        step = std::fabs(randomDouble(rng, -30, 10));
        start = -step * static_cast<double>(rng() % 20000) - randomDouble(rng, -40, 0);
        break;
      case 2:  // steps far below the spacing of the start
        start = randomDouble(rng, 0, 60);
        step = randomDouble(rng, -60, 0);
        break;
      case 3:  // steps far above the start
        start = randomDouble(rng, -1074, -900);
        step = randomDouble(rng, 100, 300);
        break;
      default:  // tie-prone steps: few significant bits, so sums often fall half-way
        start = std::ldexp(static_cast<double>(rng() % 4096), static_cast<int>(rng() % 40) - 20);
        step = std::ldexp(static_cast<double>(rng() % 64 + 1), static_cast<int>(rng() % 60) - 70);
        if ((rng() & 1) != 0) step = -step;
        break;
    }
    const std::uint64_t count = rng() % 30000;
    expectSameBits(literal(start, step, count), addRepeatedly(start, step, count));
  }
}

TEST(RepeatedAddition, SpecialValuesSettleLikeTheLoop) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMin = std::numeric_limits<double>::denorm_min();
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    const char* what;
    double start, step;
    std::uint64_t count;
  } const cases[] = {
      {"no additions keep -0", -0.0, 1.0, 0},
      {"adding zero turns -0 into +0", -0.0, 0.0, 5},
      {"exact zero is +0 also for a negative step", 3.0, -1.0, 3},
      {"subnormal steps from zero", 0.0, kMin, 100000},
      {"subnormal steps across the smallest normal", -0x1p-1022, 3 * kMin, 1u << 22},
      {"overflow to infinity", kMax * 0.5, kMax * 0.25, 5},
      {"near the largest double", kMax, -0x1p970, 1000},
      {"infinite start", kInf, 1.0, 10},
      {"opposite infinities give NaN", -kInf, kInf, 3},
      {"NaN step", 1.0, std::nan(""), 4},
      {"step lost in rounding", 0x1p60, 1.0, 1000000},
      {"half-spacing step ties every time", 0x1p52, 0.5, 100000},
      {"one and a half spacing step", 0x1p52 + 1.0, 1.5, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameBits(literal(c.start, c.step, c.count), addRepeatedly(c.start, c.step, c.count));
  }
}

// Long walks that the literal loop cannot afford are checked by splitting them: the
// function must compose, f(f(x, n), m) == f(x, n + m), and match the loop at the ends.
TEST(RepeatedAddition, LongWalksCompose) {
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE(n);
    std::mt19937_64 rng(static_cast<std::uint64_t>(n) + 100000);
    const double start = randomDouble(rng, -10, 20);
    const double step = std::fabs(randomDouble(rng, -3, 5));
    const std::uint64_t first = rng() % (1u << 26);
    const std::uint64_t tail = rng() % 5000;
    const double whole = addRepeatedly(start, step, first + tail);
    expectSameBits(literal(addRepeatedly(start, step, first), step, tail), whole);
  }
}

}  // namespace
