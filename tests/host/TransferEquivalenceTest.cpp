// The row operations against the per-pixel reference: seeded random worlds, rectangles,
// masks and opacities at every depth, and 8-bit "over" through one mask value exhaustively.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "ReferenceTransfer.h"
#include "Transfer.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

constexpr Depth kDepths[] = {Depth::Bits8, Depth::Bits16, Depth::Bits32};

template <class Each>
void withDepth(Depth depth, Each&& each) {
  switch (depth) {
    case Depth::Bits8: return each(std::type_identity<Pixel8>{});
    case Depth::Bits16: return each(std::type_identity<Pixel16>{});
    case Depth::Bits32: return each(std::type_identity<Pixel32>{});
  }
}

int pick(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

// A channel that is often at either end of its range and sometimes beyond full scale (16-bit
// values above 32768, floats outside 0..1 and negative zero; infinities and NaN when asked).
template <class P>
typename AEUtil::PixelTraits<P>::Channel channel(std::mt19937& rng, bool nonFinite) {
  using Traits = AEUtil::PixelTraits<P>;
  const int kind = pick(rng, 0, 9);
  if constexpr (Traits::kIsFloat) {
    if (nonFinite && kind == 4) return std::numeric_limits<float>::infinity();
    if (nonFinite && kind == 5) return std::numeric_limits<float>::quiet_NaN();
    if (kind == 0) return 0.0f;
    if (kind == 1) return 1.0f;
    if (kind == 2) return -0.0f;
    if (kind == 3) return std::uniform_real_distribution<float>(-0.5f, 1.5f)(rng);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
  } else {
    using Channel = typename Traits::Channel;
    if (kind == 0) return 0;
    if (kind == 1) return static_cast<Channel>(Traits::kFull);
    if (kind == 2 && sizeof(Channel) == 2) return static_cast<Channel>(pick(rng, 32769, 65535));
    return static_cast<Channel>(pick(rng, 0, static_cast<int>(Traits::kFull)));
  }
}

// Full scale; now and then just below it, or beyond it where a depth has room.
template <class P>
typename AEUtil::PixelTraits<P>::Channel fullAlpha(std::mt19937& rng) {
  using Traits = AEUtil::PixelTraits<P>;
  const int kind = pick(rng, 0, 7);
  if (kind == 0) {
    if constexpr (Traits::kIsFloat) {
      return std::nextafter(1.0f, 0.0f);
    } else {
      return static_cast<typename Traits::Channel>(Traits::kFull - 1);
    }
  }
  if (kind < 6) return static_cast<typename Traits::Channel>(Traits::kFull);
  if constexpr (Traits::kIsFloat) {
    return std::uniform_real_distribution<float>(1.0f, 1.5f)(rng);
  } else if constexpr (sizeof(typename Traits::Channel) == 2) {
    return static_cast<typename Traits::Channel>(pick(rng, 32768, 65535));
  } else {
    return 255;
  }
}

// A world of random pixels in runs up to 20 long of transparent, opaque or any alphas, as in
// a dot layer or a mask.
World randomWorld(std::mt19937& rng, A_long width, A_long height, Depth depth,
                  bool nonFinite = false) {
  World world(width, height, depth);
  withDepth(depth, [&]<class P>(std::type_identity<P>) {
    int run = 0;
    int kind = 0;  // 0 transparent, 1 opaque, 2 any
    for (A_long y = 0; y < height; ++y)
      for (A_long x = 0; x < width; ++x, --run) {
        if (run <= 0) {
          run = pick(rng, 1, 20);
          kind = pick(rng, 0, 2);
        }
        P& p = world.at<P>(x, y);
        p = {channel<P>(rng, nonFinite), channel<P>(rng, nonFinite), channel<P>(rng, nonFinite),
             channel<P>(rng, nonFinite)};
        if (kind == 0) p.alpha = pick(rng, 0, 1) ? 0 : -0.0;  // either zero of a float
        if (kind == 1) p.alpha = fullAlpha<P>(rng);
      }
  });
  return world;
}

World randomWorld(std::mt19937& rng, Depth depth, bool nonFinite = false) {
  return randomWorld(rng, pick(rng, 1, 40), pick(rng, 1, 12), depth, nonFinite);
}

// The record of a window into `world` starting at (x, y): rows longer than the window.
PF_EffectWorld windowOf(World& world, A_long x, A_long y) {
  PF_EffectWorld record = world.effectWorld();
  record.data = static_cast<std::uint8_t*>(record.data) + y * record.rowbytes +
                x * static_cast<A_long>(pixelSizeOf(world.depth()));
  record.width -= x;
  record.height -= y;
  return record;
}

// A rectangle around a world of `width` x `height`: inside, across an edge, outside, empty,
// or none (the whole world).
std::optional<PF_Rect> randomRect(std::mt19937& rng, A_long width, A_long height) {
  if (pick(rng, 0, 5) == 0) return std::nullopt;
  PF_Rect r;
  r.left = static_cast<A_short>(pick(rng, -4, width + 2));
  r.top = static_cast<A_short>(pick(rng, -4, height + 2));
  r.right = static_cast<A_short>(r.left + pick(rng, -1, width + 4));
  r.bottom = static_cast<A_short>(r.top + pick(rng, -1, height + 4));
  return r;
}

const PF_Rect* orNull(const std::optional<PF_Rect>& rect) { return rect ? &*rect : nullptr; }

// Same bits, or NaN on both sides: which NaN an operation on two NaNs gives depends on the
// order the compiler puts the operands in, not on the arithmetic.
template <class P>
bool sameChannels(const P& a, const P& b) {
  if constexpr (AEUtil::PixelTraits<P>::kIsFloat) {
    const float x[] = {a.alpha, a.red, a.green, a.blue};
    const float y[] = {b.alpha, b.red, b.green, b.blue};
    for (int c = 0; c < 4; ++c)
      if (std::memcmp(&x[c], &y[c], sizeof(float)) != 0 && !(std::isnan(x[c]) && std::isnan(y[c])))
        return false;
    return true;
  } else {
    return std::memcmp(&a, &b, sizeof(P)) == 0;
  }
}

// Where two worlds first differ in their bits, or the empty text.
std::string firstDifference(const World& got, const World& want) {
  if (got.width() != want.width() || got.height() != want.height() || got.depth() != want.depth())
    return "worlds of different shapes";
  std::string text;
  withDepth(got.depth(), [&]<class P>(std::type_identity<P>) {
    for (A_long y = 0; y < got.height() && text.empty(); ++y)
      for (A_long x = 0; x < got.width() && text.empty(); ++x) {
        const P& g = got.at<P>(x, y);
        const P& w = want.at<P>(x, y);
        if (sameChannels(g, w)) continue;
        std::ostringstream os;
        os << "pixel (" << x << ", " << y << "): got ";
        PrintTo(g, &os);
        os << ", want ";
        PrintTo(w, &os);
        text = os.str();
      }
  });
  return text;
}

TEST(TransferEquivalence, FillMatchesTheReference) {
  for (unsigned n = 0; n < 600; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const Depth depth = kDepths[n % 3];
    const World start = randomWorld(rng, depth);
    const PF_Pixel color{
        static_cast<A_u_char>(pick(rng, 0, 255)), static_cast<A_u_char>(pick(rng, 0, 255)),
        static_cast<A_u_char>(pick(rng, 0, 255)), static_cast<A_u_char>(pick(rng, 0, 255))};
    const auto rect = randomRect(rng, start.width(), start.height());
    World fast = start, slow = start;
    ASSERT_EQ(transfer::fill(color, orNull(rect), fast.effectWorld()),
              reference::fill(color, orNull(rect), slow.effectWorld()));
    EXPECT_EQ(firstDifference(fast, slow), "");
  }
}

TEST(TransferEquivalence, CopyMatchesTheReferenceBetweenAnyDepths) {
  for (unsigned n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const Depth from = kDepths[n % 3];
    const Depth to = kDepths[(n / 3) % 3];
    const auto filter = (n / 9) % 2 ? transfer::Filter::Bilinear : transfer::Filter::Nearest;
    World src = randomWorld(rng, from);
    const World start = randomWorld(rng, to);
    std::optional<PF_Rect> srcRect = randomRect(rng, src.width(), src.height());
    std::optional<PF_Rect> dstRect = randomRect(rng, start.width(), start.height());
    if (n % 4 == 0 && srcRect && dstRect) {  // equal sizes: the exact copy
      dstRect->right = static_cast<A_short>(dstRect->left + srcRect->right - srcRect->left);
      dstRect->bottom = static_cast<A_short>(dstRect->top + srcRect->bottom - srcRect->top);
    }
    const PF_EffectWorld source =
        n % 5 == 0 ? windowOf(src, src.width() / 2, src.height() / 2) : src.effectWorld();
    World fast = start, slow = start;
    ASSERT_EQ(
        transfer::copy(source, fast.effectWorld(), orNull(srcRect), orNull(dstRect), filter),
        reference::copy(source, slow.effectWorld(), orNull(srcRect), orNull(dstRect), filter));
    EXPECT_EQ(firstDifference(fast, slow), "");
  }
}

TEST(TransferEquivalence, CopyWithinOneWorldMatchesTheReference) {
  for (unsigned n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const World start = randomWorld(rng, kDepths[n % 3]);
    const auto srcRect = randomRect(rng, start.width(), start.height());
    auto dstRect = srcRect;
    if (dstRect) {  // the same size, shifted by up to two pixels each way
      const auto dx = static_cast<A_short>(pick(rng, -2, 2));
      const auto dy = static_cast<A_short>(pick(rng, -2, 2));
      dstRect->left += dx, dstRect->right += dx, dstRect->top += dy, dstRect->bottom += dy;
    }
    World fast = start, slow = start;
    ASSERT_EQ(transfer::copy(fast.effectWorld(), fast.effectWorld(), orNull(srcRect),
                             orNull(dstRect), transfer::Filter::Nearest),
              reference::copy(slow.effectWorld(), slow.effectWorld(), orNull(srcRect),
                              orNull(dstRect), transfer::Filter::Nearest));
    EXPECT_EQ(firstDifference(fast, slow), "");
  }
}

PF_CompositeMode randomMode(std::mt19937& rng) {
  PF_CompositeMode mode{};
  mode.xfer = PF_Xfer_IN_FRONT;
  const int kind = pick(rng, 0, 3);
  mode.opacity = static_cast<A_u_char>(kind == 0 ? 255 : kind == 1 ? 0 : pick(rng, 0, 255));
  mode.opacitySu = static_cast<A_u_short>(kind == 0 ? 32768 : kind == 1 ? 0 : pick(rng, 0, 40000));
  return mode;
}

TEST(TransferEquivalence, InFrontMatchesTheReferenceThroughAnyMask) {
  for (unsigned n = 0; n < 4000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const Depth depth = kDepths[n % 3];
    const World src = randomWorld(rng, depth);
    const World start = randomWorld(rng, depth);
    World maskWorld = randomWorld(rng, kDepths[(n / 3) % 3]);
    const auto srcRect = randomRect(rng, src.width(), src.height());
    const PF_CompositeMode mode = randomMode(rng);
    PF_MaskWorld mask{};
    const int maskKind = pick(rng, 0, 5);  // 0: none, 1: a record without a world, else a world
    if (maskKind >= 2) mask.mask = maskWorld.effectWorld();
    if (maskKind == 5) mask.mask = windowOf(maskWorld, maskWorld.width() / 3, 0);
    mask.offset = {static_cast<A_short>(pick(rng, -8, 12)),
                   static_cast<A_short>(pick(rng, -8, 20))};
    if (pick(rng, 0, 1)) mask.what_is_mask = PF_MaskFlag_INVERTED;
    const PF_MaskWorld* maskArg = maskKind == 0 ? nullptr : &mask;
    const A_long destX = pick(rng, -10, 20), destY = pick(rng, -6, 10);
    World fast = start, slow = start;
    ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, orNull(srcRect), src.effectWorld(), mode,
                                     maskArg, destX, destY, fast.effectWorld()),
              reference::transferRect(PF_MF_Alpha_STRAIGHT, orNull(srcRect), src.effectWorld(),
                                      mode, maskArg, destX, destY, slow.effectWorld()));
    EXPECT_EQ(firstDifference(fast, slow), "");
  }
}

// Float worlds may hold infinities and NaN: a transparent pixel scaled by them is no longer
// transparent, so nothing may be passed over on its alpha alone.
TEST(TransferEquivalence, InFrontOfNonFiniteFloatsMatchesTheReference) {
  for (unsigned n = 0; n < 1000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const World src = randomWorld(rng, Depth::Bits32, true);
    const World start = randomWorld(rng, Depth::Bits32, true);
    const World maskWorld = randomWorld(rng, Depth::Bits32, true);
    PF_MaskWorld mask{};
    mask.mask = maskWorld.effectWorld();
    mask.offset = {static_cast<A_short>(pick(rng, -4, 4)), static_cast<A_short>(pick(rng, -8, 8))};
    if (n % 2) mask.what_is_mask = PF_MaskFlag_INVERTED;
    const PF_MaskWorld* maskArg = n % 3 == 0 ? nullptr : &mask;
    const PF_CompositeMode mode = randomMode(rng);
    World fast = start, slow = start;
    ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode,
                                     maskArg, 0, 0, fast.effectWorld()),
              reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode,
                                      maskArg, 0, 0, slow.effectWorld()));
    EXPECT_EQ(firstDifference(fast, slow), "");
  }
}

TEST(TransferEquivalence, InFrontOntoItselfMatchesTheReference) {
  for (unsigned n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const World start = randomWorld(rng, kDepths[n % 3]);
    const PF_CompositeMode mode = randomMode(rng);
    const A_long destX = pick(rng, -3, 3), destY = pick(rng, -2, 2);
    World fast = start, slow = start;
    PF_MaskWorld fastMask{}, slowMask{};
    fastMask.mask = fast.effectWorld();
    slowMask.mask = slow.effectWorld();
    ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, fast.effectWorld(), mode,
                                     &fastMask, destX, destY, fast.effectWorld()),
              reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, slow.effectWorld(), mode,
                                      &slowMask, destX, destY, slow.effectWorld()));
    EXPECT_EQ(firstDifference(fast, slow), "");
  }
}

// Alphas that decide between copying, blending and passing over a run of pixels.
template <class P>
typename AEUtil::PixelTraits<P>::Channel oddAlpha(int kind) {
  using Traits = AEUtil::PixelTraits<P>;
  using Channel = typename Traits::Channel;
  switch (kind) {
    case 0:
      if constexpr (Traits::kIsFloat) {
        return std::nextafter(1.0f, 0.0f);
      } else {
        return static_cast<Channel>(Traits::kFull - 1);
      }
    case 1: return 0;
    case 2: return static_cast<Channel>(Traits::kFull / 2);
    case 3:  // one step above zero: just below full when inverted
      if constexpr (Traits::kIsFloat) {
        return std::nextafter(0.0f, 1.0f);
      } else {
        return 1;
      }
    default:
      if constexpr (Traits::kIsFloat) {
        return 1.25f;
      } else {
        return sizeof(Channel) == 2 ? 40000 : 255;
      }
  }
}

// An opaque source row through a mask that lets all of it through, at full opacity or just
// below, with one pixel of the source or of the mask at an alpha that changes what the row
// must do there (at = 16: the whole row at that alpha).
struct OddRun {
  Depth depth, maskDepth;
  bool inverted, inMask, fullOpacity;
  int kind;  // of oddAlpha
  A_long at;
};

std::string oddRunDifference(const OddRun& c) {
  std::mt19937 rng(static_cast<unsigned>(c.at));
  World src = randomWorld(rng, 16, 1, c.depth);
  const World start = randomWorld(rng, 16, 1, c.depth);
  World maskWorld(16, 1, c.maskDepth);
  const auto odd = [&](A_long x, bool here) { return here && (x == c.at || c.at == 16); };
  withDepth(c.depth, [&]<class P>(std::type_identity<P>) {
    using Traits = AEUtil::PixelTraits<P>;
    for (A_long x = 0; x < 16; ++x)
      src.at<P>(x, 0).alpha = odd(x, !c.inMask)
                                  ? oddAlpha<P>(c.kind)
                                  : static_cast<typename Traits::Channel>(Traits::kFull);
  });
  withDepth(c.maskDepth, [&]<class M>(std::type_identity<M>) {
    using Traits = AEUtil::PixelTraits<M>;
    const auto full = static_cast<typename Traits::Channel>(c.inverted ? 0 : Traits::kFull);
    for (A_long x = 0; x < 16; ++x)
      maskWorld.at<M>(x, 0).alpha = odd(x, c.inMask) ? oddAlpha<M>(c.kind) : full;
  });
  PF_MaskWorld mask{};
  mask.mask = maskWorld.effectWorld();
  if (c.inverted) mask.what_is_mask = PF_MaskFlag_INVERTED;
  PF_CompositeMode mode{};
  mode.xfer = PF_Xfer_IN_FRONT;
  mode.opacity = c.fullOpacity ? 255 : 254;
  mode.opacitySu = c.fullOpacity ? 32768 : 32767;
  World fast = start, slow = start;
  const PF_Err fastErr = transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(),
                                                mode, &mask, 0, 0, fast.effectWorld());
  const PF_Err slowErr = reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(),
                                                 mode, &mask, 0, 0, slow.effectWorld());
  if (fastErr != PF_Err_NONE || slowErr != PF_Err_NONE) return "the transfer failed";
  return firstDifference(fast, slow);
}

TEST(TransferEquivalence, OneOddPixelInAFullRun) {
  for (const Depth depth : kDepths)
    for (const Depth maskDepth : kDepths)
      for (const bool inverted : {false, true})
        for (const bool inMask : {false, true})
          for (const bool fullOpacity : {true, false})
            for (int kind = 0; kind < 5; ++kind)
              for (A_long at = 0; at <= 16; ++at) {
                SCOPED_TRACE(::testing::Message()
                             << int(depth) << "-bit over a " << int(maskDepth) << "-bit mask"
                             << (inverted ? ", inverted" : "")
                             << (fullOpacity ? "" : ", opacity below full") << ", odd alpha "
                             << kind << " at " << at << " of the " << (inMask ? "mask" : "source"));
                EXPECT_EQ(
                    oddRunDifference({depth, maskDepth, inverted, inMask, fullOpacity, kind, at}),
                    "");
              }
}

// Every source alpha over every destination alpha (x and y of a 256 x 256 world), with 256
// colour pairs per channel, through one mask value: 20 %, inverted, and full (the source
// alpha as it is).
TEST(TransferEquivalence, EightBitOverOneMaskValueExhaustively) {
  const struct {
    A_u_char alpha;
    PF_MaskFlags flags;
  } masks[] = {{51, PF_MaskFlag_NONE}, {51, PF_MaskFlag_INVERTED}, {255, PF_MaskFlag_NONE}};
  World src(256, 256, Depth::Bits8), start(256, 256, Depth::Bits8);
  for (const auto& m : masks) {
    World maskWorld(256, 256, Depth::Bits8);
    for (A_long y = 0; y < 256; ++y)
      for (A_long x = 0; x < 256; ++x) maskWorld.at<Pixel8>(x, y).alpha = m.alpha;
    PF_MaskWorld mask{};
    mask.mask = maskWorld.effectWorld();
    mask.what_is_mask = m.flags;
    for (int k = 0; k < 256; ++k) {
      SCOPED_TRACE(::testing::Message() << "colour step " << k << ", mask alpha " << int(m.alpha)
                                        << ", flags " << m.flags);
      const auto c = [](int v) { return static_cast<A_u_char>(v & 255); };
      for (A_long y = 0; y < 256; ++y)
        for (A_long x = 0; x < 256; ++x) {
          src.at<Pixel8>(x, y) = {c(x), c(k), c(255 - k), c(k * 7 + y)};
          start.at<Pixel8>(x, y) = {c(y), c(k * 13 + 5 + x), c(k), c(255 - k)};
        }
      World fast = start, slow = start;
      PF_CompositeMode mode{};
      mode.xfer = PF_Xfer_IN_FRONT;
      mode.opacity = 255;
      ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode,
                                       &mask, 0, 0, fast.effectWorld()),
                PF_Err_NONE);
      ASSERT_EQ(reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode,
                                        &mask, 0, 0, slow.effectWorld()),
                PF_Err_NONE);
      ASSERT_EQ(firstDifference(fast, slow), "");
    }
  }
}

// Every source alpha, source colour and destination colour over an opaque 8-bit destination,
// the case a dot layer over a decoded picture takes most: red runs through every pair, green
// and blue through others.
TEST(TransferEquivalence, EightBitOverOpaqueEveryColourPair) {
  World src(256, 256, Depth::Bits8), start(256, 256, Depth::Bits8);
  for (A_long y = 0; y < 256; ++y)
    for (A_long x = 0; x < 256; ++x)
      start.at<Pixel8>(x, y) = {255, static_cast<A_u_char>(y), static_cast<A_u_char>(255 - x),
                                static_cast<A_u_char>(x ^ y)};
  PF_CompositeMode mode{};
  mode.xfer = PF_Xfer_IN_FRONT;
  mode.opacity = 255;
  for (int alpha = 0; alpha < 256; ++alpha) {
    SCOPED_TRACE(::testing::Message() << "source alpha " << alpha);
    for (A_long y = 0; y < 256; ++y)
      for (A_long x = 0; x < 256; ++x)
        src.at<Pixel8>(x, y) = {static_cast<A_u_char>(alpha), static_cast<A_u_char>(x),
                                static_cast<A_u_char>(y), static_cast<A_u_char>(x + 3 * y)};
    World fast = start, slow = start;
    ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode,
                                     nullptr, 0, 0, fast.effectWorld()),
              PF_Err_NONE);
    ASSERT_EQ(reference::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), mode,
                                      nullptr, 0, 0, slow.effectWorld()),
              PF_Err_NONE);
    ASSERT_EQ(firstDifference(fast, slow), "");
  }
}

TEST(TransferEquivalence, ResampleMatchesTheReferenceCopy) {
  for (unsigned n = 0; n < 300; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    const World src = randomWorld(rng, kDepths[n % 3]);
    const Depth depth = kDepths[(n / 3) % 3];
    const bool same = n % 2 == 0;
    const A_long width = same ? src.width() : pick(rng, 1, 30);
    const A_long height = same ? src.height() : pick(rng, 1, 30);
    World want(width, height, depth);
    ASSERT_EQ(reference::copy(src.effectWorld(), want.effectWorld(), nullptr, nullptr,
                              transfer::Filter::Nearest),
              PF_Err_NONE);
    EXPECT_EQ(firstDifference(transfer::resample(src.effectWorld(), width, height, depth), want),
              "");
  }
}

}  // namespace
}  // namespace pfhost
