// The float "over" eight pixels at a time against the reference's per-pixel double
// arithmetic, over values where its choices turn: alphas at and around 0 and 1, negative and
// beyond 1, tiny ones that leave 1 - a at 1, destinations without alpha, huge colours whose
// quotient overflows, infinities and NaN.
#include "FloatOver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "ReferenceTransfer.h"
#include "World.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

constexpr float kEdges[] = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            1e-30f,
                            0.25f,
                            0.5f,
                            std::nextafter(1.0f, 0.0f),
                            1.0f,
                            std::nextafter(1.0f, 2.0f),
                            2.0f,
                            -0.5f,
                            3e38f,
                            kInf,
                            -kInf,
                            kNaN};

float anyValue(std::mt19937& rng) {
  if (rng() % 3 == 0) return kEdges[rng() % std::size(kEdges)];
  return std::uniform_real_distribution<float>(-0.25f, 1.25f)(rng);
}

// Same bits, or NaN on both sides.
bool sameChannel(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

TEST(FloatOver, BlocksGiveTheReferenceChannels) {
  if (!transfer::float_over::wideRuns()) GTEST_SKIP() << "this processor has no AVX2";
  constexpr A_long kWidth = 512, kHeight = 64;
  std::mt19937 rng(5);
  World src(kWidth, kHeight, Depth::Bits32), start(kWidth, kHeight, Depth::Bits32);
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x) {
      src.at<PF_PixelFloat>(x, y) = {anyValue(rng), anyValue(rng), anyValue(rng), anyValue(rng)};
      // Opaque destinations are the effect's usual case, where the quotient is not taken.
      const float alpha = rng() % 2 ? 1.0f : anyValue(rng);
      start.at<PF_PixelFloat>(x, y) = {alpha, anyValue(rng), anyValue(rng), anyValue(rng)};
    }
  World fast = start, slow = start;
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; x += 8)
      ASSERT_TRUE(transfer::overBlock(&src.at<PF_PixelFloat>(x, y), &fast.at<PF_PixelFloat>(x, y)));
  PF_CompositeMode mode{};
  mode.xfer = PF_Xfer_IN_FRONT;
  mode.opacity = 255;
  ASSERT_EQ(reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode, nullptr,
                                    0, 0, slow.effectWorld()),
            PF_Err_NONE);
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x) {
      const PF_PixelFloat& got = fast.at<PF_PixelFloat>(x, y);
      const PF_PixelFloat& want = slow.at<PF_PixelFloat>(x, y);
      ASSERT_TRUE(sameChannel(got.alpha, want.alpha) && sameChannel(got.red, want.red) &&
                  sameChannel(got.green, want.green) && sameChannel(got.blue, want.blue))
          << "pixel (" << x << ", " << y << "): got " << ::testing::PrintToString(got) << ", want "
          << ::testing::PrintToString(want) << ", source "
          << ::testing::PrintToString(src.at<PF_PixelFloat>(x, y)) << ", destination "
          << ::testing::PrintToString(start.at<PF_PixelFloat>(x, y));
    }
}

}  // namespace
}  // namespace pfhost
