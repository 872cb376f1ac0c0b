#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "halftone/EffectMapFactory.h"
#include "halftone/LayerEffectMap.h"
#include "halftone/LinearEffectMap.h"
#include "halftone/RadialEffectMap.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

using namespace dotscreen::params;
using namespace dotscreen::halftone;

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

namespace {

struct WeightCase {
  const char* what;
  double x, y;
  double expected;
};

void expectWeights(const BaseEffectMap& map, std::initializer_list<WeightCase> cases) {
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(map.weightAt(c.x, c.y), c.expected, 1e-12);
  }
}

// A row of distinct pixels, red = column + 10 * row, so samples tell which pixel they read.
TestWorld<Pixel8>& numbered(TestWorld<Pixel8>& world) {
  for (std::int32_t y = 0; y < world.height(); ++y) {
    for (std::int32_t x = 0; x < world.width(); ++x) {
      world.at(x, y) = Pixel8{255, static_cast<A_u_char>(x + 10 * y), 0, 0};
    }
  }
  return world;
}

EffectorParams effectorWith(std::int32_t effectMap) {
  EffectorParams p{};
  p.enable = 1;
  p.effectMap = effectMap;
  p.position = {10 * 65536 + 32768, 20 * 65536};
  p.angle = 30 * 65536;
  p.size = 100.0;
  p.falloff = 50.0;
  p.tiling = 1;
  return p;
}

}  // namespace

TEST(RadialEffectMap, RaisedCosineEdge) {
  const RadialEffectMap map(10.0, 20.0, false, 100.0, 50.0);
  EXPECT_EQ(map.falloffWidth, 50.0);
  EXPECT_EQ(map.innerRadius, 50.0);
  expectWeights(map, {{"centre", 10, 20, 1.0},
                      {"inside the inner radius", 10 + 49.9, 20, 1.0},
                      {"inner radius", 10, 20 + 50, 1.0},
                      {"middle of the edge", 10 + 75, 20, 0.5},
                      {"radius", 10 - 60, 20 - 80, 0.0},
                      {"outside", 10 + 100.5, 20, 0.0}});
  EXPECT_GT(map.weightAt(10 + 60, 20), map.weightAt(10 + 70, 20));
}

TEST(RadialEffectMap, NoFalloffIsAHardDisc) {
  const RadialEffectMap map(0.0, 0.0, false, 100.0, 0.0);
  expectWeights(map,
                {{"centre", 0, 0, 1.0}, {"radius", 100, 0, 1.0}, {"just outside", 100.01, 0, 0.0}});
}

TEST(RadialEffectMap, MirrorPeaksOnHalfTheRadius) {
  const RadialEffectMap map(0.0, 0.0, true, 100.0, 100.0);
  expectWeights(map, {{"half the radius", 0, 50, 1.0},
                      {"centre", 0, 0, 0.0},
                      {"radius", 100, 0, 0.0},
                      {"quarter", 25, 0, 0.5},
                      {"three quarters", 0, -75, 0.5},
                      {"outside", 101, 0, 0.0}});
}

TEST(LinearEffectMap, ExactZerosAtRightAngles) {
  const struct {
    double angle, sinA, cosA;
  } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {-90, -1, 0}, {-270, 1, 0}, {360, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const LinearEffectMap map(0, 0, false, c.angle, 10, 50);
    EXPECT_EQ(map.sinA, c.sinA);
    EXPECT_EQ(map.cosA, c.cosA);
  }
  const LinearEffectMap turned(0, 0, false, 30, 10, 50);
  EXPECT_EQ(turned.sinA, std::sin(30 * 0.017453292519943295));
}

TEST(LinearEffectMap, NoFalloffIsOneEverywhere) {
  for (double angle : {0.0, 37.0, 90.0, -135.0}) {
    for (double size : {0.0, 5.0, 400.0}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << " size " << size);
      const LinearEffectMap map(100, 100, true, angle, size, 0);
      expectWeights(map, {{"on the point", 100, 100, 1.0},
                          {"far away", -5000, 9000, 1.0},
                          {"other side", 5000, -9000, 1.0}});
    }
  }
}

TEST(LinearEffectMap, RampAboveTheLine) {
  const LinearEffectMap map(0, 100, false, 0, 40, 50);
  expectWeights(map, {{"below the line", 3, 100.5, 1.0},
                      {"far below", -7, 900, 1.0},
                      {"on the line", 0, 100, 1.0},
                      {"d 19", 5, 81, 1.0},
                      {"d 20", 5, 80, 1.0},
                      {"d 30", 5, 70, 0.5},
                      {"d 35", 5, 65, 0.25},
                      {"d 40", 5, 60, 0.0},
                      {"d 41", 5, 59, 0.0}});
}

TEST(LinearEffectMap, MirrorRampsOnBothSides) {
  const LinearEffectMap map(0, 100, true, 0, 40, 50);
  for (double d : {0.0, 10.0, 25.0, 30.0, 39.0, 40.0, 45.0}) {
    SCOPED_TRACE(d);
    const double expected = d < 20 ? 1.0 : d <= 40 ? 1.0 - (d - 20) / 20 : 0.0;
    EXPECT_NEAR(map.weightAt(3, 100 - d), expected, 1e-12);
    EXPECT_NEAR(map.weightAt(3, 100 + d), expected, 1e-12);
  }
}

TEST(LinearEffectMap, UprightLineSplitsColumns) {
  // Angle 90: the line runs downwards through x = 50 and t = x - 50.
  const LinearEffectMap map(50, 0, false, 90, 40, 50);
  expectWeights(map, {{"left of the line", 10, 300, 1.0},
                      {"right, inside", 65, -300, 1.0},
                      {"right, ramp", 80, 7, 0.5},
                      {"right, outside", 91, 7, 0.0}});
}

TEST(LayerEffectMap, EdgeIndexCases) {
  struct Case {
    const char* what;
    EdgeMode mode;
    std::int32_t i, n, expected;
  };
  const Case cases[] = {
      {"repeat -1", EdgeMode::Repeat, -1, 4, 3},
      {"repeat 4", EdgeMode::Repeat, 4, 4, 0},
      {"repeat 7", EdgeMode::Repeat, 7, 4, 3},
      {"repeat -4", EdgeMode::Repeat, -4, 4, 0},
      {"repeat -5", EdgeMode::Repeat, -5, 4, 3},
      {"mirror 4", EdgeMode::Mirror, 4, 4, 3},
      {"mirror 5", EdgeMode::Mirror, 5, 4, 2},
      {"mirror -1", EdgeMode::Mirror, -1, 4, 1},
      {"mirror -2", EdgeMode::Mirror, -2, 4, 2},
      {"mirror 8", EdgeMode::Mirror, 8, 4, 0},
      {"extend below", EdgeMode::ExtendEdge, -9, 4, 0},
      {"extend above", EdgeMode::ExtendEdge, 9, 4, 3},
      {"none", EdgeMode::None, 9, 4, -1},
      {"repeat lowest", EdgeMode::Repeat, INT32_MIN, 3, 1},
      {"mirror lowest", EdgeMode::Mirror, INT32_MIN, 3, 2},
      {"repeat highest", EdgeMode::Repeat, INT32_MAX, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(edgeIndex(c.mode, c.i, c.n), c.expected);
  }
}

TEST(LayerEffectMap, TilingItemsMapToEdgeModes) {
  EXPECT_EQ(edgeModeForTiling(1), EdgeMode::None);
  EXPECT_EQ(edgeModeForTiling(2), EdgeMode::Repeat);
  EXPECT_EQ(edgeModeForTiling(3), EdgeMode::Mirror);
  EXPECT_EQ(edgeModeForTiling(4), EdgeMode::ExtendEdge);
  EXPECT_EQ(edgeModeForTiling(0), EdgeMode::None);
}

TEST(LayerEffectMap, NearestRoundsHalvesUpward) {
  TestWorld<Pixel8> world(4, 2);
  // Centre (2, 1) on a 4 x 2 layer, unturned: layer position = dot-layer position.
  const LayerEffectMap<Pixel8> map(EdgeMode::None, &world.get(), 2, 1, 0, 1, 1);
  const struct {
    double x;
    std::int32_t u;
  } cases[] = {{-1.5, -1}, {2.5, 3}, {0.49, 0}, {-0.5, 0}, {-0.51, -1}, {1e12, INT32_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(map.layerPosition(c.x, 0).u, c.u);
  }
}

TEST(LayerEffectMap, SamplesColumnsByEdgeMode) {
  TestWorld<Pixel8> world(4, 2, 3);
  numbered(world);
  struct Case {
    const char* what;
    EdgeMode mode;
    double x, y;
    Pixel8 expected;
  };
  const Pixel8 black{255, 0, 0, 0};
  const Case cases[] = {
      {"repeat -1", EdgeMode::Repeat, -1, 0, {255, 3, 0, 0}},
      {"repeat 4", EdgeMode::Repeat, 4, 0, {255, 0, 0, 0}},
      {"repeat 7 on row 1", EdgeMode::Repeat, 7, 1, {255, 13, 0, 0}},
      {"repeat rows", EdgeMode::Repeat, 1, 2, {255, 1, 0, 0}},
      {"mirror 4", EdgeMode::Mirror, 4, 0, {255, 3, 0, 0}},
      {"mirror 5", EdgeMode::Mirror, 5, 0, {255, 2, 0, 0}},
      {"mirror -1", EdgeMode::Mirror, -1, 1, {255, 11, 0, 0}},
      {"mirror -2", EdgeMode::Mirror, -2, 0, {255, 2, 0, 0}},
      {"extend", EdgeMode::ExtendEdge, 40, -3, {255, 3, 0, 0}},
      {"none inside", EdgeMode::None, 2, 1, {255, 12, 0, 0}},
      {"none right", EdgeMode::None, 4, 0, black},
      {"none above", EdgeMode::None, 1, -1, black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LayerEffectMap<Pixel8> map(c.mode, &world.get(), 2, 1, 0, 1, 1);
    EXPECT_EQ(map.sample(c.x, c.y), c.expected);
  }
}

TEST(LayerEffectMap, PositiveAngleTurnsClockwise) {
  TestWorld<Pixel8> world(4, 2);
  numbered(world);
  // Turned 90 degrees about (100, 50): the layer's rows now run downwards on screen.
  const LayerEffectMap<Pixel8> map(EdgeMode::None, &world.get(), 100, 50, 90, 1, 1);
  EXPECT_EQ(map.sample(100, 50), (Pixel8{255, 12, 0, 0}));
  EXPECT_EQ(map.sample(100, 51), (Pixel8{255, 13, 0, 0}));
  EXPECT_EQ(map.sample(100, 49), (Pixel8{255, 11, 0, 0}));
  EXPECT_EQ(map.sample(101, 50), (Pixel8{255, 2, 0, 0}));
}

TEST(LayerEffectMap, WithoutPixelsEverySampleIsOutside) {
  TestWorld<Pixel8> empty(0, 0);
  TestWorld<Pixel8> unchecked(4, 2);
  unchecked.get().data = nullptr;
  const PF_EffectWorld* layers[] = {nullptr, &empty.get(), &unchecked.get()};
  for (const PF_EffectWorld* layer : layers) {
    const LayerEffectMap<Pixel8> map(EdgeMode::Repeat, layer, 0, 0, 0, 1, 1);
    EXPECT_EQ(map.sample(0, 0), (Pixel8{255, 0, 0, 0}));
    EXPECT_EQ(map.weightAt(0, 0), 0.0);
    EXPECT_FALSE(map.contains({0, 0}));
  }
}

TEST(LayerEffectMap, WeightsPerDepth) {
  TestWorld<Pixel8> w8(1, 1);
  TestWorld<Pixel16> w16(1, 1);
  TestWorld<Pixel32> w32(1, 1);
  const LayerEffectMap<Pixel8> m8(EdgeMode::None, &w8.get(), 0.5, 0.5, 0, 1, 1);
  const LayerEffectMap<Pixel16> m16(EdgeMode::None, &w16.get(), 0.5, 0.5, 0, 1, 1);
  const LayerEffectMap<Pixel32> m32(EdgeMode::None, &w32.get(), 0.5, 0.5, 0, 1, 1);

  w8.at(0, 0) = {255, 255, 255, 255};
  EXPECT_DOUBLE_EQ(m8.weightAt(0, 0), 1.0);
  w8.at(0, 0) = {128, 255, 255, 255};
  EXPECT_DOUBLE_EQ(m8.weightAt(0, 0), 128.0 / 255.0);
  w8.at(0, 0) = {255, 0, 255, 0};
  EXPECT_DOUBLE_EQ(m8.weightAt(0, 0), 0.586611 * 255 * 0.00392156862745098);
  EXPECT_EQ(m8.weightAt(5, 5), 0.0) << "outside the layer without tiling";

  w16.at(0, 0) = {32768, 32768, 32768, 32768};
  EXPECT_DOUBLE_EQ(m16.weightAt(0, 0), 1.0);
  w16.at(0, 0) = {16384, 32768, 32768, 32768};
  EXPECT_DOUBLE_EQ(m16.weightAt(0, 0), 0.5);

  // Float weights are not limited; the effectors clamp them.
  w32.at(0, 0) = {1.0f, 2.0f, 2.0f, 2.0f};
  EXPECT_DOUBLE_EQ(m32.weightAt(0, 0), 2.0 * (0.298912 + 0.586611 + 0.114478));
  w32.at(0, 0) = {0.5f, 1.0f, 0.0f, 0.0f};
  EXPECT_DOUBLE_EQ(m32.weightAt(0, 0), 0.5 * 0.298912);
}

TEST(EffectMapFactory, MakesTheMapOfEachKind) {
  const struct {
    std::int32_t item;
    bool radial, mirror;
  } cases[] = {{3, true, false}, {4, true, true},   {5, false, false},
               {6, false, true}, {2, false, false}, {99, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const auto map = EffectMapFactory<Pixel8>::create(effectorWith(c.item), 400, 300);
    if (c.radial) {
      const auto* radial = dynamic_cast<const RadialEffectMap*>(map.get());
      ASSERT_NE(radial, nullptr);
      EXPECT_EQ(radial->mirror, c.mirror);
      EXPECT_EQ(radial->centreX, 10.5);
      EXPECT_EQ(radial->centreY, 20.0);
      EXPECT_EQ(radial->falloffWidth, 50.0);
    } else {
      const auto* linear = dynamic_cast<const LinearEffectMap*>(map.get());
      ASSERT_NE(linear, nullptr);
      EXPECT_EQ(linear->mirror, c.mirror);
      EXPECT_EQ(linear->pointX, 10.5);
      EXPECT_EQ(linear->sinA, std::sin(30 * 0.017453292519943295));
      EXPECT_EQ(linear->innerWidth, 50.0);
    }
  }
}

TEST(EffectMapFactory, CustomMapPlacedByPositionAndAngle) {
  TestWorld<Pixel16> layer(6, 4);
  EffectorParams p = effectorWith(1);
  p.customMapLayer = &layer.get();
  p.tiling = 3;
  p.angle = 0;
  const auto map = EffectMapFactory<Pixel16>::create(p, 400, 300);
  const auto* layerMap = dynamic_cast<const LayerEffectMap<Pixel16>*>(map.get());
  ASSERT_NE(layerMap, nullptr);
  EXPECT_EQ(layerMap->edgeMode, EdgeMode::Mirror);
  EXPECT_EQ(layerMap->outsideColor, (Pixel16{32768, 0, 0, 0}));
  // The layer's centre (3, 2) sits at Position (10.5, 20).
  const LayerPosition centre = layerMap->layerPosition(10.5, 20);
  EXPECT_EQ(centre.u, 3);
  EXPECT_EQ(centre.v, 2);
}

TEST(EffectMapFactory, FitToLayerStretchesOverTheDotLayer) {
  TestWorld<Pixel8> layer(200, 100);
  layer.at(100, 50) = {255, 7, 8, 9};
  EffectorParams p = effectorWith(1);
  p.customMapLayer = &layer.get();
  p.fitToLayer = 1;
  const auto map = EffectMapFactory<Pixel8>::create(p, 400, 400);
  const auto* layerMap = dynamic_cast<const LayerEffectMap<Pixel8>*>(map.get());
  ASSERT_NE(layerMap, nullptr);
  const LayerPosition at = layerMap->layerPosition(200, 200);
  EXPECT_EQ(at.u, 100);
  EXPECT_EQ(at.v, 50);
  EXPECT_EQ(layerMap->sample(200, 200), (Pixel8{255, 7, 8, 9}));
  EXPECT_EQ(layerMap->layerPosition(0, 0).u, 0);
  EXPECT_EQ(layerMap->layerPosition(0, 399).v, 100) << "399 * 0.25 + 0.5 rounds up";
}

TEST(EffectMapFactory, CustomMapWithoutLayerSamplesOutside) {
  TestWorld<Pixel32> unchecked(4, 4);
  unchecked.get().data = nullptr;
  EffectorParams p = effectorWith(1);
  p.tiling = 2;
  PF_LayerDef* layers[] = {nullptr, &unchecked.get()};
  for (PF_LayerDef* layer : layers) {
    p.customMapLayer = layer;
    EXPECT_FALSE(mapLayerPresent(p));
    const auto map = EffectMapFactory<Pixel32>::create(p, 100, 100);
    ASSERT_NE(dynamic_cast<const LayerEffectMap<Pixel32>*>(map.get()), nullptr);
    EXPECT_EQ(map->weightAt(10.5, 20), 0.0);
  }
}
