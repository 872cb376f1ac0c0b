// Drawing one laid-out dot: its outline placed at its centre and turned, in its colour, at
// every depth; zero sizes and unknown shapes draw nothing.
#include <gtest/gtest.h>

#include <vector>

#include "halftone/DotLayout.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

using namespace dotscreen::raster;
using namespace dotscreen::halftone;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

DotRecord<Pixel8> dot(double x, double y, double w, double h, double rotation, std::int32_t shape) {
  return DotRecord<Pixel8>{-1.0, x, y, Pixel8{255, 255, 255, 255}, w, h, rotation, shape};
}

bool isIdentity(const CanvasTransform& m) { return m.isIdentity(); }

TEST(DrawDot, RotatedSquareCorners) {
  TestWorld<Pixel8> world(100, 100);
  DotCanvas<Pixel8> canvas(world);
  drawDot(canvas, dot(50, 50, 20, 10, 1.5707963267948966, 2));
  const std::vector<OutlineVertex>& v = canvas.rasterizer.vertices;
  ASSERT_EQ(v.size(), 4u);
  // The convex filler leaves the world coordinates scaled to sub-samples.
  const double expected[4][2] = {{55, 40}, {55, 60}, {45, 60}, {45, 40}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(v[i].tx / 8, expected[i][0], 1e-12);
    EXPECT_NEAR(v[i].ty / 8, expected[i][1], 1e-12);
  }
  EXPECT_TRUE(isIdentity(canvas.transform));
}

TEST(DrawDot, ZeroSizeAndUnknownShapesDrawNothing) {
  struct Case {
    const char* what;
    double w, h;
    std::int32_t shape;
  };
  const Case cases[] = {{"zero width", 0.0, 10.0, 2},
                        {"zero height", 10.0, 0.0, 1},
                        {"shape 0", 10.0, 10.0, 0},
                        {"shape 7", 10.0, 10.0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld<Pixel8> world(20, 20);
    DotCanvas<Pixel8> canvas(world);
    canvas.color = Pixel8{1, 2, 3, 4};
    DotRecord<Pixel8> d = dot(10, 10, c.w, c.h, 0.5, c.shape);
    EXPECT_EQ(drawDot(canvas, d), 0);
    EXPECT_TRUE(isIdentity(canvas.transform));
    for (std::int32_t y = 0; y < 20; ++y) {
      for (std::int32_t x = 0; x < 20; ++x) ASSERT_EQ(world.at(x, y), Pixel8{});
    }
    // A zero-size dot leaves even the colour alone.
    if (c.shape == 1 || c.shape == 2) {
      EXPECT_EQ(canvas.color, (Pixel8{1, 2, 3, 4}));
    }
  }
}

template <class P>
class DrawDotTest : public ::testing::Test {};
using PixelTypes = ::testing::Types<Pixel8, Pixel16, Pixel32>;
TYPED_TEST_SUITE(DrawDotTest, PixelTypes);

// Every shape, at every depth: an opaque dot leaves its colour exactly at its centre and
// nothing far outside, and a half-covered edge pixel is partly transparent.
TYPED_TEST(DrawDotTest, OpaqueDotsTakeTheirColour) {
  using Traits = AEUtil::PixelTraits<TypeParam>;
  using C = typename Traits::Channel;
  const TypeParam color{static_cast<C>(Traits::kFull), static_cast<C>(Traits::kFull),
                        static_cast<C>(Traits::kFull / 2), 0};
  for (std::int32_t shape = 1; shape <= 6; ++shape) {
    SCOPED_TRACE(shape);
    TestWorld<TypeParam> world(40, 40, 1);
    DotCanvas<TypeParam> canvas(world);
    drawDot(canvas, DotRecord<TypeParam>{-1.0, 20.5, 20.5, color, 16, 16, 0.25, shape});
    EXPECT_EQ(world.at(20, 20), color);
    EXPECT_EQ(world.at(2, 2), TypeParam{});
    EXPECT_EQ(world.at(37, 37), TypeParam{});
  }
  TestWorld<TypeParam> world(20, 20);
  DotCanvas<TypeParam> canvas(world);
  drawDot(canvas, DotRecord<TypeParam>{-1.0, 10.0, 10.0, color, 8.0, 8.0, 0.0, 2});
  drawDot(canvas, DotRecord<TypeParam>{-1.0, 10.0, 15.0, color, 8.0, 1.0, 0.0, 2});
  EXPECT_EQ(world.at(10, 10), color);
  EXPECT_GT(world.at(10, 15).alpha, 0);
  EXPECT_LT(world.at(10, 15).alpha, color.alpha);
}

}  // namespace
