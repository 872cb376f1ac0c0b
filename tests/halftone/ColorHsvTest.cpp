#include "halftone/ColorHsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "halftone/ParamColor.h"
#include "support/PixelPrinters.h"

using namespace dotscreen::halftone;

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

namespace {

constexpr double kSixth = 0.166666666666667;  // the hue scale, deliberately not 1.0 / 6.0

}  // namespace

TEST(ColorHsv, PixelToHsvCases) {
  struct Case {
    const char* what;
    Pixel8 color;
    Hsv expected;
  };
  const Case cases[] = {
      {"red", {255, 255, 0, 0}, {0.0, 1.0, 1.0}},
      {"green uses the 15-decimal sixth", {255, 0, 255, 0}, {2.0 * kSixth, 1.0, 1.0}},
      {"blue", {255, 0, 0, 255}, {4.0 * kSixth, 1.0, 1.0}},
      {"magenta wraps a negative hue", {255, 255, 0, 255}, {-kSixth + 1.0, 1.0, 1.0}},
      {"grey has no hue or saturation", {255, 51, 51, 51}, {0.0, 0.0, 51 * 0.00392156862745098}},
      {"black", {255, 0, 0, 0}, {0.0, 0.0, 0.0}},
      {"red ties with blue: red is tested first", {0, 255, 0, 255}, {-kSixth + 1.0, 1.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Hsv hsv = pixelToHsv(c.color);
    EXPECT_EQ(hsv.h, c.expected.h);
    EXPECT_EQ(hsv.s, c.expected.s);
    EXPECT_EQ(hsv.v, c.expected.v);
  }
  EXPECT_NE(pixelToHsv(Pixel8{255, 0, 255, 0}).h, 1.0 / 3.0);
}

TEST(ColorHsv, PixelToHsvScalesEachDepth) {
  EXPECT_EQ(pixelToHsv(Pixel16{0, 16384, 0, 0}).v, 0.5);
  EXPECT_EQ(pixelToHsv(Pixel32{0, 0.25f, 0.0f, 0.0f}).v, 0.25);
  EXPECT_EQ(pixelToHsv(Pixel32{0, 0.0f, 0.0f, 2.0f}).v, 2.0);
}

TEST(ColorHsv, HsvToPixelCases) {
  struct Case {
    const char* what;
    double h, s, v, alpha;
    Pixel8 expected8;
    Pixel16 expected16;
    Pixel32 expected32;
  };
  const Case cases[] = {
      {"red", 0.0, 1.0, 1.0, 1.0, {255, 255, 0, 0}, {32768, 32768, 0, 0}, {1, 1, 0, 0}},
      {"hue 1.0 is red", 1.0, 1.0, 1.0, 1.0, {255, 255, 0, 0}, {32768, 32768, 0, 0}, {1, 1, 0, 0}},
      {"cyan", 0.5, 1.0, 1.0, 1.0, {255, 0, 255, 255}, {32768, 0, 32768, 32768}, {1, 0, 1, 1}},
      {"half grey rounds up",
       0.3,
       0.0,
       0.5,
       0.5,
       {128, 128, 128, 128},
       {16384, 16384, 16384, 16384},
       {0.5f, 0.5f, 0.5f, 0.5f}},
      {"a third",
       0.0,
       0.0,
       1.0 / 3.0,
       0.0,
       {0, 85, 85, 85},
       {0, 10923, 10923, 10923},
       {0, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}},
      {"sector 5",
       0.9,
       1.0,
       1.0,
       1.0,
       {255, 255, 0, 153},
       {32768, 32768, 0, 19661},
       {1, 1, 0, static_cast<float>(1.0 - (0.9 * 6.0 - 5.0))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hsvToPixel<Pixel8>(c.h, c.s, c.v, c.alpha), c.expected8);
    EXPECT_EQ(hsvToPixel<Pixel16>(c.h, c.s, c.v, c.alpha), c.expected16);
    EXPECT_EQ(hsvToPixel<Pixel32>(c.h, c.s, c.v, c.alpha), c.expected32);
  }
}

TEST(ColorHsv, HueWithoutSectorIsBlack) {
  EXPECT_EQ(hsvToPixel<Pixel32>(std::nan(""), 1.0, 1.0, 1.0), (Pixel32{1, 0, 0, 0}));
  EXPECT_EQ(hsvToPixel<Pixel8>(INFINITY, 1.0, 1.0, 1.0), (Pixel8{255, 0, 0, 0}));
}

TEST(ColorHsv, EightBitRoundTrip) {
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_int_distribution<int> channel(0, 255);
    const Pixel8 c{255, static_cast<A_u_char>(channel(rng)), static_cast<A_u_char>(channel(rng)),
                   static_cast<A_u_char>(channel(rng))};
    const Hsv hsv = pixelToHsv(c);
    EXPECT_EQ(hsvToPixel<Pixel8>(hsv.h, hsv.s, hsv.v, 1.0), c);
  }
}

TEST(ColorHsv, SixteenBitRoundTrip) {
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_int_distribution<int> channel(0, 32768);
    const Pixel16 c{32768, static_cast<A_u_short>(channel(rng)),
                    static_cast<A_u_short>(channel(rng)), static_cast<A_u_short>(channel(rng))};
    const Hsv hsv = pixelToHsv(c);
    EXPECT_EQ(hsvToPixel<Pixel16>(hsv.h, hsv.s, hsv.v, 1.0), c);
  }
}

TEST(ColorHsv, FloatRoundTripIsClose) {
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_real_distribution<float> channel(0.0f, 1.0f);
    const Pixel32 c{1.0f, channel(rng), channel(rng), channel(rng)};
    const Hsv hsv = pixelToHsv(c);
    const Pixel32 back = hsvToPixel<Pixel32>(hsv.h, hsv.s, hsv.v, 1.0);
    EXPECT_EQ(back.alpha, 1.0f);
    EXPECT_NEAR(back.red, c.red, 1e-6);
    EXPECT_NEAR(back.green, c.green, 1e-6);
    EXPECT_NEAR(back.blue, c.blue, 1e-6);
  }
}

TEST(ColorHsv, WrapHue) {
  const struct {
    double in, out;
  } cases[] = {{1.25, 0.25}, {-0.25, 0.75}, {-1.0, 1.0}, {0.0, 0.0},
               {2.0, 0.0},   {0.5, 0.5},    {-1.5, 0.5}, {3.75, 0.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(wrapHue(c.in), c.out);
  }
}

TEST(ColorHsv, FoldUnit) {
  const struct {
    double in, out;
  } cases[] = {{1.25, 0.75}, {2.5, 0.5}, {0.3, 0.3}, {1.0, 1.0},
               {2.0, 0.0},   {3.5, 0.5}, {0.0, 0.0}, {1.75, 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(foldUnit(c.in), c.out);
  }
}

TEST(ParamColor, ConvertsEachDepth) {
  const PF_Pixel c{255, 100, 51, 0};
  EXPECT_EQ(fromParamColor<Pixel8>(c), c);
  EXPECT_EQ(fromParamColor<Pixel16>(c), (Pixel16{32768, 12850, 6553, 0}));
  EXPECT_EQ(fromParamColor<Pixel32>(c),
            (Pixel32{1.0f, static_cast<float>(100 / 255.0), static_cast<float>(51 / 255.0), 0}));
}
