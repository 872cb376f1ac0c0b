// Dot outlines: vertex counts and positions of the builders, placed as a dot is.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RasterTestSupport.h"
#include "raster/HalfDegreeTables.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

using namespace dotscreen::raster;

namespace {

using namespace rastertest;

PlacedShape<Pixel8> dot(double x, double y, double w, double h, double rotation,
                        std::int32_t shape) {
  return PlacedShape<Pixel8>{x, y, Pixel8{255, 255, 255, 255}, w, h, rotation, shape};
}

struct CircleCase {
  const char* what;
  double w, h;
  std::size_t count;
  std::vector<std::size_t> firstIndices;
  std::size_t lastIndex;
};

TEST(DotOutline, CircleVertexCountsAndTableIndices) {
  const CircleCase cases[] = {
      {"w = h = 5: an octagon", 5, 5, 8, {0, 90, 180, 270, 360, 450, 540, 630}, 630},
      {"w = h = 40", 40, 40, 44, {0, 16, 32, 49, 65, 81, 98, 114}, 703},
      {"w = 100, h = 50", 100, 50, 87, {0, 8, 16}, 711},
      {"w = h = 700: repeated indices", 700, 700, 777, {0, 0, 1, 2, 3}, 719},
  };
  TestWorld<Pixel8> world(64, 64);
  DotCanvas<Pixel8> canvas(world);
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.what);
    fillShape(canvas, dot(30, 20, c.w, c.h, 0.7, 1));
    const std::vector<OutlineVertex>& v = canvas.rasterizer.vertices;
    ASSERT_EQ(v.size(), c.count);
    for (std::size_t k = 0; k < c.firstIndices.size(); ++k) {
      SCOPED_TRACE(k);
      const std::size_t i = c.firstIndices[k];
      EXPECT_EQ(v[k].x, kHalfDegreeCos[i] * (c.w * 0.5));
      EXPECT_EQ(v[k].y, kHalfDegreeSin[i] * (c.h * 0.5));
    }
    EXPECT_EQ(v.back().x, kHalfDegreeCos[c.lastIndex] * (c.w * 0.5));
    EXPECT_EQ(v.back().y, kHalfDegreeSin[c.lastIndex] * (c.h * 0.5));
  }
  EXPECT_EQ(canvas.rasterizer.vertices.front().x, 350.0);
}

// The vertex count follows the transformed size, so a pre-scaled transform adds vertices.
TEST(DotOutline, CircleCountFollowsTheTransform) {
  TestWorld<Pixel8> world(8, 8);
  DotCanvas<Pixel8> canvas(world);
  canvas.transform.a = canvas.transform.d = 10.0;
  canvas.addCircle(0, 0, 4, 4);  // 40 x 40 on screen
  EXPECT_EQ(canvas.rasterizer.vertices.size(), 44u);
}

TEST(DotOutline, RoundSquareHas48VerticesWithNearDuplicates) {
  TestWorld<Pixel8> world(100, 100);
  DotCanvas<Pixel8> canvas(world);
  for (double size : {0.5, 3.0, 17.0, 250.0}) {
    SCOPED_TRACE(size);
    fillShape(canvas, dot(50, 50, size, size * 0.75, 0.3, 3));
    const std::vector<OutlineVertex>& v = canvas.rasterizer.vertices;
    ASSERT_EQ(v.size(), 48u);
    // Each arc starts on the end of the straight edge before it: vertices 1/2, 13/14,
    // 25/26 and 37/38 nearly coincide.
    for (std::size_t i : {1u, 13u, 25u, 37u}) {
      EXPECT_NEAR(v[i].x, v[i + 1].x, 1e-12 * size);
      EXPECT_NEAR(v[i].y, v[i + 1].y, 1e-12 * size);
    }
  }
  const std::vector<OutlineVertex>& v = canvas.rasterizer.vertices;
  EXPECT_EQ(v[0].x, -125.0 + 0.2 * 250.0);  // (X1, T)
  EXPECT_EQ(v[0].y, -93.75);
}

TEST(DotOutline, CrossStarAndDiamondVertices) {
  TestWorld<Pixel8> world(8, 8);
  DotCanvas<Pixel8> canvas(world);
  const auto& v = canvas.rasterizer.vertices;

  canvas.addCross(0, 0, 40, 20);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].x, -20 + 0.35 * 40);
  EXPECT_EQ(v[1].x, -20 + 0.6499999999999999 * 40);
  EXPECT_EQ(v[3].x, 20.0);
  EXPECT_EQ(v[4].y, -10 + 0.6499999999999999 * 20);

  canvas.addStar(0, 0, 40, 20);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].x, 0.0);
  EXPECT_EQ(v[0].y, -10.0);
  EXPECT_EQ(v[1].x, -std::cos(0.9424777960769379) * 20);
  EXPECT_EQ(v[2].y, -std::sin(0.3141592653589793) * 10);
  EXPECT_EQ(v[4].y, std::sin(0.9424777960769379) * 10);

  canvas.addDiamond(40, 20);
  ASSERT_EQ(v.size(), 4u);
  const double diamond[4][2] = {{0, -10}, {20, 0}, {0, 10}, {-20, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, diamond[i][0]);
    EXPECT_EQ(v[i].y, diamond[i][1]);
  }
}

// A negative size mirrors the outline instead of being rejected.
TEST(DotOutline, NegativeSizeMirrorsTheSquare) {
  TestWorld<Pixel8> mirrored(20, 20);
  TestWorld<Pixel8> plain(20, 20);
  DotCanvas<Pixel8> a(mirrored);
  DotCanvas<Pixel8> b(plain);
  fillShape(a, dot(10, 10, -6, 4, 0.0, 2));
  fillShape(b, dot(10, 10, 6, 4, 0.0, 2));
  for (std::int32_t y = 0; y < 20; ++y) {
    for (std::int32_t x = 0; x < 20; ++x) ASSERT_EQ(mirrored.at(x, y), plain.at(x, y));
  }
  EXPECT_EQ(plain.at(10, 10).alpha, 255);
}

}  // namespace
