#include "halftone/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace dotscreen::halftone;

namespace {

std::vector<std::int32_t> draws(RandomGenerator& rng, int count) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(rng.draw());
  return out;
}

RandomGenerator seededAtFrame(std::int32_t seed, std::int32_t interval, std::int32_t array,
                              A_long frame) {
  constexpr A_long kTimeStep = 100;
  RandomGenerator rng;
  rng.seedForFrame(seed, interval, array, frame * kTimeStep, kTimeStep);
  return rng;
}

}  // namespace

TEST(RandomGenerator, SeedZeroHasNoWarmUp) {
  RandomGenerator rng;
  rng.seedForFrame(0, 0, 0, 0, 0);
  EXPECT_EQ(rng.state, 0);
  EXPECT_EQ(draws(rng, 3), (std::vector<std::int32_t>{7, 14434, 60673}));
}

TEST(RandomGenerator, SeedThirteenWarmsUpThreeSteps) {
  RandomGenerator rng;
  rng.seedForFrame(13, 0, 0, 0, 0);
  EXPECT_EQ(rng.state, 21650);
  EXPECT_EQ(draws(rng, 9), (std::vector<std::int32_t>{56177, 44228, 58875, 34246, 64277, 26648,
                                                      2367, 28730, 33529}));
}

TEST(RandomGenerator, CullStepsFromZero) {
  RandomGenerator rng;
  rng.cull();
  EXPECT_EQ(rng.state, 6735);
  rng.cull();
  EXPECT_EQ(rng.state, 39090);
}

TEST(RandomGenerator, NegativeSeedSkipsWarmUpAndFirstDrawIsInRange) {
  RandomGenerator rng;
  rng.seedForFrame(-3, 0, 0, 0, 0);
  EXPECT_EQ(rng.state, -3);
  EXPECT_EQ(rng.draw(), 59360);
}

TEST(RandomGenerator, IntervalAndArraySelectThePattern) {
  // Seed 5, interval 2, array 3 at frame 7: f = 3, 3 mod 3 = 0, so state 5 and five
  // warm-up steps.
  RandomGenerator rng = seededAtFrame(5, 2, 3, 7);
  EXPECT_EQ(rng.state, 6620);
  EXPECT_EQ(rng.draw(), 12339);

  const auto pattern = [](A_long frame) {
    RandomGenerator r = seededAtFrame(5, 2, 3, frame);
    return draws(r, 4);
  };
  EXPECT_EQ(pattern(6), pattern(7));
  EXPECT_EQ(pattern(0), pattern(7));
  EXPECT_EQ(pattern(1), pattern(7));
  EXPECT_NE(pattern(2), pattern(7));
  EXPECT_NE(pattern(4), pattern(2));
}

TEST(RandomGenerator, FrameRuleCases) {
  struct Case {
    const char* what;
    std::int32_t seed, interval, array;
    A_long currentTime, timeStep;
    std::int32_t plainSeed;  // the seed that gives the same state without the frame rule
  };
  const Case cases[] = {
      {"interval 0 ignores the time", 5, 0, 3, 700, 100, 5},
      {"time step 0 ignores the time", 5, 2, 3, 700, 0, 5},
      {"array 0 adds the interval count", 5, 2, 0, 700, 100, 8},
      {"frame division truncates", 5, 1, 0, 799, 100, 12},
      {"negative frames keep the sign of f", 5, 2, 3, -300, 100, 4},
      {"negative interval", 5, -2, 0, 700, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RandomGenerator framed;
    framed.seedForFrame(c.seed, c.interval, c.array, c.currentTime, c.timeStep);
    RandomGenerator plain;
    plain.seedForFrame(c.plainSeed, 0, 0, 0, 0);
    EXPECT_EQ(framed.state, plain.state);
  }
}

TEST(RandomGenerator, ExtremeTimesDoNotOverflow) {
  RandomGenerator rng;
  rng.seedForFrame(0, -1, 0, INT32_MIN, -1);
  EXPECT_GE(rng.draw(), 0);
  rng.seedForFrame(INT32_MAX, 1, 0, INT32_MAX, 1);
  EXPECT_GE(rng.draw(), 0);
}

TEST(RandomGenerator, BulkCullEqualsSingleSteps) {
  for (int n = 0; n < 500; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const std::int32_t start = std::uniform_int_distribution<std::int32_t>(0, 65535)(rng);
    const std::uint64_t steps = std::uniform_int_distribution<std::uint64_t>(0, 3000)(rng);
    RandomGenerator single;
    single.state = start;
    for (std::uint64_t i = 0; i < steps; ++i) single.cull();
    RandomGenerator bulk;
    bulk.state = start;
    bulk.cull(steps);
    EXPECT_EQ(bulk.state, single.state);
  }
}

TEST(RandomGenerator, BulkCullHasPeriod65536) {
  // The cull step is a full-period congruential map, so huge step counts reduce exactly.
  for (int n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    std::mt19937_64 rng(n);
    const std::int32_t start = static_cast<std::int32_t>(rng() & 0xFFFF);
    const std::uint64_t steps = rng();
    RandomGenerator bulk;
    bulk.state = start;
    bulk.cull(steps);
    RandomGenerator reduced;
    reduced.state = start;
    for (std::uint64_t i = 0; i < steps % 65536; ++i) reduced.cull();
    EXPECT_EQ(bulk.state, reduced.state);
  }
}

// Every state, and a negative seed's: one jump equals a kept point's nine draws.
TEST(RandomGenerator, KeptPointJumpEqualsItsNineDraws) {
  for (std::int32_t start = -3; start < 65536; ++start) {
    RandomGenerator drawn, jumped;
    drawn.state = jumped.state = start;
    for (std::uint64_t i = 0; i < RandomGenerator::kDrawsPerKeptPoint; ++i) drawn.draw();
    jumped.skipKeptPoint();
    ASSERT_EQ(jumped.state, drawn.state) << "from state " << start;
  }
}

TEST(RandomGenerator, BulkCullOfZeroStepsKeepsTheState) {
  RandomGenerator rng;
  rng.state = -3;
  rng.cull(0);
  EXPECT_EQ(rng.state, -3);
}
