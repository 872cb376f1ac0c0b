// Dots far larger than the world: they must fill it without overrunning a table, converting
// out of range or walking sub-rows nobody sees, and circles keep a bounded vertex list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "RasterTestSupport.h"
#include "raster/HalfDegreeTables.h"

using namespace dotscreen::raster;

namespace {

using namespace rastertest;

PlacedShape<Pixel8> dot(double x, double y, double w, double h, double rotation,
                        std::int32_t shape) {
  return PlacedShape<Pixel8>{x, y, kCoverageColor, w, h, rotation, shape};
}

// Pixels whose coverage differs from the expected one, at most a few reported.
template <class Expected>
void expectCoverage(const TestWorld<Pixel8>& world, Expected expected) {
  std::int32_t wrong = 0;
  for (std::int32_t y = 0; y < world.height(); ++y) {
    for (std::int32_t x = 0; x < world.width(); ++x) {
      const std::int32_t want = expected(x, y);
      if (world.at(x, y).alpha != want && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") has coverage "
                      << int{world.at(x, y).alpha} << ", expected " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

const char* shapeName(std::int32_t shape) {
  static const char* const names[] = {"circle", "square", "round square",
                                      "cross",  "star",   "diamond"};
  return names[shape - 1];
}

// Centred on a 64 x 64 world, each shape's middle covers all of it.
TEST(HugeDot, CoversTheWholeWorldAtAnySize) {
  for (double size : {1e9, 1e12, 1e300}) {
    for (std::int32_t shape = 1; shape <= 6; ++shape) {
      for (double rotation : {0.0, 0.7}) {
        SCOPED_TRACE(::testing::Message()
                     << shapeName(shape) << " of " << size << " turned by " << rotation);
        TestWorld<Pixel8> world(64, 64);
        DotCanvas<Pixel8> canvas(world);
        fillShape(canvas, dot(32, 32, size, size * 0.8, rotation, shape));
        expectCoverage(world, [](std::int32_t, std::int32_t) { return 64; });
        if (shape == 1) {
          EXPECT_LE(canvas.rasterizer.vertices.size(), 720u);
        }
      }
    }
  }
}

// Huge outlines whose edges cross the world: the edge lands where a small outline's would.
TEST(HugeDot, EdgesInsideTheWorldStayInPlace) {
  const double big = 1e9;
  struct Case {
    const char* what;
    PlacedShape<Pixel8> dot;
    std::int32_t (*coverage)(std::int32_t x, std::int32_t y);
  };
  const Case cases[] = {
      // Left side at x = 20.5: pixel 20 half covered.
      {"square, left side in the world", dot(20.5 + big / 2, 32, big, big, 0.0, 2),
       [](std::int32_t x, std::int32_t) { return x < 20    ? 0
                                                 : x == 20 ? 32
                                                           : 64; }},
      // Top side at y = 40.25, running on 1e9 pixels below the world.
      {"square, top side in the world", dot(32, 40.25 + big / 2, big, big, 0.0, 2),
       [](std::int32_t, std::int32_t y) { return y < 40    ? 0
                                                 : y == 40 ? 48
                                                           : 64; }},
      // Bottom side at y = 10.5, coming from 1e9 pixels above the world.
      {"square, bottom side in the world", dot(32, 10.5 - big / 2, big, big, 0.0, 2),
       [](std::int32_t, std::int32_t y) { return y < 10    ? 64
                                                 : y == 10 ? 32
                                                           : 0; }},
      // The cross's vertical arm from x = 0.35 big + left to 0.65 big + left: its right
      // side at x = 30, the horizontal arm far below.
      // The general filler also covers the sub-sample column its right edge ends in.
      {"cross, right side of its upper arm", dot(30 - 0.15 * big, 32 + 0.4 * big, big, big, 0.0, 4),
       [](std::int32_t x, std::int32_t) { return x < 30    ? 64
                                                 : x == 30 ? 8
                                                           : 0; }},
      {"square wholly above the world", dot(32, -big, big, big, 0.0, 2),
       [](std::int32_t, std::int32_t) { return 0; }},
      {"cross wholly below the world", dot(32, 64 + big, big, big, 0.3, 4),
       [](std::int32_t, std::int32_t) { return 0; }},
      {"star wholly right of the world", dot(64 + big, 32, big, big, 0.3, 5),
       [](std::int32_t, std::int32_t) { return 0; }},
      {"circle wholly left of the world", dot(-big, 32, big, big, 0.0, 1),
       [](std::int32_t, std::int32_t) { return 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld<Pixel8> world(64, 64);
    DotCanvas<Pixel8> canvas(world);
    fillShape(canvas, c.dot);
    expectCoverage(world, c.coverage);
  }
}

// The circle builder before it took each half-degree index once: one vertex per step of
// the accumulated angle, repeated indices included, under the transform a placed dot gets.
void fillCircleWithRepeats(DotCanvas<Pixel8>& canvas, const PlacedShape<Pixel8>& d) {
  const double s = std::sin(d.rotation);
  const double k = std::cos(d.rotation);
  canvas.transform = CanvasTransform{k, -s, d.x, s, k, d.y};
  const CanvasTransform& m = canvas.transform;
  const double x1 = (d.height * m.b + d.width * m.a) + m.tx;
  const double y1 = (d.height * m.d + d.width * m.c) + m.ty;
  const double length = std::sqrt((x1 - m.tx) * (x1 - m.tx) + (y1 - m.ty) * (y1 - m.ty));
  const auto n = static_cast<std::int32_t>(length * 6.283185307179586 * 0.125);
  ASSERT_GT(n, 720);
  const double step = 720.0 / n;
  PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
  r.clearOutline();
  double t = 0.0;
  std::size_t repeats = 0;
  std::size_t previous = 720;
  for (std::int32_t v = 0; v < n; ++v) {
    const auto i = static_cast<std::size_t>(t);
    repeats += i == previous;
    previous = i;
    r.addVertex(kHalfDegreeCos[i] * (d.width * 0.5), kHalfDegreeSin[i] * (d.height * 0.5));
    t = t + step;
  }
  EXPECT_GT(repeats, 0u);
  canvas.color = d.color;
  r.fillOutline();
  canvas.transform = CanvasTransform{};
}

// Circles of 1000 pixels and more repeat table indices, and the circle builder keeps the repeats.
// Beyond a million vertices it takes each index once instead; dropping the repeats leaves every
// pixel as it was, in either filler (a round circle is convex; a flat one crossing the
// world far off its centre still is, and both are also compared through the general one).
TEST(HugeDot, CircleWithoutRepeatedIndicesFillsTheSame) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int n = 0; n < 60; ++n) {
    SCOPED_TRACE(n);
    const double w = 1000.0 + 3000.0 * unit(rng);
    const double h = n % 3 == 0 ? w : w * (0.2 + unit(rng));
    const double rotation = n % 4 == 0 ? 0.0 : 6.283185307179586 * unit(rng);
    // Centres from the middle of the world out to where only the rim crosses it.
    const double reach = 0.5 * w * unit(rng);
    const double x = 40 + reach * std::cos(rotation * 3), y = 40 + reach * std::sin(rotation * 3);
    const PlacedShape<Pixel8> d = dot(x, y, w, h, rotation, 1);

    using Outline = std::vector<std::pair<double, double>>;
    const auto outlineOf = [](const DotCanvas<Pixel8>& canvas) {
      Outline points;
      for (const OutlineVertex& v : canvas.rasterizer.vertices) points.emplace_back(v.x, v.y);
      return points;
    };
    TestWorld<Pixel8> drawn(80, 80);
    TestWorld<Pixel8> deduplicated(80, 80);
    TestWorld<Pixel8> repeated(80, 80);
    DotCanvas<Pixel8> c(drawn);
    fillShape(c, d);
    DotCanvas<Pixel8> b(repeated);
    fillCircleWithRepeats(b, d);
    const Outline twice = outlineOf(b);
    ASSERT_EQ(outlineOf(c), twice);
    Outline once = twice;
    once.erase(std::unique(once.begin(), once.end()), once.end());
    EXPECT_LE(once.size(), 720u);
    DotCanvas<Pixel8> a(deduplicated);
    {
      const double s = std::sin(rotation), k = std::cos(rotation);
      a.transform = CanvasTransform{k, -s, x, s, k, y};
      a.color = d.color;
      a.rasterizer.clearOutline();
      for (const auto& [px, py] : once) a.rasterizer.addVertex(px, py);
      a.rasterizer.fillOutline();
    }
    for (std::int32_t py = 0; py < 80; ++py) {
      for (std::int32_t px = 0; px < 80; ++px) {
        ASSERT_EQ(deduplicated.at(px, py), repeated.at(px, py)) << px << ", " << py;
      }
    }

    // The same two outlines through the general filler.
    const auto fillGeneral = [&](TestWorld<Pixel8>& world, const Outline& points) {
      DotCanvas<Pixel8> canvas(world);
      canvas.color = kCoverageColor;
      const double s = std::sin(rotation), k = std::cos(rotation);
      canvas.transform = CanvasTransform{k, -s, x, s, k, y};
      PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
      r.clearOutline();
      for (const auto& [px, py] : points) r.addVertex(px, py);
      r.transformVertices();
      r.fillGeneral();
    };
    TestWorld<Pixel8> generalOnce(80, 80);
    TestWorld<Pixel8> generalTwice(80, 80);
    fillGeneral(generalOnce, once);
    fillGeneral(generalTwice, twice);
    for (std::int32_t py = 0; py < 80; ++py) {
      for (std::int32_t px = 0; px < 80; ++px) {
        ASSERT_EQ(generalOnce.at(px, py), generalTwice.at(px, py)) << px << ", " << py;
      }
    }
  }
}

}  // namespace
