// Laying a straight-alpha world over a colour, at each depth.
#include <gtest/gtest.h>

#include "Flattening.h"
#include "support/PixelPrinters.h"

namespace {

using pfhost::Depth;
using pfhost::World;

TEST(Flattening, EachDepthMixesByAlphaAndEndsOpaque) {
  // Red 200 at alpha 0, 128 and 255 over (10, 100, 250): 8-bit rounds to nearest.
  World w8(3, 1, Depth::Bits8);
  for (A_long x = 0; x < 3; ++x)
    w8.at<PF_Pixel>(x, 0) = PF_Pixel{static_cast<A_u_char>(x == 0   ? 0
                                                           : x == 1 ? 128
                                                                    : 255),
                                     200, 0, 0};
  EXPECT_TRUE(frontend::hasTransparency(w8));
  const World f8 = frontend::flattenedOver(w8, PF_Pixel{255, 10, 100, 250});
  EXPECT_EQ(f8.at<PF_Pixel>(0, 0), (PF_Pixel{255, 10, 100, 250}));
  // 200·128/255 + 10·127/255 = 105.4, 100·127/255 = 49.8, 250·127/255 = 124.5
  EXPECT_EQ(f8.at<PF_Pixel>(1, 0), (PF_Pixel{255, 105, 50, 125}));
  EXPECT_EQ(f8.at<PF_Pixel>(2, 0), (PF_Pixel{255, 200, 0, 0}));
  EXPECT_FALSE(frontend::hasTransparency(f8));

  // 16-bit: white is 32768; half alpha over white.
  World w16(1, 1, Depth::Bits16);
  w16.at<PF_Pixel16>(0, 0) = PF_Pixel16{16384, 0, 32768, 1000};
  const World f16 = frontend::flattenedOver(w16, PF_Pixel{255, 255, 255, 255});
  EXPECT_EQ(f16.at<PF_Pixel16>(0, 0), (PF_Pixel16{32768, 16384, 32768, 16884}));

  // Float: an alpha past 1 covers the background, a negative one leaves it.
  World w32(2, 1, Depth::Bits32);
  w32.at<PF_PixelFloat>(0, 0) = PF_PixelFloat{1.5f, 0.25f, 0.5f, 2.0f};
  w32.at<PF_PixelFloat>(1, 0) = PF_PixelFloat{-0.5f, 0.25f, 0.5f, 2.0f};
  const World f32 = frontend::flattenedOver(w32, PF_Pixel{255, 0, 0, 255});
  EXPECT_EQ(f32.at<PF_PixelFloat>(0, 0), (PF_PixelFloat{1.0f, 0.25f, 0.5f, 2.0f}));
  EXPECT_EQ(f32.at<PF_PixelFloat>(1, 0), (PF_PixelFloat{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(Flattening, AnOpaqueWorldHasNoTransparency) {
  World w(2, 2, Depth::Bits16);
  for (A_long y = 0; y < 2; ++y)
    for (A_long x = 0; x < 2; ++x) w.at<PF_Pixel16>(x, y) = PF_Pixel16{32768, 1, 2, 3};
  EXPECT_FALSE(frontend::hasTransparency(w));
  w.at<PF_Pixel16>(1, 1).alpha = 32767;
  EXPECT_TRUE(frontend::hasTransparency(w));
}

}  // namespace
