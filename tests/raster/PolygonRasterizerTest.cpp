// Outline transform and classification of the polygon rasterizer.
#include "raster/PolygonRasterizer.h"

#include <gtest/gtest.h>

#include <random>

#include "RasterTestSupport.h"

using namespace dotscreen::raster;

namespace {

using namespace rastertest;
using AEUtil::Pixel16;
using AEUtil::Pixel32;

// The identity transform is copied; the full formula with the same numbers must give the
// same world coordinates for every finite vertex.
TEST(PolygonRasterizer, IdentityShortcutMatchesTheFullFormula) {
  TestWorld<Pixel8> world(4, 4);
  DotCanvas<Pixel8> canvas(world);
  PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
  const CanvasTransform m;
  ASSERT_TRUE(m.isIdentity());
  for (int n = 0; n < 2000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
    r.clearOutline();
    for (int i = 0; i < 12; ++i) r.addVertex(coord(rng), coord(rng) * (i % 3 == 0 ? 1e-7 : 1.0));
    r.transformVertices();
    for (const OutlineVertex& v : r.vertices) {
      ASSERT_EQ(v.tx, (v.y * m.b + v.x * m.a) + m.tx);
      ASSERT_EQ(v.ty, (v.y * m.d + v.x * m.c) + m.ty);
    }
  }
}

TEST(PolygonRasterizer, TransformAppliesInItsOrder) {
  TestWorld<Pixel8> world(4, 4);
  DotCanvas<Pixel8> canvas(world);
  canvas.transform = CanvasTransform{2.0, 0.5, 10.0, -1.0, 3.0, 20.0};
  PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
  r.clearOutline();
  r.addVertex(1.0, 2.0);
  r.transformVertices();
  EXPECT_EQ(r.vertices[0].tx, 2.0 * 1.0 + 0.5 * 2.0 + 10.0);
  EXPECT_EQ(r.vertices[0].ty, -1.0 * 1.0 + 3.0 * 2.0 + 20.0);
}

struct ClassifyCase {
  const char* what;
  std::initializer_list<std::pair<double, double>> outline;
  bool convex;
  std::int32_t turns;
};

TEST(PolygonRasterizer, ClassifiesOutlines) {
  const ClassifyCase cases[] = {
      {"square, clockwise", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, 2},
      {"square, counter-clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true, 2},
      {"triangle", {{0, 0}, {4, 2}, {1, 5}}, true, 2},
      {"collinear points record no turn", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, true, 2},
      {"flat outline", {{0, 1}, {4, 1}, {2, 1}}, true, 1},
      {"arrow head", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, false, 2},
      {"zigzag bottom", {{0, 0}, {6, 0}, {6, 4}, {4, 2}, {2, 4}, {0, 2}}, false, 4},
      {"pentagram", {{0, -5}, {-3, 4}, {5, -1.5}, {-5, -1.5}, {3, 4}}, true, 4},
      // The closing edge is flat: the first direction comes from the edge after it, so the
      // two downward edges on either side of it do not count as a turn.
      {"flat closing edge between two falls",
       {{2, 2}, {2, 4}, {0, 4}, {0, 0}, {1, 0}, {1, 2}},
       false,
       2},
  };
  TestWorld<Pixel8> world(4, 4);
  DotCanvas<Pixel8> canvas(world);
  PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
  for (const ClassifyCase& c : cases) {
    SCOPED_TRACE(c.what);
    r.clearOutline();
    for (const auto& [x, y] : c.outline) r.addVertex(x, y);
    r.transformVertices();
    EXPECT_EQ(r.isConvex(), c.convex);
    EXPECT_EQ(r.countVerticalTurns(), c.turns);
  }
}

}  // namespace
