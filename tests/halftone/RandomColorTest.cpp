#include "halftone/RandomColor.h"

#include <gtest/gtest.h>

#include <random>

#include "support/PixelPrinters.h"

using namespace dotscreen::halftone;

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

namespace {

// State 0: the next three draws are 7, 14434 and 60673.
RandomGenerator fromStateZero() {
  RandomGenerator rng;
  rng.state = 0;
  return rng;
}

}  // namespace

TEST(RandomColor, WorkedExamples) {
  struct Case {
    const char* what;
    Pixel8 color;
    double hueRange, saturationRange, valueRange;
    Pixel8 expected;
  };
  const Case cases[] = {
      // h = wrap(0 + 0.5 * 7 / 65536 - 0.25) = 0.75005; v = fold(1.4258) = 0.5742.
      {"hue wraps, value folds back below 1", {255, 255, 0, 0}, 0.25, 0.0, 0.5, {255, 73, 0, 146}},
      // s = |0 + 2 * 14434 / 65536 - 1| = 0.5595: a grey dot gains colour, never negative.
      {"grey gains saturation", {255, 128, 128, 128}, 0.0, 1.0, 0.0, {255, 128, 56, 56}},
      {"zero ranges only convert, alpha becomes full",
       {9, 10, 200, 30},
       0,
       0,
       0,
       {255, 10, 200, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RandomGenerator rng = fromStateZero();
    EXPECT_EQ(randomColor(c.color, rng, c.hueRange, c.saturationRange, c.valueRange), c.expected);
    EXPECT_EQ(rng.state, 60673) << "always three draws";
  }
}

TEST(RandomColor, SaturationAndValueStayInRange) {
  for (int n = 0; n < 2000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 seed(n);
    RandomGenerator rng;
    rng.state = std::uniform_int_distribution<std::int32_t>(0, 65535)(seed);
    std::uniform_real_distribution<double> range(0.0, 3.0);
    std::uniform_real_distribution<float> channel(0.0f, 1.0f);
    const Pixel32 c{1.0f, channel(seed), channel(seed), channel(seed)};
    const Pixel32 out = randomColor(c, rng, range(seed), range(seed), range(seed));
    const Hsv hsv = pixelToHsv(out);
    EXPECT_GE(hsv.h, 0.0);
    EXPECT_LE(hsv.h, 1.0);
    EXPECT_GE(hsv.s, 0.0);
    EXPECT_LE(hsv.s, 1.0 + 1e-6);
    EXPECT_GE(hsv.v, 0.0);
    EXPECT_LE(hsv.v, 1.0 + 1e-6);
  }
}

TEST(RandomColor, SixteenBitKeepsItsScale) {
  RandomGenerator rng = fromStateZero();
  EXPECT_EQ(randomColor(Pixel16{0, 32768, 0, 16384}, rng, 0, 0, 0),
            (Pixel16{32768, 32768, 0, 16384}));
}
