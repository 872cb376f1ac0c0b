// The integer "over" onto opaque pixels, in both of its builds, against the reference's
// double arithmetic: every source alpha, colours across the range, and at 16 bits channels
// beyond full scale.
#include "OpaqueOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ReferenceTransfer.h"
#include "World.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

using Run8 = void (*)(const PF_Pixel*, PF_Pixel*, std::size_t);
using Run16 = void (*)(const PF_Pixel16*, PF_Pixel16*, std::size_t);

// Sources of every alpha in turn (at 16 bits, steps through them) over opaque destinations,
// random colours otherwise; 16-bit channels reach beyond full scale now and then.
template <class P>
void expectLikeTheReference(void (*run)(const P*, P*, std::size_t)) {
  using Traits = AEUtil::PixelTraits<P>;
  using Channel = typename Traits::Channel;
  constexpr int kTop = sizeof(Channel) == 1 ? 255 : 65535;
  constexpr A_long kWidth = 512, kHeight = 160;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> any(0, kTop), inRange(0, static_cast<int>(Traits::kFull));
  const auto colour = [&] {
    return static_cast<Channel>(rng() % 8 == 0 ? any(rng) : inRange(rng));
  };
  World src(kWidth, kHeight, sizeof(Channel) == 1 ? Depth::Bits8 : Depth::Bits16);
  World start(kWidth, kHeight, src.depth());
  // Alphas at and around the ends of the range come often; the rest run through it.
  const int edges[] = {0,
                       1,
                       static_cast<int>(Traits::kFull) - 1,
                       static_cast<int>(Traits::kFull),
                       std::min(static_cast<int>(Traits::kFull) + 1, kTop),
                       kTop};
  int alpha = 0;
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x) {
      const int a = (x + y) % 3 == 0 ? edges[(x / 3 + y) % 6] : alpha % (kTop + 1);
      src.at<P>(x, y) = {static_cast<Channel>(a), colour(), colour(), colour()};
      start.at<P>(x, y) = {static_cast<Channel>(Traits::kFull), colour(), colour(), colour()};
      alpha = alpha == kTop ? 0 : alpha + (sizeof(Channel) == 1 ? 1 : 1 + int(rng() % 7));
    }
  World fast = start, slow = start;
  for (A_long y = 0; y < kHeight; ++y) run(&src.at<P>(0, y), &fast.at<P>(0, y), kWidth);
  PF_CompositeMode mode{};
  mode.xfer = PF_Xfer_IN_FRONT;
  mode.opacity = 255;
  mode.opacitySu = 32768;
  ASSERT_EQ(reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode, nullptr,
                                    0, 0, slow.effectWorld()),
            PF_Err_NONE);
  for (A_long y = 0; y < kHeight; ++y)
    for (A_long x = 0; x < kWidth; ++x) {
      const P& got = fast.at<P>(x, y);
      const P& want = slow.at<P>(x, y);
      ASSERT_TRUE(got.alpha == want.alpha && got.red == want.red && got.green == want.green &&
                  got.blue == want.blue)
          << "pixel (" << x << ", " << y << "): got " << ::testing::PrintToString(got) << ", want "
          << ::testing::PrintToString(want) << ", source "
          << ::testing::PrintToString(src.at<P>(x, y));
    }
}

TEST(OpaqueOver, PortableBuildGivesTheReferenceChannels) {
  expectLikeTheReference<PF_Pixel>(static_cast<Run8>(transfer::opaque_over::portableRun));
  expectLikeTheReference<PF_Pixel16>(static_cast<Run16>(transfer::opaque_over::portableRun));
}

TEST(OpaqueOver, WideBuildGivesTheReferenceChannels) {
  if (!transfer::opaque_over::wideRuns()) GTEST_SKIP() << "this processor has no AVX2";
  expectLikeTheReference<PF_Pixel>(static_cast<Run8>(transfer::opaque_over::wideRun));
  expectLikeTheReference<PF_Pixel16>(static_cast<Run16>(transfer::opaque_over::wideRun));
}

}  // namespace
}  // namespace pfhost
