// The dot layout: grid steps and positions, dot attributes, drawing order, progress, cancel.
#include "halftone/DotLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "support/DefaultParams.h"
#include "support/DotRecordCompare.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

using namespace dotscreen::params;
using namespace dotscreen::raster;
using namespace dotscreen::halftone;

namespace {

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

constexpr double kDegree = 0.017453292519943295;

PF_Fixed toFixed(double v) { return static_cast<PF_Fixed>(std::lround(v * 65536.0)); }

template <AEUtil::HostPixel P = Pixel8>
std::vector<DotRecord<P>> layOut(const ParamBlock& params, std::int32_t width,
                                 std::int32_t height) {
  DotLayout<P> layout(params, nullptr, width, height);
  std::vector<DotRecord<P>> records;
  layout.layOutDots(records);
  return records;
}

template <AEUtil::HostPixel P>
const DotRecord<P>* findAt(const std::vector<DotRecord<P>>& records, double x, double y) {
  for (const DotRecord<P>& r : records) {
    if (r.x == x && r.y == y) return &r;
  }
  return nullptr;
}

// The first state from which `draws` draws end on `value` (the step is a bijection).
std::int32_t stateBefore(int draws, std::int32_t value) {
  for (std::int32_t s = 0; s < 65536; ++s) {
    RandomGenerator g;
    g.state = s;
    std::int32_t last = 0;
    for (int k = 0; k < draws; ++k) last = g.draw();
    if (last == value) return s;
  }
  return -1;
}

TEST(DotLayout, GridStepsFollowDistanceBetween) {
  struct Case {
    const char* what;
    std::int32_t distanceBetween;
    double size, distanceX, distanceY, stepX, stepY;
  } const cases[] = {
      {"dots: size plus gap", 1, 10.0, 4.0, 6.0, 14.0, 16.0},
      {"centers: the distance alone", 2, 10.0, 4.0, 6.0, 4.0, 6.0},
      {"dots below one pixel are raised to 1", 1, 0.25, 0.5, 0.0, 1.0, 1.0},
      {"centers of zero are raised to 1", 2, 10.0, 0.0, 0.75, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamBlock p = defaultParams(60, 40);
    p.distanceBetween = c.distanceBetween;
    p.dotSize = c.size;
    p.dotDistanceX = c.distanceX;
    p.dotDistanceY = c.distanceY;
    const auto records = layOut(p, 60, 40);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(30.0, records.front().x);  // ring 0 is the centre
    EXPECT_EQ(20.0, records.front().y);
    EXPECT_NE(nullptr, findAt(records, 30.0 + c.stepX, 20.0));
    EXPECT_NE(nullptr, findAt(records, 30.0, 20.0 - c.stepY));
    EXPECT_EQ(nullptr, findAt(records, 30.0 + c.stepX * 0.5, 20.0));
  }
}

// Without rotation and randomness the dots are exactly the lattice P + (i sx, j sy) inside
// the region that reaches one step beyond every edge.
TEST(DotLayout, UnturnedDotsSitOnTheLatticeUpToOneStepOutside) {
  struct Case {
    const char* what;
    double cx, cy;
  } const cases[] = {
      {"centre in the middle", 100.0, 50.0},
      {"centre far outside", 5000.5, -3000.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamBlock p = defaultParams(200, 100);
    p.centerPosition = {toFixed(c.cx), toFixed(c.cy)};
    const auto records = layOut(p, 200, 100);
    std::set<std::pair<double, double>> expected;
    for (std::int64_t i = -400; i <= 400; ++i) {
      for (std::int64_t j = -400; j <= 400; ++j) {
        const double x = c.cx + static_cast<double>(i) * 30.0;
        const double y = c.cy + static_cast<double>(j) * 30.0;
        if (x >= -30.0 && x < 230.0 && y >= -30.0 && y < 130.0) expected.insert({x, y});
      }
    }
    std::set<std::pair<double, double>> actual;
    for (const auto& r : records) actual.insert({r.x, r.y});
    EXPECT_EQ(records.size(), actual.size());  // no dot twice
    EXPECT_EQ(expected, actual);
    const auto [minX, maxX] = std::minmax_element(
        records.begin(), records.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_LT(minX->x, 0.0);
    EXPECT_GE(maxX->x, 200.0);
    for (const auto& r : records) {
      ASSERT_EQ(10.0, r.width);
      ASSERT_EQ(10.0, r.height);
      ASSERT_EQ(0.0, r.rotation);
      ASSERT_EQ(-1.0, r.key);
      ASSERT_EQ(1, r.shape);
      ASSERT_EQ(255, r.color.alpha);
    }
  }
}

TEST(DotLayout, VisibilityKeepsTheLowEdgesAndDropsUnorderedValues) {
  GridGeometry g{};
  g.minX = -5.0;
  g.maxX = 25.0;
  g.minY = -3.0;
  g.maxY = 13.0;
  struct Case {
    double px, py;
    bool kept;
  } const cases[] = {
      {-5.0, -3.0, true},         {24.999, 12.999, true}, {25.0, 0.0, false},
      {0.0, 13.0, false},         {-5.001, 0.0, false},   {std::nan(""), 0.0, false},
      {0.0, std::nan(""), false}, {INFINITY, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
    EXPECT_EQ(c.kept, g.visible(c.px, c.py));
  }
}

// Frames in which no grid point can ever be kept end with no dot instead of growing rings
// forever.
TEST(DotLayout, FramesThatCanKeepNothingEndWithoutDots) {
  ParamBlock emptyRegion = defaultParams(0, 0);
  emptyRegion.randomDistanceX = -1.0;  // no margin around a layer of width 0
  ParamBlock undefinedSize = defaultParams(40, 30);
  undefinedSize.dotSize = std::nan("");
  // Rows 100 pixels apart turned upright, beside a one-pixel layer: every column of grid
  // points passes the layer 50 pixels away.
  ParamBlock missesTheLayer = defaultParams(1, 1);
  missesTheLayer.distanceBetween = 2;
  missesTheLayer.dotDistanceX = 1.0;
  missesTheLayer.dotDistanceY = 100.0;
  missesTheLayer.centerPosition = {toFixed(50.0), toFixed(0.5)};
  missesTheLayer.globalRotation = toFixed(90.0);
  struct Case {
    const char* what;
    const ParamBlock& params;
    std::int32_t width, height;
  } const cases[] = {
      {"empty region", emptyRegion, 0, 0},
      {"undefined dot size", undefinedSize, 40, 30},
      {"grid passes beside the layer", missesTheLayer, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(layOut(c.params, c.width, c.height).empty());
  }
}

TEST(DotLayout, RecordArrayStartsWithRoomFor15000) {
  std::vector<DotRecord<Pixel8>> records;
  DotLayout<Pixel8>(defaultParams(40, 30), nullptr, 40, 30).layOutDots(records);
  EXPECT_GE(records.capacity(), 15000u);
  ParamBlock dense = defaultParams(300, 200);
  dense.dotSize = 1.0;
  dense.dotDistanceX = dense.dotDistanceY = 0.0;
  DotLayout<Pixel8>(dense, nullptr, 300, 200).layOutDots(records);
  EXPECT_EQ(302u * 202u, records.size());  // grows past the reserve
}

TEST(DotLayout, AspectNarrowsOneSide) {
  struct Case {
    double aspect, width, height;
  } const cases[] = {
      {50.0, 10.0, 5.0},   {-50.0, 5.0, 10.0}, {100.0, 10.0, 0.0},
      {-100.0, 0.0, 10.0}, {150.0, 10.0, 0.0}, {0.0, 10.0, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    ParamBlock p = defaultParams(40, 30);
    p.dotAspect = c.aspect;
    const auto records = layOut(p, 40, 30);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(c.width, records.front().width);
    EXPECT_EQ(c.height, records.front().height);
  }
}

// Opacity 1 with a range of 0.5: the sixth draw u gives 1 + u / 65536 - 0.5, folded back
// below 1, and the alpha is truncated in each depth.
TEST(DotLayout, OpacityAboveOneFoldsBack) {
  struct Case {
    const char* what;
    std::int32_t u6;
    double opacity;
    int alpha8, alpha16;
  } const cases[] = {
      {"1.3 folds to 0.7", 52429, 2.0 - (1.0 + 52429 / 65536.0 - 0.5), 178, 22937},
      {"exactly 1 stays", 32768, 1.0, 255, 32768},
      {"below 1 stays", 16384, 0.75, 191, 24576},
      {"the lowest draw gives 0.5", 0, 0.5, 127, 16384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamBlock p = defaultParams(40, 30);
    p.randomOpacity = 0.5;
    const std::int32_t state = stateBefore(6, c.u6);
    ASSERT_GE(state, 0);
    DotLayout<Pixel8> layout8(p, nullptr, 40, 30);
    layout8.generator().state = state;
    EXPECT_EQ(c.alpha8, layout8.layOutDot(20.0, 15.0).color.alpha);
    DotLayout<Pixel16> layout16(p, nullptr, 40, 30);
    layout16.generator().state = state;
    EXPECT_EQ(c.alpha16, layout16.layOutDot(20.0, 15.0).color.alpha);
    DotLayout<Pixel32> layout32(p, nullptr, 40, 30);
    layout32.generator().state = state;
    EXPECT_EQ(static_cast<float>(c.opacity), layout32.layOutDot(20.0, 15.0).color.alpha);
  }
}

// Seed 13 draws 56177, 44228, 58875, 34246, 64277, 26648, then three for the colour: the
// first six go to x, y, size, aspect, rotation and opacity in that order.
TEST(DotLayout, DrawsGoToTheAttributesInOrder) {
  ParamBlock p = defaultParams(200, 100);
  p.randomSeed = 13;
  p.randomDistanceX = 0.5;
  p.randomDistanceY = 0.25;
  p.randomSize = 0.4;
  p.randomAspect = 0.3;
  p.randomRotation = 0.2;
  p.randomOpacity = 0.1;
  p.dotOpacity = 50.0;
  p.rotationType = 3;
  DotLayout<Pixel32> layout(p, nullptr, 200, 100);
  const DotRecord<Pixel32> dot = layout.layOutDot(100.0, 50.0);
  auto offset = [](double range, double u) { return 2.0 * range * u / 65536.0 - range; };
  const double size = offset(0.4, 58875) * 10.0 + 10.0;
  EXPECT_EQ(100.0 + offset(0.5, 56177) * 30.0, dot.x);
  EXPECT_EQ(50.0 + offset(0.25, 44228) * 30.0, dot.y);
  EXPECT_EQ(size, dot.width);
  EXPECT_EQ((1.0 - offset(0.3, 34246)) * size, dot.height);  // a positive aspect
  EXPECT_EQ((2.0 * 0.2 * 64277 / 65536.0) * 6.283185307179586 - 0.2 * 6.283185307179586,
            dot.rotation);
  EXPECT_EQ(static_cast<float>(0.5 + offset(0.1, 26648)), dot.color.alpha);
  EXPECT_EQ(33529, layout.generator().state);  // nine draws in all
}

// One active effector of weight 1 everywhere acts between the dot's own values and the
// final steps: the size is floored at 0 before it, the opacity is folded before it and only
// clamped after it, the rotation type and the aspect factors come after it.
TEST(DotLayout, EffectorsActBetweenTheOwnValuesAndTheFinalSteps) {
  struct Case {
    const char* what;
    void (*change)(ParamBlock&);
    std::int32_t u3;  // third draw, or -1 for any
    double width, height, rotation;
    int alpha;
  } const cases[] = {
      {"opacity pushed above 1 is clamped, not folded",
       [](ParamBlock& p) { p.effectors[0].offsetOpacity = 50.0; }, -1, 10.0, 10.0, 0.0, 255},
      {"a negative random size is 0 before the offset",
       [](ParamBlock& p) {
         p.randomSize = 3.0;  // draw 0: -3 * 10 + 10
         p.effectors[0].offsetSize = 5.0;
       },
       0, 5.0, 5.0, 0.0, 255},
      {"a size made negative draws nothing",
       [](ParamBlock& p) { p.effectors[0].offsetSize = -15.0; }, -1, 0.0, 0.0, 0.0, 255},
      {"the aspect factors follow the effector's aspect",
       [](ParamBlock& p) { p.effectors[0].offsetAspect = 50.0; }, -1, 10.0, 5.0, 0.0, 255},
      {"the global rotation is added after the ratio",
       [](ParamBlock& p) {
         p.dotRotation = toFixed(10.0);
         p.globalRotation = toFixed(30.0);
         p.effectors[0].ratioRotation = 2.0;
       },
       -1, 10.0, 10.0, 2.0 * (10.0 * kDegree) + 30.0 * kDegree, 255},
  };
  TestWorld<Pixel8> mapLayer(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParamBlock p = defaultParams(40, 30);
    EffectorParams& e = p.effectors[0];
    e.enable = 1;
    e.customMapLayer = &mapLayer.get();
    e.size = 1e6;
    e.falloff = 0.0;
    c.change(p);
    DotLayout<Pixel8> layout(p, nullptr, 40, 30);
    if (c.u3 >= 0) layout.generator().state = stateBefore(3, c.u3);
    const DotRecord<Pixel8> dot = layout.layOutDot(20.0, 15.0);
    EXPECT_EQ(c.width, dot.width);
    EXPECT_EQ(c.height, dot.height);
    EXPECT_EQ(c.rotation, dot.rotation);
    EXPECT_EQ(c.alpha, dot.color.alpha);
  }
}

TEST(DotLayout, RotationTypes) {
  const double base = 10.0 * kDegree;
  const double theta = 30.0 * kDegree;
  ParamBlock p = defaultParams(120, 90);
  p.dotRotation = toFixed(10.0);
  p.rotationType = 2;  // Look At Center, about P (60, 45)
  auto records = layOut(p, 120, 90);
  struct Spot {
    const char* what;
    double x, y, rotation;
  } const lookAt[] = {
      {"the dot at the rotation centre gets no turn", 60.0, 45.0, base},
      {"right of the centre", 90.0, 45.0, base + (0.0 - 1.5707963267948966)},
      {"below the centre", 60.0, 75.0, base + (std::atan2(30.0, 0.0) - 1.5707963267948966)},
      {"up left", 30.0, 15.0, base + (std::atan2(-30.0, -30.0) - 1.5707963267948966)},
  };
  for (const Spot& s : lookAt) {
    SCOPED_TRACE(s.what);
    const auto* r = findAt(records, s.x, s.y);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(s.rotation, r->rotation);
  }

  p.rotationType = 1;  // Normal: the global rotation is added
  p.globalRotation = toFixed(30.0);
  records = layOut(p, 120, 90);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(base + theta, records.front().rotation);

  p.rotationType = 3;  // Fix Dot Angle
  records = layOut(p, 120, 90);
  EXPECT_EQ(base, records.front().rotation);
}

TEST(DotLayout, GlobalRotationTurnsTheGridAboutItsCentre) {
  ParamBlock p = defaultParams(120, 90);
  p.globalRotation = toFixed(90.0);
  p.globalRotationCenter = 3;  // FX2
  p.effectors[1].position = {toFixed(0.0), toFixed(0.0)};
  const auto records = layOut(p, 120, 90);
  ASSERT_FALSE(records.empty());
  // P (60, 45) turned a quarter about (0, 0), clockwise on screen, lands at (-45, 60):
  // outside, so the first record is not ring 0, and every dot is inside the region.
  EXPECT_EQ(nullptr, findAt(records, 60.0, 45.0));
  for (const auto& r : records) {
    ASSERT_GE(r.x, -30.0);
    ASSERT_LT(r.x, 150.0);
    ASSERT_GE(r.y, -30.0);
    ASSERT_LT(r.y, 120.0);
  }
}

TEST(DotLayout, CenterDotToFrontDrawsTheNearestDotLast) {
  ParamBlock p = defaultParams(200, 100);
  p.centerPosition = {toFixed(95.0), toFixed(40.0)};
  p.centerDotToFront = 1;
  DotLayout<Pixel8> layout(p, nullptr, 200, 100);
  ASSERT_TRUE(layout.keyOrder());
  std::vector<DotRecord<Pixel8>> records;
  layout.layOutDots(records);
  sortForDrawing(records, true);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(95.0, records.back().x);
  EXPECT_EQ(40.0, records.back().y);
  EXPECT_EQ(0.0, records.back().key);
  for (std::size_t i = 1; i < records.size(); ++i) {
    ASSERT_GE(records[i - 1].key, records[i].key);
    const double dx = records[i].x - 95.0, dy = records[i].y - 40.0;
    ASSERT_EQ(dx * dx + dy * dy, records[i].key);
  }
}

// An effector's Center Dot to Front counts only while the effector is active (enabled with
// a map layer present); its key is the squared distance to the effector's centre.
TEST(DotLayout, EffectorFrontNeedsAnActiveEffector) {
  TestWorld<Pixel8> mapLayer(8, 8);
  ParamBlock p = defaultParams(200, 100);
  EffectorParams& e = p.effectors[0];
  e.enable = 1;
  e.centerDotToFront = 1;
  e.position = {toFixed(160.0), toFixed(80.0)};
  EXPECT_FALSE(DotLayout<Pixel8>(p, nullptr, 200, 100).keyOrder());  // no map layer

  e.customMapLayer = &mapLayer.get();
  DotLayout<Pixel8> layout(p, nullptr, 200, 100);
  ASSERT_TRUE(layout.keyOrder());
  std::vector<DotRecord<Pixel8>> records;
  layout.layOutDots(records);
  sortForDrawing(records, true);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(160.0, records.back().x);
  EXPECT_EQ(80.0, records.back().y);
}

TEST(DotLayout, ScanOrderRunsTopToBottomThenLeftToRight) {
  ParamBlock p = defaultParams(200, 100);
  p.globalRotation = toFixed(17.0);
  p.randomDistanceX = p.randomDistanceY = 0.4;
  DotLayout<Pixel8> layout(p, nullptr, 200, 100);
  ASSERT_FALSE(layout.keyOrder());
  std::vector<DotRecord<Pixel8>> records;
  layout.layOutDots(records);
  sortForDrawing(records, false);
  ASSERT_GT(records.size(), 20u);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& a = records[i - 1];
    const auto& b = records[i];
    ASSERT_TRUE(a.y < b.y || (a.y == b.y && a.x <= b.x)) << i;
  }
}

// Progress after every dot with trunc(100 k / n) of 100; a non-zero answer stops at once.
struct ProgressLog {
  std::vector<A_long> current;
  std::vector<A_long> total;
  std::size_t cancelAt = 0;  // 1-based call that answers `answer`; 0: never
  PF_Err answer = 0;
};

PF_Err recordProgress(PF_ProgPtr ref, A_long current, A_long total) {
  auto* log = reinterpret_cast<ProgressLog*>(ref);
  log->current.push_back(current);
  log->total.push_back(total);
  return log->current.size() == log->cancelAt ? log->answer : PF_Err_NONE;
}

PF_InData progressInData(ProgressLog& log) {
  PF_InData in{};
  in.inter.progress = recordProgress;
  in.effect_ref = reinterpret_cast<PF_ProgPtr>(&log);
  return in;
}

TEST(DotLayout, ReportsProgressAfterEveryDot) {
  const ParamBlock p = defaultParams(200, 100);
  const std::size_t n = layOut(p, 200, 100).size();
  ASSERT_EQ(45u, n);
  ProgressLog log;
  const PF_InData in = progressInData(log);
  TestWorld<Pixel8> world(200, 100);
  DotCanvas<Pixel8> canvas(world.get());
  EXPECT_EQ(PF_Err_NONE, runDotLayout(p, &in, canvas));
  ASSERT_EQ(n, log.current.size());
  for (std::size_t k = 1; k <= n; ++k) {
    ASSERT_EQ(static_cast<A_long>(100 * k / n), log.current[k - 1]) << k;
    ASSERT_EQ(100, log.total[k - 1]);
  }
  EXPECT_EQ(2, log.current.front());  // 100 / 45
}

TEST(DotLayout, CancelStopsAfterTheCurrentDotAndReturnsTheAnswer) {
  ParamBlock p = defaultParams(200, 100);
  p.centerDotToFront = 1;  // the nearest dots, drawn last, lie inside the layer
  ProgressLog log;
  log.cancelAt = 30;
  log.answer = 42;
  const PF_InData in = progressInData(log);
  TestWorld<Pixel8> cancelled(200, 100);
  {
    DotCanvas<Pixel8> canvas(cancelled.get());
    EXPECT_EQ(42, runDotLayout(p, &in, canvas));
  }
  EXPECT_EQ(30u, log.current.size());

  // The same frame with exactly the first 30 records of the drawing order drawn.
  DotLayout<Pixel8> layout(p, nullptr, 200, 100);
  std::vector<DotRecord<Pixel8>> records;
  layout.layOutDots(records);
  sortForDrawing(records, layout.keyOrder());
  TestWorld<Pixel8> partial(200, 100);
  TestWorld<Pixel8> full(200, 100);
  {
    DotCanvas<Pixel8> partialCanvas(partial.get());
    DotCanvas<Pixel8> fullCanvas(full.get());
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i < 30) drawDot(partialCanvas, records[i]);
      drawDot(fullCanvas, records[i]);
    }
  }
  bool differsFromFull = false;
  for (std::int32_t y = 0; y < 100; ++y) {
    for (std::int32_t x = 0; x < 200; ++x) {
      ASSERT_EQ(partial.at(x, y), cancelled.at(x, y)) << x << ", " << y;
      differsFromFull = differsFromFull || !(full.at(x, y) == cancelled.at(x, y));
    }
  }
  EXPECT_TRUE(differsFromFull);
}

// A frame with every random range on and a turned grid, for the repeatability tests.
ParamBlock busyFrame() {
  ParamBlock p = defaultParams(160, 120);
  p.globalRotation = toFixed(23.5);
  p.randomSeed = 4321;
  p.randomDistanceX = p.randomDistanceY = 0.3;
  p.randomSize = p.randomAspect = p.randomRotation = p.randomOpacity = 0.3;
  p.randomHue = toFixed(90.0);
  p.randomSaturation = p.randomValue = 40.0;
  p.dotShape = 5;
  return p;
}

template <AEUtil::HostPixel P>
void render(const ParamBlock& p, TestWorld<P>& world) {
  DotCanvas<P> canvas(world.get());
  EXPECT_EQ(PF_Err_NONE, runDotLayout(p, nullptr, canvas));
}

template <AEUtil::HostPixel P>
void expectSameLayers(const TestWorld<P>& a, const TestWorld<P>& b) {
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width(); ++x) {
      ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << ", " << y;
    }
  }
}

template <AEUtil::HostPixel P>
void expectRepeatableRender() {
  const ParamBlock p = busyFrame();
  TestWorld<P> first(160, 120), second(160, 120), threadA(160, 120), threadB(160, 120);
  render(p, first);
  render(p, second);
  std::thread a([&] { render(p, threadA); });
  std::thread b([&] { render(p, threadB); });
  a.join();
  b.join();
  expectSameLayers(first, second);
  expectSameLayers(first, threadA);
  expectSameLayers(first, threadB);
  bool drewSomething = false;
  for (std::int32_t y = 0; y < 120 && !drewSomething; ++y) {
    for (std::int32_t x = 0; x < 160 && !drewSomething; ++x) {
      drewSomething = !(first.at(x, y) == P{});
    }
  }
  EXPECT_TRUE(drewSomething);
}

TEST(DotLayout, SameFrameTwiceAndInTwoThreadsGivesIdenticalLayers) {
  expectRepeatableRender<Pixel8>();
  expectRepeatableRender<Pixel16>();
  expectRepeatableRender<Pixel32>();
}

// The frame time reaches the generator: with an interval of 1 two frames differ, and the
// same frame repeats.
TEST(DotLayout, RandomIntervalFollowsTheFrameTime) {
  ParamBlock p = busyFrame();
  p.randomInterval = 1;
  auto at = [&](A_long time) {
    PF_InData in{};
    in.current_time = time;
    in.time_step = 100;
    DotLayout<Pixel8> layout(p, &in, 160, 120);
    std::vector<DotRecord<Pixel8>> records;
    layout.layOutDots(records);
    return records;
  };
  const auto frame3 = at(300);
  expectSameRecords(frame3, at(300));
  const auto frame4 = at(400);
  ASSERT_FALSE(frame3.empty());
  EXPECT_FALSE(frame3.size() == frame4.size() && sameRecordBits(frame3[0], frame4[0]));
}

}  // namespace
