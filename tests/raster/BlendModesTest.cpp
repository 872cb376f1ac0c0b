// Blend modes: worked examples per depth, and properties that hold at every depth.
#include "raster/BlendModes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "support/PixelPrinters.h"

using namespace dotscreen::raster;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

template <class P>
struct BlendCase {
  const char* what;
  BlendMode mode;
  P base, blend, expected;
};

template <class P, std::size_t N>
void checkCases(const BlendCase<P> (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    P result{};
    result.alpha = 77;  // must survive: blendPixel never writes alpha
    blendPixel(result, c.base, c.blend, static_cast<std::int32_t>(c.mode));
    P expected = c.expected;
    expected.alpha = 77;
    EXPECT_EQ(result, expected);
  }
}

// Expected alphas are ignored (blendPixel leaves alpha alone); written as 0 below.
const BlendCase<Pixel8> kBlend8[] = {
    {"normal k = 126", BlendMode::Normal, {255, 0, 0, 0}, {128, 255, 0, 0}, {0, 128, 0, 0}},
    {"normal opaque blend replaces",
     BlendMode::Normal,
     {255, 9, 99, 199},
     {255, 1, 2, 3},
     {0, 1, 2, 3}},
    {"normal over transparent base is the blend colour",
     BlendMode::Normal,
     {0, 50, 60, 70},
     {3, 200, 100, 10},
     {0, 200, 100, 10}},
    {"add half-strength to 100",
     BlendMode::Add,
     {255, 100, 0, 0},
     {128, 200, 200, 200},
     {0, 200, 100, 100}},
    {"add clamps at 255",
     BlendMode::Add,
     {255, 200, 0, 0},
     {128, 200, 200, 200},
     {0, 255, 100, 100}},
    {"add full white adds 254",
     BlendMode::Add,
     {255, 0, 1, 2},
     {255, 255, 255, 255},
     {0, 254, 255, 255}},
    {"subtract clamps at 0",
     BlendMode::Subtract,
     {255, 100, 10, 255},
     {128, 200, 200, 200},
     {0, 0, 0, 155}},
    {"multiply 255 by 255 gives 254",
     BlendMode::Multiply,
     {255, 255, 255, 255},
     {255, 255, 255, 255},
     {0, 254, 254, 254}},
    {"screen 255 with 255 gives 254",
     BlendMode::Screen,
     {255, 255, 0, 100},
     {255, 255, 0, 100},
     {0, 254, 0, 160}},
    {"overlay b = 127 multiplies",
     BlendMode::Overlay,
     {255, 127, 127, 127},
     {255, 200, 0, 255},
     {0, 198, 0, 253}},
    {"overlay b = 128 screens",
     BlendMode::Overlay,
     {255, 128, 128, 128},
     {255, 200, 0, 255},
     {0, 201, 2, 255}},
    {"hard light s = 127 multiplies",
     BlendMode::HardLight,
     {255, 200, 0, 255},
     {255, 127, 127, 127},
     {0, 198, 0, 253}},
    {"hard light s = 128 screens",
     BlendMode::HardLight,
     {255, 200, 0, 255},
     {255, 128, 128, 128},
     {0, 201, 2, 255}},
    {"soft light 180 / 63 / 64",
     BlendMode::SoftLight,
     {255, 128, 20, 128},
     {255, 255, 255, 0},
     {0, 180, 63, 64}},
    {"darken at half strength",
     BlendMode::Darken,
     {255, 100, 200, 0},
     {128, 200, 100, 0},
     {0, 100, 149, 0}},
    {"lighten", BlendMode::Lighten, {255, 100, 200, 0}, {255, 200, 100, 0}, {0, 200, 200, 0}},
    {"difference",
     BlendMode::Difference,
     {255, 100, 200, 0},
     {255, 200, 100, 255},
     {0, 100, 100, 255}},
    {"exclusion", BlendMode::Exclusion, {255, 255, 128, 0}, {255, 255, 128, 200}, {0, 0, 127, 199}},
};

const BlendCase<Pixel16> kBlend16[] = {
    {"normal half over opaque",
     BlendMode::Normal,
     {32768, 0, 32768, 0},
     {16384, 32768, 0, 0},
     {0, 16384, 16384, 0}},
    {"add clamps at 32768",
     BlendMode::Add,
     {32768, 20000, 0, 0},
     {16384, 32768, 32768, 0},
     {0, 32768, 16384, 0}},
    {"subtract",
     BlendMode::Subtract,
     {32768, 20000, 100, 0},
     {16384, 32768, 32768, 0},
     {0, 3616, 0, 0}},
    {"multiply 32768 by 32768",
     BlendMode::Multiply,
     {32768, 32768, 16384, 0},
     {32768, 32768, 32768, 32768},
     {0, 32768, 16384, 0}},
    {"screen 32768 with 32768",
     BlendMode::Screen,
     {32768, 32768, 16384, 0},
     {32768, 32768, 16384, 0},
     {0, 32768, 24576, 0}},
    {"overlay switches between 16384 and 16385",
     BlendMode::Overlay,
     {32768, 16384, 16385, 32768},
     {32768, 20000, 20000, 32768},
     {0, 20000, 20001, 32768}},
    {"hard light switches on the blend channel",
     BlendMode::HardLight,
     {32768, 20000, 20000, 0},
     {32768, 16384, 16385, 0},
     {0, 20000, 20001, 0}},
    {"soft light 32768 and 0",
     BlendMode::SoftLight,
     {32768, 8192, 8192, 1000},
     {32768, 32768, 0, 32768},
     {0, 16384, 2048, 3671}},
    {"exclusion",
     BlendMode::Exclusion,
     {32768, 32768, 16384, 0},
     {32768, 32768, 16384, 100},
     {0, 0, 16384, 100}},
};

const BlendCase<Pixel32> kBlend32[] = {
    {"add of 0.8 with s = A = 1 reaches 1",
     BlendMode::Add,
     {1, 0.8f, 0, 0.25f},
     {1, 1, 0, 0.5f},
     {0, 1, 0, 0.75f}},
    {"subtract clamps at 0",
     BlendMode::Subtract,
     {1, 0.25f, 0.75f, 0},
     {0.5f, 1, 1, 0},
     {0, 0, 0.25f, 0}},
    {"difference of 1.5 and 0.25",
     BlendMode::Difference,
     {1, 1.5f, 0.25f, 0},
     {1, 0.25f, 1.5f, 0},
     {0, 1.25f, 1.25f, 0}},
    {"multiply clamps above 1",
     BlendMode::Multiply,
     {1, 2, 0.5f, 0},
     {1, 2, 0.5f, 1},
     {0, 1, 0.25f, 0}},
    {"overlay clamps, switch inclusive at 0.5",
     BlendMode::Overlay,
     {1, 0.4f, 0.5f, 0.75f},
     {1, 1.5f, 0.5f, 0.5f},
     {0, 1, 0.5f, 0.75f}},
    {"hard light passes values above 1",
     BlendMode::HardLight,
     {1, 0.4f, 0.5f, 0.75f},
     {1, 1.5f, 0.5f, 0.75f},
     {0, 1.6f, 0.5f, 0.875f}},
    {"screen", BlendMode::Screen, {1, 0.5f, 0, 1}, {1, 0.5f, 0.25f, 0.25f}, {0, 0.75f, 0.25f, 1}},
    {"normal half over opaque",
     BlendMode::Normal,
     {1, 0, 1, 0.5f},
     {0.5f, 1, 0, 0.5f},
     {0, 0.5f, 0.5f, 0.5f}},
};

TEST(BlendModes, Pixel8WorkedExamples) { checkCases(kBlend8); }
TEST(BlendModes, Pixel16WorkedExamples) { checkCases(kBlend16); }
TEST(BlendModes, Pixel32WorkedExamples) { checkCases(kBlend32); }

TEST(BlendModes, SoftLightAtHalfBlendKeepsEvery16BitBase) {
  for (int b = 0; b <= 32768; ++b) {
    const Pixel16 base{32768, static_cast<A_u_short>(b), 0, 0};
    const Pixel16 blend{32768, 16384, 16384, 16384};
    Pixel16 result{};
    blendPixel(result, base, blend, static_cast<std::int32_t>(BlendMode::SoftLight));
    ASSERT_EQ(result.red, b);
  }
}

TEST(BlendModes, FloatSoftLightAtHalfBlendKeepsTheBase) {
  const Pixel32 base{1, 0.3f, 0.05f, 0.9f};
  const Pixel32 blend{1, 0.5f, 0.5f, 0.5f};
  Pixel32 result{};
  blendPixel(result, base, blend, static_cast<std::int32_t>(BlendMode::SoftLight));
  EXPECT_EQ(result, (Pixel32{0, 0.3f, 0.05f, 0.9f}));
}

template <class P>
class BlendModesAtEveryDepth : public ::testing::Test {};
using PixelTypes = ::testing::Types<Pixel8, Pixel16, Pixel32>;
TYPED_TEST_SUITE(BlendModesAtEveryDepth, PixelTypes);

template <class P>
P mid(double alpha) {
  using C = typename AEUtil::PixelTraits<P>::Channel;
  const double full = static_cast<double>(AEUtil::PixelTraits<P>::kFull);
  return P{static_cast<C>(alpha * full), static_cast<C>(0.2 * full), static_cast<C>(0.6 * full),
           static_cast<C>(0.9 * full)};
}

TYPED_TEST(BlendModesAtEveryDepth, TransparentBlendKeepsTheBaseInEveryMode) {
  const TypeParam base = mid<TypeParam>(0.7);
  TypeParam blend = mid<TypeParam>(0.0);
  blend.red = blend.blue;
  for (std::int32_t mode = 1; mode <= 12; ++mode) {
    SCOPED_TRACE(mode);
    TypeParam result = mid<TypeParam>(0.1);
    blendPixel(result, base, blend, mode);
    EXPECT_EQ(result.red, base.red);
    EXPECT_EQ(result.green, base.green);
    EXPECT_EQ(result.blue, base.blue);
    EXPECT_EQ(result.alpha, mid<TypeParam>(0.1).alpha);
  }
}

// The layout blends a dot's colour in place; the alpha (the dot's opacity) must survive,
// and the result must equal blending into a separate pixel.
TYPED_TEST(BlendModesAtEveryDepth, InPlaceBlendMatchesAndKeepsAlpha) {
  TypeParam blend = mid<TypeParam>(0.6);
  std::swap(blend.red, blend.blue);
  for (std::int32_t mode = 1; mode <= 12; ++mode) {
    SCOPED_TRACE(mode);
    const TypeParam base = mid<TypeParam>(0.8);
    TypeParam separate = base;
    blendPixel(separate, base, blend, mode);
    TypeParam inPlace = base;
    blendPixel(inPlace, inPlace, blend, mode);
    EXPECT_EQ(inPlace, separate);
    EXPECT_EQ(inPlace.alpha, base.alpha);
  }
}

}  // namespace
