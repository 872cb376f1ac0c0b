// Compositing a dot colour onto one pixel by coverage.
#include "raster/ComposePixel.h"

#include <gtest/gtest.h>

#include "support/PixelPrinters.h"

using namespace dotscreen::raster;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

template <class P>
struct ComposeCase {
  const char* what;
  P pixel, color;
  std::int32_t coverage;
  P expected;
};

template <class P, std::size_t N>
void checkCases(const ComposeCase<P> (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    P pixel = c.pixel;
    composePixel(pixel, c.color, c.coverage);
    EXPECT_EQ(pixel, c.expected);
  }
}

const ComposeCase<Pixel8> kCompose8[] = {
    {"alpha 255 at coverage 32 gives 127, not 128",
     {0, 0, 0, 0},
     {255, 10, 20, 30},
     32,
     {127, 10, 20, 30}},
    {"a = 128 over opaque: k = 126, na = 254",
     {255, 0, 0, 200},
     {128, 255, 0, 0},
     64,
     {254, 128, 0, 99}},
    {"full coverage of an opaque colour replaces",
     {200, 1, 2, 3},
     {255, 255, 0, 0},
     64,
     {255, 255, 0, 0}},
    {"coverage 1 of alpha 63 rounds to nothing",
     {255, 9, 9, 9},
     {63, 255, 255, 255},
     1,
     {255, 9, 9, 9}},
};

const ComposeCase<Pixel16> kCompose16[] = {
    {"16384 over opaque gives 32768",
     {32768, 0, 32768, 0},
     {32768, 32768, 0, 0},
     32,
     {32768, 16384, 16384, 0}},
    {"full opaque coverage replaces", {100, 5, 5, 5}, {32768, 1, 2, 3}, 64, {32768, 1, 2, 3}},
    {"quarter over half", {16384, 32768, 0, 0}, {32768, 0, 32768, 0}, 16, {20480, 19660, 13107, 0}},
};

const ComposeCase<Pixel32> kCompose32[] = {
    {"half over opaque", {1, 0, 1, 0}, {1, 1, 0, 0}, 32, {1, 0.5f, 0.5f, 0}},
    {"full opaque coverage replaces",
     {0.5f, 0.2f, 0.2f, 0.2f},
     {1, 0.25f, 0.5f, 0.75f},
     64,
     {1, 0.25f, 0.5f, 0.75f}},
    {"quarter of half-opaque over transparent",
     {0, 0.7f, 0.7f, 0.7f},
     {0.5f, 1, 0, 0.5f},
     32,
     {0.25f, 1, 0, 0.5f}},
};

TEST(ComposePixel, Pixel8WorkedExamples) { checkCases(kCompose8); }
TEST(ComposePixel, Pixel16WorkedExamples) { checkCases(kCompose16); }
TEST(ComposePixel, Pixel32WorkedExamples) { checkCases(kCompose32); }

template <class P>
class ComposePixelTest : public ::testing::Test {};
using PixelTypes = ::testing::Types<Pixel8, Pixel16, Pixel32>;
TYPED_TEST_SUITE(ComposePixelTest, PixelTypes);

template <class P>
P sample(double alpha, double red) {
  using C = typename AEUtil::PixelTraits<P>::Channel;
  const double full = static_cast<double>(AEUtil::PixelTraits<P>::kFull);
  return P{static_cast<C>(alpha * full), static_cast<C>(red * full), static_cast<C>(0.5 * full),
           static_cast<C>(0.25 * full)};
}

TYPED_TEST(ComposePixelTest, ZeroCoverageLeavesPixel) {
  const TypeParam before = sample<TypeParam>(0.6, 0.3);
  TypeParam pixel = before;
  composePixel(pixel, sample<TypeParam>(1.0, 0.9), 0);
  EXPECT_EQ(pixel, before);
}

TYPED_TEST(ComposePixelTest, TransparentPixelTakesTheColour) {
  const TypeParam color = sample<TypeParam>(1.0, 0.9);
  for (std::int32_t coverage : {1, 17, 32, 63, 64}) {
    SCOPED_TRACE(coverage);
    TypeParam pixel = sample<TypeParam>(0.0, 0.1);
    composePixel(pixel, color, coverage);
    TypeParam expected = color;
    if constexpr (AEUtil::PixelTraits<TypeParam>::kIsFloat) {
      expected.alpha = static_cast<float>(coverage) / 64.0f;
    } else {
      expected.alpha = static_cast<decltype(expected.alpha)>(
          (AEUtil::PixelTraits<TypeParam>::kFull * coverage) >> 6);
    }
    EXPECT_EQ(pixel, expected);
  }
}

}  // namespace
