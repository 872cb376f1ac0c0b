// The ring walker, whole and in parts on threads, against plain cell-by-cell stepping: same
// records, same generator state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "halftone/DotLayout.h"
#include "support/DefaultParams.h"
#include "support/DotRecordCompare.h"

using namespace dotscreen::params;
using namespace dotscreen::halftone;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

// Every cell of every ring in order, the interiors stepped over one addition at a time, one
// cull step per dropped cell. Gives up after `ringLimit` rings (a frame that keeps nothing
// would otherwise never end).
template <AEUtil::HostPixel P>
std::vector<DotRecord<P>> layOutCellByCell(DotLayout<P>& layout, std::int64_t ringLimit) {
  const GridGeometry& g = layout.grid();
  std::vector<DotRecord<P>> records;
  for (std::int64_t r = 0; r < ringLimit; ++r) {
    bool ringKept = false;
    double y = g.centerY - static_cast<double>(r) * g.stepY;
    for (std::int64_t j = 0; j <= 2 * r; ++j) {
      double x = g.centerX - static_cast<double>(r) * g.stepX;
      for (std::int64_t i = 0; i <= 2 * r; ++i) {
        if (j == 0 || j == 2 * r || i == 0 || i == 2 * r) {
          double px = 0.0, py = 0.0;
          g.rotate(x, y, px, py);
          if (g.visible(px, py)) {
            records.push_back(layout.layOutDot(px, py));
            ringKept = true;
          } else {
            layout.generator().cull();
          }
        }
        x = x + g.stepX;
      }
      y = y + g.stepY;
    }
    if (!records.empty() && !ringKept) break;
  }
  return records;
}

// The same walk for rings too large to step through their insides: only the border cells
// are evaluated, but the x of a ring's last column is still reached by 2r literal additions.
template <AEUtil::HostPixel P>
std::vector<DotRecord<P>> layOutBorderByBorder(DotLayout<P>& layout) {
  const GridGeometry& g = layout.grid();
  std::vector<DotRecord<P>> records;
  auto evaluate = [&](double x, double y, bool& ringKept) {
    double px = 0.0, py = 0.0;
    g.rotate(x, y, px, py);
    if (g.visible(px, py)) {
      records.push_back(layout.layOutDot(px, py));
      ringKept = true;
    } else {
      layout.generator().cull();
    }
  };
  for (std::int64_t r = 0;; ++r) {
    bool ringKept = false;
    const double x0 = g.centerX - static_cast<double>(r) * g.stepX;
    double xLast = x0;
    for (std::int64_t i = 0; i < 2 * r; ++i) xLast = xLast + g.stepX;
    double y = g.centerY - static_cast<double>(r) * g.stepY;
    for (std::int64_t j = 0; j <= 2 * r; ++j) {
      if (j == 0 || j == 2 * r) {
        double x = x0;
        for (std::int64_t i = 0; i <= 2 * r; ++i) {
          evaluate(x, y, ringKept);
          x = x + g.stepX;
        }
      } else {
        evaluate(x0, y, ringKept);
        evaluate(xLast, y, ringKept);
      }
      y = y + g.stepY;
    }
    if (!records.empty() && !ringKept) break;
  }
  return records;
}

PF_Fixed toFixed(double v) { return static_cast<PF_Fixed>(std::lround(v * 65536.0)); }

// A small frame with a random grid: centre possibly far outside, any rotation about the
// centre or another pivot, steps around and below one pixel, random jitter and ranges.
ParamBlock randomFrame(std::mt19937& rng, std::int32_t& width, std::int32_t& height) {
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  width = static_cast<std::int32_t>(rng() % 24 + 1);
  height = static_cast<std::int32_t>(rng() % 24 + 1);
  ParamBlock p = defaultParams(width, height);
  p.distanceBetween = static_cast<std::int32_t>(rng() % 2 + 1);
  p.dotSize = uniform(0.0, 4.0);
  p.dotDistanceX = uniform(0.0, 4.0);
  p.dotDistanceY = rng() % 3 == 0 ? p.dotDistanceX : uniform(0.0, 4.0);
  const double reach = rng() % 3 == 0 ? 6.0 : 45.0;  // in steps of about 2.5 pixels
  p.centerPosition = {toFixed(width * 0.5 + uniform(-reach, reach) * 2.5),
                      toFixed(height * 0.5 + uniform(-reach, reach) * 2.5)};
  switch (rng() % 4) {
    case 0: p.globalRotation = 0; break;
    case 1: p.globalRotation = static_cast<PF_Fixed>((rng() % 8) * 45 * 65536); break;
    default: p.globalRotation = static_cast<PF_Fixed>(rng() % (720u * 65536u)) - 360 * 65536;
  }
  if (rng() % 2 == 0) {
    p.globalRotationCenter = 2;
    p.effectors[0].position = {toFixed(uniform(-30.0, 60.0)), toFixed(uniform(-30.0, 60.0))};
  }
  if (rng() % 2 == 0) {
    p.randomDistanceX = uniform(0.0, 2.0);
    p.randomDistanceY = uniform(0.0, 2.0);
  }
  p.randomSize = uniform(0.0, 1.0);
  p.randomOpacity = uniform(0.0, 1.0);
  p.randomRotation = uniform(0.0, 1.0);
  p.randomSeed = static_cast<std::int32_t>(rng() % 10001);
  return p;
}

// The walk in parts of its rings on threads, as laid out with more than one thread.
template <AEUtil::HostPixel P>
void expectThreadedWalkMatches(const ParamBlock& params, std::int32_t width, std::int32_t height,
                               const std::vector<DotRecord<P>>& expected, std::int32_t state) {
  for (const std::int32_t threads : {2, 5}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    DotLayout<P> threaded(params, nullptr, width, height);
    std::vector<DotRecord<P>> records;
    threaded.layOutDots(records, threads);
    expectSameRecords(expected, records);
    EXPECT_EQ(state, threaded.generator().state);
  }
}

template <AEUtil::HostPixel P>
void expectWalkMatchesCellByCell(const ParamBlock& params, std::int32_t width, std::int32_t height,
                                 std::int64_t ringLimit) {
  DotLayout<P> fast(params, nullptr, width, height);
  std::vector<DotRecord<P>> records;
  fast.layOutDots(records);

  DotLayout<P> plain(params, nullptr, width, height);
  const std::vector<DotRecord<P>> expected = layOutCellByCell(plain, ringLimit);
  if (expected.empty()) {
    EXPECT_TRUE(records.empty());  // the states differ only by where each gave up
    return;
  }
  expectSameRecords(expected, records);
  EXPECT_EQ(plain.generator().state, fast.generator().state);
  expectThreadedWalkMatches(params, width, height, expected, plain.generator().state);
}

TEST(DotLayoutWalk, MatchesCellByCellOnRandomFrames) {
  int withDots = 0;
  for (int n = 0; n < 600; ++n) {
    SCOPED_TRACE(n);
    std::mt19937 rng(static_cast<std::uint32_t>(n));
    std::int32_t width = 0, height = 0;
    const ParamBlock params = randomFrame(rng, width, height);
    switch (n % 3) {
      case 0: expectWalkMatchesCellByCell<Pixel8>(params, width, height, 300); break;
      case 1: expectWalkMatchesCellByCell<Pixel16>(params, width, height, 300); break;
      default: expectWalkMatchesCellByCell<Pixel32>(params, width, height, 300); break;
    }
    DotLayout<Pixel8> probe(params, nullptr, width, height);
    std::vector<DotRecord<Pixel8>> records;
    probe.layOutDots(records);
    withDots += records.empty() ? 0 : 1;
    if (HasFailure()) return;
  }
  EXPECT_GT(withDots, 550);  // the cases exercise kept dots, not only empty walks
}

// Centres a few hundred steps out, with one-pixel steps: long runs of culled cells before,
// beside and after the layer, in every direction and turned.
TEST(DotLayoutWalk, MatchesCellByCellFromFarCentres) {
  struct Case {
    const char* what;
    double cx, cy;
    double degrees;
  } const cases[] = {
      {"far left", -260.0, 10.0, 0.0},
      {"far below right", 300.0, 280.0, 0.0},
      {"far above, turned", 20.5, -240.25, 30.0},
      {"diagonal, turned back", -200.0, -180.0, -135.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamBlock p = defaultParams(40, 30);
    p.dotSize = 0.0;
    p.dotDistanceX = 0.5;  // raised to a one-pixel step
    p.dotDistanceY = 1.25;
    p.centerPosition = {toFixed(c.cx), toFixed(c.cy)};
    p.globalRotation = toFixed(c.degrees);
    p.randomDistanceX = 0.75;
    p.randomSize = 0.5;
    p.randomSeed = 77;
    expectWalkMatchesCellByCell<Pixel8>(p, 40, 30, 2000);
  }
}

// Thousands of rings out, with fractional steps whose sums round: the fast-forwarded
// coordinates and the skipped cells must still agree with literal stepping.
TEST(DotLayoutWalk, MatchesBorderSteppingThousandsOfRingsOut) {
  struct Case {
    const char* what;
    double cx, cy;
    double stepX, stepY;
    double degrees;
  } const cases[] = {
      {"far right, unturned", 2400.3, 20.7, 1.1, 1.3, 0.0},
      {"far up left, turned, one step raised to 1", -1500.9, -900.1, 0.7, 1.9, 37.0},
      {"far below, quarter turn", 40.0, 2900.6, 1.0, 1.0, 90.0},
      {"far left, slight turn", -2600.25, 35.5, 1.7, 1.05, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamBlock p = defaultParams(48, 36);
    p.distanceBetween = 2;
    p.dotDistanceX = c.stepX;
    p.dotDistanceY = c.stepY;
    p.centerPosition = {toFixed(c.cx), toFixed(c.cy)};
    p.globalRotation = toFixed(c.degrees);
    p.randomDistanceY = 0.5;
    p.randomSeed = 901;
    DotLayout<Pixel8> fast(p, nullptr, 48, 36);
    std::vector<DotRecord<Pixel8>> records;
    fast.layOutDots(records);
    DotLayout<Pixel8> border(p, nullptr, 48, 36);
    const auto expected = layOutBorderByBorder(border);
    ASSERT_FALSE(expected.empty());
    expectSameRecords(expected, records);
    EXPECT_EQ(border.generator().state, fast.generator().state);
    expectThreadedWalkMatches(p, 48, 36, expected, border.generator().state);
  }
}

}  // namespace
