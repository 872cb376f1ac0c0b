// The host's pixel operations: fill per depth, exact and scaled copies, in-front transfers
// through masks.
#include <gtest/gtest.h>

#include "Transfer.h"
#include "support/PixelPrinters.h"

namespace pfhost {
namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

TEST(Transfer, FillConvertsTheColourToEachDepth) {
  const PF_Pixel color{255, 128, 1, 0};
  World w8(3, 2, Depth::Bits8), w16(3, 2, Depth::Bits16), w32(3, 2, Depth::Bits32);
  for (World* w : {&w8, &w16, &w32})
    ASSERT_EQ(transfer::fill(color, nullptr, w->effectWorld()), PF_Err_NONE);
  EXPECT_EQ(w8.at<Pixel8>(2, 1), (Pixel8{255, 128, 1, 0}));
  // round(c * 32768 / 255): 128 -> 16448.25 -> 16448, 1 -> 128.5 -> 129.
  EXPECT_EQ(w16.at<Pixel16>(2, 1), (Pixel16{32768, 16448, 129, 0}));
  EXPECT_EQ(w32.at<Pixel32>(2, 1), (Pixel32{1.0f, 128 / 255.0f, 1 / 255.0f, 0.0f}));
}

TEST(Transfer, FillClipsItsRectangleToTheWorld) {
  World w(4, 4, Depth::Bits8);
  const PF_Rect rect{-2, 3, 1, 9};  // top, left, bottom, right
  ASSERT_EQ(transfer::fill({255, 9, 9, 9}, &rect, w.effectWorld()), PF_Err_NONE);
  for (A_long y = 0; y < 4; ++y)
    for (A_long x = 0; x < 4; ++x)
      EXPECT_EQ(w.at<Pixel8>(x, y).alpha, (x == 3 && y == 0) ? 255 : 0) << x << "," << y;
}

World numbered(A_long width, A_long height) {
  World w(width, height, Depth::Bits8);
  for (A_long y = 0; y < height; ++y)
    for (A_long x = 0; x < width; ++x)
      w.at<Pixel8>(x, y) = {255, static_cast<A_u_char>(x), static_cast<A_u_char>(y),
                            static_cast<A_u_char>(10 * y + x)};
  return w;
}

TEST(Transfer, CopyOfEqualSizesIsExactAtAnOffset) {
  const World src = numbered(4, 4);
  World dst(4, 4, Depth::Bits8);
  const PF_Rect from{1, 1, 3, 3};
  const PF_Rect to{0, 2, 2, 4};
  ASSERT_EQ(
      transfer::copy(src.effectWorld(), dst.effectWorld(), &from, &to, transfer::Filter::Nearest),
      PF_Err_NONE);
  EXPECT_EQ(dst.at<Pixel8>(2, 0), src.at<Pixel8>(1, 1));
  EXPECT_EQ(dst.at<Pixel8>(3, 1), src.at<Pixel8>(2, 2));
  EXPECT_EQ(dst.at<Pixel8>(1, 0), (Pixel8{0, 0, 0, 0}));
  World same(4, 4, Depth::Bits8);
  ASSERT_EQ(transfer::copy(src.effectWorld(), same.effectWorld(), nullptr, nullptr,
                           transfer::Filter::Bilinear),
            PF_Err_NONE);
  EXPECT_EQ(same, src);
}

TEST(Transfer, CopyScalesByNearestWhenSizesDiffer) {
  const World src = numbered(2, 2);
  World dst(4, 4, Depth::Bits8);
  ASSERT_EQ(transfer::copy(src.effectWorld(), dst.effectWorld(), nullptr, nullptr,
                           transfer::Filter::Nearest),
            PF_Err_NONE);
  for (A_long y = 0; y < 4; ++y)
    for (A_long x = 0; x < 4; ++x)
      EXPECT_EQ(dst.at<Pixel8>(x, y), src.at<Pixel8>(x / 2, y / 2)) << x << "," << y;
  World down(1, 1, Depth::Bits8);
  const World big = numbered(4, 4);
  ASSERT_EQ(transfer::copy(big.effectWorld(), down.effectWorld(), nullptr, nullptr,
                           transfer::Filter::Nearest),
            PF_Err_NONE);
  EXPECT_EQ(down.at<Pixel8>(0, 0), big.at<Pixel8>(2, 2));
}

TEST(Transfer, CopyHqBlendsNeighboursAndConvertsDepth) {
  World src(2, 1, Depth::Bits8);
  src.at<Pixel8>(0, 0) = {255, 0, 0, 0};
  src.at<Pixel8>(1, 0) = {255, 200, 0, 0};
  World dst(4, 1, Depth::Bits8);
  ASSERT_EQ(transfer::copy(src.effectWorld(), dst.effectWorld(), nullptr, nullptr,
                           transfer::Filter::Bilinear),
            PF_Err_NONE);
  // Centres 0.25, 0.75 of the source pixel grid -> weights 1, .75, .25, 0 of the left pixel.
  EXPECT_EQ(dst.at<Pixel8>(0, 0).red, 0);
  EXPECT_EQ(dst.at<Pixel8>(1, 0).red, 50);
  EXPECT_EQ(dst.at<Pixel8>(2, 0).red, 150);
  EXPECT_EQ(dst.at<Pixel8>(3, 0).red, 200);
  World deep(2, 1, Depth::Bits16);
  ASSERT_EQ(transfer::copy(src.effectWorld(), deep.effectWorld(), nullptr, nullptr,
                           transfer::Filter::Bilinear),
            PF_Err_NONE);
  EXPECT_EQ(deep.at<Pixel16>(1, 0), (Pixel16{32768, 25700, 0, 0}));  // round(200 * 32768 / 255)
}

PF_CompositeMode inFront() {
  PF_CompositeMode mode{};
  mode.xfer = PF_Xfer_IN_FRONT;
  mode.opacity = 255;
  mode.opacitySu = 32768;
  return mode;
}

TEST(Transfer, InFrontCompositesStraightAlphaThroughTheMask) {
  World src(1, 1, Depth::Bits8), maskWorld(1, 1, Depth::Bits8);
  src.at<Pixel8>(0, 0) = {255, 200, 100, 0};
  maskWorld.at<Pixel8>(0, 0) = {51, 0, 0, 0};  // 20 %
  PF_MaskWorld mask{};
  mask.mask = maskWorld.effectWorld();
  PF_MaskWorld inverted = mask;
  inverted.what_is_mask = PF_MaskFlag_INVERTED;
  PF_MaskWorld empty{};  // no world: nothing of the source shows
  PF_MaskWorld emptyInverted{};
  emptyInverted.what_is_mask = PF_MaskFlag_INVERTED;
  PF_MaskWorld shifted = mask;
  shifted.offset = {1, 0};  // v, h: the mask lies below the pixel
  const struct {
    const char* what;
    const PF_MaskWorld* mask;
    Pixel8 dst, expected;
  } cases[] = {
      {"no mask, opaque source replaces", nullptr, {255, 0, 0, 255}, {255, 200, 100, 0}},
      {"mask 20 % over opaque", &mask, {255, 0, 0, 250}, {255, 40, 20, 200}},
      {"inverted mask 80 %", &inverted, {255, 0, 0, 250}, {255, 160, 80, 50}},
      {"empty mask hides", &empty, {255, 1, 2, 3}, {255, 1, 2, 3}},
      {"inverted empty mask shows", &emptyInverted, {255, 1, 2, 3}, {255, 200, 100, 0}},
      {"outside the shifted mask hides", &shifted, {255, 1, 2, 3}, {255, 1, 2, 3}},
      {"over alpha 0 keeps the source colour", &mask, {0, 9, 9, 9}, {51, 200, 100, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World dst(1, 1, Depth::Bits8);
    dst.at<Pixel8>(0, 0) = c.dst;
    ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), inFront(),
                                     c.mask, 0, 0, dst.effectWorld()),
              PF_Err_NONE);
    EXPECT_EQ(dst.at<Pixel8>(0, 0), c.expected);
  }
}

TEST(Transfer, InFrontOverTransparentGivesTheSourcePixelExactly) {
  World src(2, 1, Depth::Bits32), dst(2, 1, Depth::Bits32);
  src.at<Pixel32>(0, 0) = {0.3f, 0.123456f, 1.5f, 0.7f};
  src.at<Pixel32>(1, 0) = {1.0f, 0.1f, 0.2f, 0.3f};
  ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), inFront(),
                                   nullptr, 0, 0, dst.effectWorld()),
            PF_Err_NONE);
  EXPECT_EQ(dst, src);
}

TEST(Transfer, InFrontHalfOverHalfAtSixteenBits) {
  World src(1, 1, Depth::Bits16), dst(1, 1, Depth::Bits16);
  src.at<Pixel16>(0, 0) = {16384, 32768, 0, 0};
  dst.at<Pixel16>(0, 0) = {16384, 0, 32768, 0};
  ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, src.effectWorld(), inFront(),
                                   nullptr, 0, 0, dst.effectWorld()),
            PF_Err_NONE);
  // alpha .5 + .5 * .5 = .75; red = .5 / .75, green = .25 / .75.
  EXPECT_EQ(dst.at<Pixel16>(0, 0), (Pixel16{24576, 21845, 10923, 0}));
}

TEST(Transfer, InFrontPlacesAndClipsTheSourceRectangle) {
  const World src = numbered(3, 3);
  World dst(3, 3, Depth::Bits8);
  const PF_Rect from{1, 1, 3, 3};
  ASSERT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, &from, src.effectWorld(), inFront(),
                                   nullptr, 2, -1, dst.effectWorld()),
            PF_Err_NONE);
  EXPECT_EQ(dst.at<Pixel8>(2, 0), src.at<Pixel8>(1, 2));
  for (A_long y = 0; y < 3; ++y)
    for (A_long x = 0; x < 3; ++x) {
      if (x != 2 || y != 0) {
        EXPECT_EQ(dst.at<Pixel8>(x, y).alpha, 0) << x << "," << y;
      }
    }
}

TEST(Transfer, RefusesWhatItCannotDo) {
  World a(2, 2, Depth::Bits8), b(2, 2, Depth::Bits16);
  PF_CompositeMode copyMode = inFront();
  copyMode.xfer = PF_Xfer_COPY;
  EXPECT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, a.effectWorld(), copyMode,
                                   nullptr, 0, 0, a.effectWorld()),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(transfer::transferRect(PF_MF_Alpha_STRAIGHT, nullptr, a.effectWorld(), inFront(),
                                   nullptr, 0, 0, b.effectWorld()),
            PF_Err_BAD_CALLBACK_PARAM);
  PF_EffectWorld noData = a.effectWorld();
  noData.data = nullptr;
  EXPECT_EQ(transfer::fill({255, 0, 0, 0}, nullptr, noData), PF_Err_BAD_CALLBACK_PARAM);
}

}  // namespace
}  // namespace pfhost
