// The host's pixel operations in bands of rows on threads against one call: the same bits.
#include "BandedTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "Transfer.h"
#include "World.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

constexpr Depth kDepths[] = {Depth::Bits8, Depth::Bits16, Depth::Bits32};

int pick(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

template <class Each>
void withDepth(Depth depth, Each&& each) {
  switch (depth) {
    case Depth::Bits8: return each(std::type_identity<Pixel8>{});
    case Depth::Bits16: return each(std::type_identity<Pixel16>{});
    case Depth::Bits32: return each(std::type_identity<Pixel32>{});
  }
}

// Runs of transparent, opaque and any alphas, as in a dot layer or a mask.
World randomWorld(std::mt19937& rng, A_long width, A_long height, Depth depth) {
  World world(width, height, depth);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    using Traits = AEUtil::PixelTraits<P>;
    const auto channel = [&] {
      if constexpr (Traits::kIsFloat) {
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
      } else {
        return static_cast<typename Traits::Channel>(pick(rng, 0, static_cast<int>(Traits::kFull)));
      }
    };
    int run = 0, kind = 0;
    for (A_long y = 0; y < height; ++y) {
      for (A_long x = 0; x < width; ++x, --run) {
        if (run <= 0) {
          run = pick(rng, 1, 40);
          kind = pick(rng, 0, 2);
        }
        P& p = world.at<P>(x, y);
        p = P{channel(), channel(), channel(), channel()};
        if (kind == 0) p.alpha = 0;
        if (kind == 1) p.alpha = static_cast<typename Traits::Channel>(Traits::kFull);
      }
    }
  });
  return world;
}

std::string firstDifference(const World& got, const World& want) {
  std::string text;
  withDepth(got.depth(), [&]<class P>(std::type_identity<P>) {
    for (A_long y = 0; y < got.height() && text.empty(); ++y) {
      for (A_long x = 0; x < got.width() && text.empty(); ++x) {
        const P& g = got.at<P>(x, y);
        const P& w = want.at<P>(x, y);
        if (std::memcmp(&g, &w, sizeof(P)) == 0) continue;
        std::ostringstream os;
        os << "pixel (" << x << ", " << y << "): got ";
        PrintTo(g, &os);
        os << ", want ";
        PrintTo(w, &os);
        text = os.str();
      }
    }
  });
  return text;
}

}  // namespace

// Large rectangles inside, across and beyond the worlds' edges, at offsets, with no mask, a
// mask layer of its own size at an offset, inverted, or without pixels, and any opacity.
TEST(BandedTransfer, BandsGiveTheBitsOfOneCall) {
  int composited = 0;
  for (unsigned n = 0; n < 24; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const Depth depth = kDepths[n % 3];
    const World src = randomWorld(rng, pick(rng, 600, 900), pick(rng, 600, 900), depth);
    const World start = randomWorld(rng, pick(rng, 600, 900), pick(rng, 600, 900), depth);
    World maskLayer = randomWorld(rng, pick(rng, 100, 900), pick(rng, 100, 900), kDepths[n % 2]);
    PF_MaskWorld mask{};
    mask.mask = maskLayer.effectWorld();
    mask.offset.h = static_cast<A_short>(pick(rng, -50, 50));
    mask.offset.v = static_cast<A_short>(pick(rng, -50, 50));
    mask.what_is_mask = pick(rng, 0, 1) ? PF_MaskFlag_INVERTED : 0;
    if (n % 7 == 3) mask.mask.data = nullptr;
    const PF_MaskWorld* maskArg = n % 4 == 0 ? nullptr : &mask;
    PF_Rect rect{static_cast<A_short>(pick(rng, -40, 40)), static_cast<A_short>(pick(rng, -40, 40)),
                 static_cast<A_short>(src.height() + pick(rng, -40, 40)),
                 static_cast<A_short>(src.width() + pick(rng, -40, 40))};
    const PF_Rect* rectArg = n % 5 == 0 ? nullptr : &rect;
    const PF_CompositeMode mode{PF_Xfer_IN_FRONT, 0, static_cast<A_u_char>(pick(rng, 0, 255)),
                                false, static_cast<A_u_short>(pick(rng, 0, 32768))};
    const A_long x = pick(rng, -60, 60);
    const A_long y = pick(rng, -60, 60);

    World want = start;
    const PF_Err wantErr = transfer::transferRect(PF_MF_Alpha_STRAIGHT, rectArg, src.effectWorld(),
                                                  mode, maskArg, x, y, want.effectWorld());
    ASSERT_EQ(wantErr, PF_Err_NONE);
    if (!firstDifference(want, start).empty()) ++composited;
    for (const A_long threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      World got = start;
      EXPECT_EQ(
          transfer::transferRectInBands(threads, PF_MF_Alpha_STRAIGHT, rectArg, src.effectWorld(),
                                        mode, maskArg, x, y, got.effectWorld()),
          wantErr);
      EXPECT_EQ(firstDifference(got, want), "");
    }
  }
  EXPECT_GE(composited, 18) << "too few cases changed the destination";
}

// Fills of rectangles inside, across and beyond the world's edges, and the whole world.
TEST(BandedTransfer, FillsGiveTheBitsOfOneCall) {
  for (unsigned n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(500 + n);
    const World start = randomWorld(rng, pick(rng, 500, 900), pick(rng, 500, 900), kDepths[n % 3]);
    const PF_Pixel color{
        static_cast<A_u_char>(pick(rng, 0, 255)), static_cast<A_u_char>(pick(rng, 0, 255)),
        static_cast<A_u_char>(pick(rng, 0, 255)), static_cast<A_u_char>(pick(rng, 0, 255))};
    const PF_Rect rect{static_cast<A_short>(pick(rng, -50, 100)),
                       static_cast<A_short>(pick(rng, -50, 100)),
                       static_cast<A_short>(start.height() + pick(rng, -100, 50)),
                       static_cast<A_short>(start.width() + pick(rng, -100, 50))};
    const PF_Rect* rectArg = n % 4 == 0 ? nullptr : &rect;
    World want = start;
    ASSERT_EQ(transfer::fill(color, rectArg, want.effectWorld()), PF_Err_NONE);
    for (const A_long threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      World got = start;
      EXPECT_EQ(transfer::fillInBands(threads, color, rectArg, got.effectWorld()), PF_Err_NONE);
      EXPECT_EQ(firstDifference(got, want), "");
    }
  }
}

// Copies of equal sizes between depths, from and to rectangles across the worlds' edges,
// and copies that scale, which go as one call.
TEST(BandedTransfer, CopiesGiveTheBitsOfOneCall) {
  int copied = 0;
  for (unsigned n = 0; n < 18; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(700 + n);
    const World src = randomWorld(rng, pick(rng, 500, 900), pick(rng, 500, 900), kDepths[n % 3]);
    const World start =
        randomWorld(rng, pick(rng, 500, 900), pick(rng, 500, 900), kDepths[(n / 3) % 3]);
    const A_long w = pick(rng, 400, 950);
    const A_long h = pick(rng, 400, 950);
    const bool scaled = n % 6 == 5;
    PF_Rect from{static_cast<A_short>(pick(rng, -60, 60)), static_cast<A_short>(pick(rng, -60, 60)),
                 0, 0};
    from.bottom = static_cast<A_short>(from.top + h);
    from.right = static_cast<A_short>(from.left + w);
    PF_Rect to{static_cast<A_short>(pick(rng, -60, 60)), static_cast<A_short>(pick(rng, -60, 60)),
               0, 0};
    to.bottom = static_cast<A_short>(to.top + (scaled ? h / 2 + 7 : h));
    to.right = static_cast<A_short>(to.left + (scaled ? w * 2 - 3 : w));
    const bool whole = n % 6 == 0 && src.width() == start.width();
    const PF_Rect* fromArg = whole ? nullptr : &from;
    const PF_Rect* toArg = whole ? nullptr : &to;
    const transfer::Filter filter = n % 2 ? transfer::Filter::Bilinear : transfer::Filter::Nearest;
    World want = start;
    ASSERT_EQ(transfer::copy(src.effectWorld(), want.effectWorld(), fromArg, toArg, filter),
              PF_Err_NONE);
    if (!firstDifference(want, start).empty()) ++copied;
    for (const A_long threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      World got = start;
      EXPECT_EQ(transfer::copyInBands(threads, src.effectWorld(), got.effectWorld(), fromArg, toArg,
                                      filter),
                PF_Err_NONE);
      EXPECT_EQ(firstDifference(got, want), "");
    }
  }
  EXPECT_GE(copied, 15) << "too few cases changed the destination";
}

// A destination that is its own source or mask, or a call the transfer refuses: one call,
// as without threads.
TEST(BandedTransfer, SharedBytesAndRefusedCallsGoAsOneCall) {
  std::mt19937 rng(77);
  const World start = randomWorld(rng, 700, 700, Depth::Bits8);
  const World other = randomWorld(rng, 700, 700, Depth::Bits8);
  const PF_CompositeMode mode{PF_Xfer_IN_FRONT, 0, 200, false, 25000};
  const PF_Rect rect{0, 0, 600, 650};
  struct Case {
    const char* what;
    bool srcIsDst, maskIsDst;
    PF_ModeFlags flags;
  };
  const Case cases[] = {
      {"its own source", true, false, PF_MF_Alpha_STRAIGHT},
      {"its own mask", false, true, PF_MF_Alpha_STRAIGHT},
      {"premultiplied, refused", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World want = start;
    World got = start;
    const auto run = [&](World& dst, A_long threads) {
      World src = other;
      PF_MaskWorld mask{};
      mask.mask = c.maskIsDst ? dst.effectWorld() : other.effectWorld();
      const PF_EffectWorld& from = c.srcIsDst ? dst.effectWorld() : src.effectWorld();
      return transfer::transferRectInBands(threads, c.flags, &rect, from, mode, &mask, 7, 5,
                                           dst.effectWorld());
    };
    EXPECT_EQ(run(got, 8), run(want, 1));
    EXPECT_EQ(firstDifference(got, want), "");
  }
}

}  // namespace pfhost
