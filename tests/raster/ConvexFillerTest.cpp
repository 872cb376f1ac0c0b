// The convex filler: coverage of simple outlines, clipping, routing, full-pixel columns.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RasterTestSupport.h"
#include "raster/SpanCoverage.h"

using namespace dotscreen::raster;

namespace {

using namespace rastertest;

TEST(ConvexFiller, AxisAlignedSquareCoverageBlock) {
  TestWorld<Pixel8> world(30, 30);
  DotCanvas<Pixel8> canvas(world);
  canvas.color = kCoverageColor;
  canvas.addSquare(10, 10, 10, 10);
  for (std::int32_t y = 0; y < 30; ++y) {
    for (std::int32_t x = 0; x < 30; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
      ASSERT_EQ(world.at(x, y).alpha, inside ? 64 : 0) << x << ", " << y;
    }
  }
  EXPECT_EQ(world.at(15, 15), (Pixel8{64, 255, 255, 255}));
}

// Coverage per pixel row for outlines given in world pixels, through both fillers where
// they agree and each where they differ.
struct RowCase {
  const char* what;
  Filler filler;
  std::initializer_list<std::pair<double, double>> outline;
  std::int32_t row;
  std::int32_t expected[4];  // coverage of pixels 9..12 of that row
};

TEST(ConvexFiller, RowCoverageOfBarsAndPartialRows) {
  const RowCase cases[] = {
      {"1-pixel bar, convex",
       Filler::Convex,
       {{10.5, 2}, {11.5, 2}, {11.5, 6}, {10.5, 6}},
       3,
       {0, 32, 32, 0}},
      {"1-pixel bar, general: inclusive span (84, 92)",
       Filler::General,
       {{10.5, 2}, {11.5, 2}, {11.5, 6}, {10.5, 6}},
       3,
       {0, 32, 40, 0}},
      {"bar to 12.0, general: span (84, 96)",
       Filler::General,
       {{10.5, 2}, {12.0, 2}, {12.0, 6}, {10.5, 6}},
       3,
       {0, 32, 64, 8}},
      {"last row ends mid-row, convex",
       Filler::Convex,
       {{9, 1}, {13, 1}, {13, 3.5}, {9, 3.5}},
       3,
       {32, 32, 32, 32}},
      {"last row ends mid-row, general",
       Filler::General,
       {{9, 1}, {13, 1}, {13, 3.5}, {9, 3.5}},
       3,
       {32, 32, 32, 32}},
      {"first row starts mid-row, convex",
       Filler::Convex,
       {{9, 1.25}, {13, 1.25}, {13, 3}, {9, 3}},
       1,
       {48, 48, 48, 48}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld<Pixel8> world(16, 8);
    DotCanvas<Pixel8> canvas(world);
    canvas.color = kCoverageColor;
    fillWith(canvas, c.filler, c.outline);
    for (std::int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(world.at(9 + i, c.row).alpha, c.expected[i]) << 9 + i;
    }
  }
}

TEST(ConvexFiller, OutlinesOffTheWorldCompositeNothing) {
  struct Case {
    const char* what;
    double x, y;
  };
  const Case cases[] = {{"above", 10, -15},
                        {"below", 10, 32},
                        {"left", -15, 10},
                        {"right", 33, 10},
                        {"far above-left", -1000, -1000}};
  for (Filler filler : {Filler::Convex, Filler::General}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fillerName(filler));
      SCOPED_TRACE(c.what);
      TestWorld<Pixel8> world(30, 30);
      DotCanvas<Pixel8> canvas(world);
      canvas.color = kCoverageColor;
      fillWith(canvas, filler,
               {{c.x, c.y}, {c.x + 12, c.y}, {c.x + 12, c.y + 12}, {c.x, c.y + 12}});
      EXPECT_EQ(touchedPixels(world), 0);
    }
  }
}

// Outlines crossing the world's edges are clipped to it (the sanitizer build checks that
// nothing outside is written); rows use rowbytes, not the width.
TEST(ConvexFiller, ClipsToTheWorld) {
  for (Filler filler : {Filler::Convex, Filler::General}) {
    SCOPED_TRACE(fillerName(filler));
    TestWorld<Pixel8> world(10, 10, 3);
    DotCanvas<Pixel8> canvas(world);
    canvas.color = kCoverageColor;
    fillWith(canvas, filler, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    fillWith(canvas, filler, {{7, 7}, {15, 7}, {15, 15}, {7, 15}});
    // The general filler's inclusive span ends touch one more column right of the first.
    EXPECT_EQ(touchedPixels(world), filler == Filler::Convex ? 25 + 9 : 25 + 5 + 9);
    EXPECT_EQ(world.at(0, 0).alpha, 64);
    EXPECT_EQ(world.at(9, 9).alpha, 64);
    EXPECT_EQ(world.at(5, 5).alpha, 0);
  }
}

TEST(ConvexFiller, ShapesRouteToTheirFiller) {
  struct Case {
    const char* what;
    std::int32_t shape;
    bool convex;
  };
  const Case cases[] = {{"circle", 1, true},
                        {"square", 2, true},
                        {"diamond", 6, true},
                        {"cross", 4, false},
                        {"star", 5, false}};
  TestWorld<Pixel8> world(64, 64);
  DotCanvas<Pixel8> canvas(world);
  for (const Case& c : cases) {
    for (int degrees = 0; degrees < 360; degrees += 7) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(degrees);
      fillShape(canvas, PlacedShape<Pixel8>{32, 32, kCoverageColor, 20, 14,
                                            degrees * 0.017453292519943295, c.shape});
      const PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
      EXPECT_EQ(r.isConvex() && r.countVerticalTurns() == 2, c.convex);
      if (c.shape == 5) {
        EXPECT_TRUE(r.isConvex());  // all turns of one sign, yet four vertical turns
        EXPECT_EQ(r.countVerticalTurns(), 4);
      }
    }
  }
}

// Its near-duplicate vertices make the round square's route depend on rounding.
TEST(ConvexFiller, RoundSquareTakesEitherRoute) {
  TestWorld<Pixel8> world(64, 64);
  DotCanvas<Pixel8> canvas(world);
  int convex = 0;
  int general = 0;
  for (int degrees = 0; degrees < 360; ++degrees) {
    fillShape(canvas, PlacedShape<Pixel8>{32.3, 31.7, kCoverageColor, 10, 10,
                                          degrees * 0.017453292519943295, 3});
    const PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
    (r.isConvex() && r.countVerticalTurns() == 2 ? convex : general) += 1;
  }
  EXPECT_GT(convex, 0);
  EXPECT_GT(general, 0);
}

TEST(ConvexFiller, OutlinesOfFewerThanThreeVerticesDrawNothing) {
  TestWorld<Pixel8> world(10, 10);
  DotCanvas<Pixel8> canvas(world);
  canvas.color = kCoverageColor;
  PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
  r.clearOutline();
  r.addVertex(1, 1);
  r.addVertex(8, 8);
  r.fillOutline();
  EXPECT_EQ(touchedPixels(world), 0);
}

// The columns inside every sub-row's span, composited as 64 without counting, are exactly
// the columns whose count is 64.
TEST(ConvexFiller, FullColumnsMatchThePlainCount) {
  for (int n = 0; n < 4000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_int_distribution<std::int32_t> pos(-40, 120);
    std::uniform_int_distribution<std::int32_t> len(-3, 60);
    SubRowSpan spans[8];
    for (SubRowSpan& s : spans) {
      s.start = pos(rng);
      s.end = s.start + len(rng);
      if (rng() % 16 == 0) s = SubRowSpan{-1, -1};
    }
    const FullColumns full = fullCoverageColumns(spans);
    for (std::int32_t px = -8; px < 24; ++px) {
      const bool inFull = px >= full.first && px <= full.last;
      ASSERT_EQ(countCoverage(spans, px) == 64, inFull) << px;
    }
  }
}

// Coverage as the difference of border sums is the plain count, for spans reaching past
// either side of a column, inside it, empty, or marking an empty sub-row.
TEST(ConvexFiller, BorderSumsMatchThePlainCount) {
  for (int n = 0; n < 4000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_int_distribution<std::int32_t> pos(-8, 120);
    std::uniform_int_distribution<std::int32_t> len(-3, 60);
    SubRowSpan spans[8];
    for (SubRowSpan& s : spans) {
      s.start = pos(rng);
      s.end = s.start + len(rng);
      if (rng() % 16 == 0) s = SubRowSpan{-1, -1};
    }
    const CoverageBorders borders(spans);
    for (std::int32_t px = 0; px < 24; ++px) {
      ASSERT_EQ(borders.coveredBefore(8 * px + 8) - borders.coveredBefore(8 * px),
                countCoverage(spans, px))
          << px;
    }
  }
}

// Consecutive dots are independent: a fill leaves no spans behind for the next outline.
TEST(ConvexFiller, SpansDoNotCarryOverBetweenDots) {
  TestWorld<Pixel8> once(20, 20);
  TestWorld<Pixel8> after(20, 20);
  DotCanvas<Pixel8> a(once);
  DotCanvas<Pixel8> b(after);
  a.color = b.color = kCoverageColor;
  b.addSquare(2, 2.5, 15, 3);  // leaves spans for rows 2..5
  after.fill(Pixel8{});
  b.addCircle(10, 13.5, 7, 5);
  a.addCircle(10, 13.5, 7, 5);
  for (std::int32_t y = 0; y < 20; ++y) {
    for (std::int32_t x = 0; x < 20; ++x) ASSERT_EQ(after.at(x, y), once.at(x, y));
  }
  EXPECT_GT(touchedPixels(once), 0);
}

}  // namespace
