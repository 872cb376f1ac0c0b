// The general non-zero winding filler and its span accumulator.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "raster/SpanCoverage.h"

using namespace dotscreen::raster;

namespace {

using namespace rastertest;

TEST(GeneralFiller, StarFillsItsCentreAndPoints) {
  TestWorld<Pixel8> world(100, 100);
  DotCanvas<Pixel8> canvas(world);
  fillShape(canvas, PlacedShape<Pixel8>{50, 50, kCoverageColor, 40, 40, 0.0, 5});
  // The central pentagon has winding number 2 and must not be a hole.
  EXPECT_EQ(world.at(50, 50).alpha, 64);
  EXPECT_EQ(world.at(49, 51).alpha, 64);
  const double pi = 3.141592653589793;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // Points at -90, -18, 54, 126 and 198 degrees; the notches between them 36 degrees on.
    const double point = (-90.0 + 72.0 * k) * pi / 180.0;
    const double notch = point + 36.0 * pi / 180.0;
    const auto at = [&](double angle, double radius) {
      return world.at(static_cast<std::int32_t>(std::floor(50 + radius * std::cos(angle))),
                      static_cast<std::int32_t>(std::floor(50 + radius * std::sin(angle))));
    };
    EXPECT_EQ(at(point, 12.0).alpha, 64);
    EXPECT_EQ(at(notch, 12.0).alpha, 0);
  }
}

TEST(GeneralFiller, UnrotatedCrossFillsItsArms) {
  TestWorld<Pixel8> world(200, 200);
  DotCanvas<Pixel8> canvas(world);
  fillShape(canvas, PlacedShape<Pixel8>{100, 100, kCoverageColor, 40, 40, 0.0, 4});
  EXPECT_FALSE(canvas.rasterizer.isConvex());
  // Arms from 94 to 105.99999999999999: columns 94..105 whole; the inclusive span end
  // reaches one sub-sample into column 106.
  for (std::int32_t i = 80; i < 120; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(world.at(100, i).alpha, 64);
    EXPECT_EQ(world.at(i, 100).alpha, 64);
    EXPECT_EQ(world.at(94, i).alpha, 64);
    EXPECT_EQ(world.at(105, i).alpha, 64);
    if (i < 94 || i > 105) {  // beside the vertical arm, outside the horizontal one
      EXPECT_EQ(world.at(93, i).alpha, 0);
      EXPECT_EQ(world.at(106, i).alpha, 8);
    }
  }
  EXPECT_EQ(world.at(85, 85).alpha, 0);
  EXPECT_EQ(world.at(100, 79).alpha, 0);
  EXPECT_EQ(world.at(100, 120).alpha, 0);
}

// Two spans of one sub-row that share a pixel give one composite with their summed
// coverage, not two composites.
TEST(GeneralFiller, SpansSharingAPixelCompositeOnce) {
  TestWorld<Pixel8> world(16, 8);
  DotCanvas<Pixel8> canvas(world);
  canvas.color = kCoverageColor;
  // Two strips inside pixel column 10, joined along the bottom so that the outline is one.
  fillWith(
      canvas, Filler::General,
      {{10.0, 0}, {10.25, 0}, {10.25, 8}, {10.5, 8}, {10.5, 0}, {10.75, 0}, {10.75, 8}, {10.0, 8}});
  for (std::int32_t y = 0; y < 8; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(world.at(10, y).alpha, 48);  // (80, 82) and (84, 86): 6 of 8 per sub-row
    EXPECT_EQ(world.at(11, y).alpha, 0);
  }
}

TEST(GeneralFiller, SelfOverlapCountsOnce) {
  // A square traced twice: winding 2 inside, still coverage 64, not more.
  TestWorld<Pixel8> world(10, 10);
  DotCanvas<Pixel8> canvas(world);
  canvas.color = kCoverageColor;
  fillWith(canvas, Filler::General,
           {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}, {6, 2}, {6, 6}, {2, 6}});
  EXPECT_EQ(world.at(3, 3).alpha, 64);
  EXPECT_EQ(world.at(6, 3).alpha, 8);
}

TEST(SpanAccumulator, MergesTouchingAndOverlappingSpans) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<std::int32_t, std::int32_t>> added;
    std::initializer_list<std::pair<std::int32_t, std::int32_t>> expected;
  };
  const Case cases[] = {
      {"disjoint stay apart", {{0, 3}, {5, 9}}, {{0, 3}, {5, 9}}},
      {"touching merge", {{0, 3}, {4, 9}}, {{0, 9}}},
      {"overlapping extend", {{0, 6}, {4, 9}}, {{0, 9}}},
      {"contained leave it", {{0, 9}, {2, 5}}, {{0, 9}}},
  };
  TestWorld<Pixel8> world(4, 4);
  SpanAccumulator<Pixel8> acc(world.get().data, 4, RowBand{0, 4}, world.get().rowbytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    acc.reset();
    for (const auto& [s, e] : c.added) acc.addSpan(10, s, e);
    ASSERT_EQ(acc.lists[2].size(), c.expected.size());
    std::size_t i = 0;
    for (const auto& [s, e] : c.expected) {
      EXPECT_EQ(acc.lists[2][i].start, s);
      EXPECT_EQ(acc.lists[2][i].end, e);
      ++i;
    }
    EXPECT_EQ(acc.firstSub, 2);
    EXPECT_EQ(acc.lastSub, 2);
    EXPECT_FALSE(acc.ready);
  }
  acc.addSpan(15, 0, 1);
  EXPECT_TRUE(acc.ready);
  acc.compositeRow(1, kCoverageColor);
  EXPECT_EQ(acc.firstSub, -1);
  EXPECT_FALSE(acc.ready);
  for (const auto& list : acc.lists) EXPECT_TRUE(list.empty());
  // Sub-row 2 held (0, 9), sub-row 7 (0, 1): pixel 0 gets 8 + 2, pixel 1 gets 2.
  EXPECT_EQ(world.at(0, 1).alpha, 10);
  EXPECT_EQ(world.at(1, 1).alpha, 2);
  EXPECT_EQ(world.at(2, 1).alpha, 0);
}

// Compositing a row sums each span's sub-samples per column; it must agree with counting
// every column's overlap with every span, also for spans reaching past the world's sides.
TEST(SpanAccumulator, RowCoverageMatchesThePlainCount) {
  constexpr std::int32_t kWidth = 24;
  for (int n = 0; n < 3000; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(n);
    std::uniform_int_distribution<std::int32_t> gap(0, 40);
    std::uniform_int_distribution<std::int32_t> len(0, 50);
    std::uniform_int_distribution<std::int32_t> sub(0, 7);
    TestWorld<Pixel8> world(kWidth, 3);
    SpanAccumulator<Pixel8> acc(world.get().data, kWidth, RowBand{0, 3}, world.get().rowbytes);
    acc.reset();
    std::int32_t from = sub(rng);
    std::int32_t to = sub(rng);
    if (from > to) std::swap(from, to);
    for (std::int32_t k = from; k <= to; ++k) {
      std::int32_t x = -40 + gap(rng);
      for (int i = 0, spans = static_cast<int>(rng() % 4); i < spans; ++i) {
        const std::int32_t end = x + len(rng);
        acc.addSpan(8 + k, x, end);
        x = end + 1 + gap(rng);
      }
    }
    std::vector<std::int32_t> expected(kWidth, 0);
    for (std::int32_t k = 0; k < 8; ++k) {
      for (const auto& s : acc.lists[k]) {
        for (std::int32_t px = 0; px < kWidth; ++px)
          expected[px] += spanOverlap(s.start, s.end, px);
      }
    }
    acc.compositeRow(1, kCoverageColor);
    for (std::int32_t px = 0; px < kWidth; ++px) {
      ASSERT_EQ(world.at(px, 1).alpha, expected[px]) << px;
      ASSERT_EQ(world.at(px, 0).alpha, 0);
      ASSERT_EQ(world.at(px, 2).alpha, 0);
    }
  }
}

}  // namespace
