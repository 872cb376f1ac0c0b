#include "halftone/EffectorState.h"

#include <gtest/gtest.h>

#include "halftone/EffectMapFactory.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

using namespace dotscreen::params;
using namespace dotscreen::halftone;

using AEUtil::Pixel16;
using AEUtil::Pixel32;
using AEUtil::Pixel8;

namespace {

constexpr PF_Fixed degrees(double d) { return static_cast<PF_Fixed>(d * 65536); }

// An enabled effector that leaves dots as they are: ratios 1, offsets 0, no colour. Its map
// is a radial disc large enough to give weight 1 everywhere, with `layer` as the map layer.
EffectorParams neutralEffector(PF_LayerDef* layer) {
  EffectorParams p{};
  p.enable = 1;
  p.effectMap = 3;
  p.size = 1e9;
  p.falloff = 0;
  p.customMapLayer = layer;
  p.tiling = 1;
  p.ratioSize = p.ratioAspect = p.ratioRotation = p.ratioOpacity = 1.0;
  p.blendMode = 1;
  return p;
}

// A linear ramp whose weight at y = 70 is exactly 0.5 (angle 0, line at y = 100, width 40,
// falloff 50 %), and 1 at y >= 80.
void useHalfRamp(EffectorParams& p) {
  p.effectMap = 5;
  p.position = {0, degrees(100)};
  p.size = 40;
  p.falloff = 50;
}

template <AEUtil::HostPixel P>
DotWork<P> dotAt(double x, double y, P color = P{}) {
  return DotWork<P>{x, y, -1.0, 10.0, 0.25, 0.5, 0.75, color};
}

template <AEUtil::HostPixel P>
void expectSameDot(const DotWork<P>& a, const DotWork<P>& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.aspect, b.aspect);
  EXPECT_EQ(a.rotation, b.rotation);
  EXPECT_EQ(a.opacity, b.opacity);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.color, b.color);
}

class EffectorTest : public ::testing::Test {
 protected:
  TestWorld<Pixel8> layer8{1, 1};
  TestWorld<Pixel16> layer16{1, 1};
  TestWorld<Pixel32> layer32{1, 1};
};

}  // namespace

TEST(EffectorPrepare, DerivedValues) {
  TestWorld<Pixel16> layer(1, 1);
  EffectorParams p = neutralEffector(&layer.get());
  p.position = {degrees(12.5), degrees(-3)};
  p.centerDotToFront = 1;
  p.absolute = 1;
  p.absSize = 7;
  p.absAspect = 250;
  p.absRotation = degrees(90);
  p.absOpacity = 50;
  p.offsetAspect = -250;
  p.offsetRotation = degrees(-45);
  p.offsetOpacity = 150;
  p.blendMode = 13;
  p.blendColor = {255, 100, 0, 255};
  p.shiftHue = degrees(90);
  const EffectorState<Pixel16> e = prepareEffector<Pixel16>(p, 100, 100);
  EXPECT_TRUE(e.active);
  EXPECT_TRUE(e.front);
  EXPECT_EQ(e.ex, 12.5);
  EXPECT_EQ(e.ey, -3.0);
  EXPECT_EQ(e.absAspect, 1.0);
  EXPECT_EQ(e.absRotation, 90 * 0.017453292519943295);
  EXPECT_EQ(e.absOpacity, 0.5);
  EXPECT_EQ(e.offsetAspect, -1.0);
  EXPECT_EQ(e.offsetRotation, -45 * 0.017453292519943295);
  EXPECT_EQ(e.offsetOpacity, 1.5);
  EXPECT_EQ(e.blendMode, 11);
  EXPECT_EQ(e.blendColor, (Pixel16{32768, 12850, 0, 32768}));
  EXPECT_EQ(e.hueShift, 0.25);
  ASSERT_NE(e.map, nullptr);
  EXPECT_EQ(e.layerMap, nullptr) << "a radial map samples no layer";
}

TEST(EffectorPrepare, BlendModeItems) {
  const std::int32_t expected[] = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 10, 11, 12, 1};
  for (std::int32_t item = 0; item <= 15; ++item) {
    SCOPED_TRACE(item);
    EXPECT_EQ(blendModeForItem(item), expected[item]);
  }
  EXPECT_EQ(blendModeForItem(-7), 1);
}

TEST_F(EffectorTest, WithoutMapLayerNothingChanges) {
  TestWorld<Pixel8> unchecked(1, 1);
  unchecked.get().data = nullptr;
  PF_LayerDef* layers[] = {nullptr, &unchecked.get()};
  for (std::int32_t kind : {1, 3, 5}) {
    for (PF_LayerDef* layer : layers) {
      SCOPED_TRACE(testing::Message() << "map " << kind << (layer ? " unchecked" : " none"));
      EffectorParams p = neutralEffector(layer);
      p.effectMap = kind;
      p.centerDotToFront = 1;
      p.absolute = 1;
      p.ratioSize = 3;
      p.offsetOpacity = 50;
      p.color = 1;
      p.blendColor = {255, 0, 255, 0};
      p.shiftHue = degrees(90);
      p.pickSourceColor = 1;
      const EffectorState<Pixel8> e = prepareEffector<Pixel8>(p, 100, 100);
      EXPECT_FALSE(e.active);
      EXPECT_NE(e.map, nullptr) << "the map is made also for an inactive effector";
      DotWork<Pixel8> dot = dotAt<Pixel8>(5, 5, {255, 200, 10, 10});
      const DotWork<Pixel8> before = dot;
      applyEffector(e, true, dot);
      expectSameDot(dot, before);
    }
  }
}

TEST_F(EffectorTest, DisabledEffectorDoesNothing) {
  EffectorParams p = neutralEffector(&layer8.get());
  p.enable = 0;
  p.ratioSize = 3;
  const EffectorState<Pixel8> e = prepareEffector<Pixel8>(p, 100, 100);
  EXPECT_FALSE(e.active);
  DotWork<Pixel8> dot = dotAt<Pixel8>(5, 5);
  applyEffector(e, false, dot);
  EXPECT_EQ(dot.size, 10.0);
}

TEST_F(EffectorTest, AbsoluteAtFullWeightReplacesTheValues) {
  EffectorParams p = neutralEffector(&layer8.get());
  p.absolute = 1;
  p.absSize = 33;
  p.absAspect = -40;
  p.absRotation = degrees(30);
  p.absOpacity = 20;
  DotWork<Pixel8> dot = dotAt<Pixel8>(5, 5);
  applyEffector(prepareEffector<Pixel8>(p, 100, 100), false, dot);
  EXPECT_EQ(dot.size, 33.0);
  EXPECT_EQ(dot.aspect, -0.4);
  EXPECT_EQ(dot.rotation, 30 * 0.017453292519943295);
  EXPECT_EQ(dot.opacity, 0.2);
}

TEST_F(EffectorTest, HalfWeightBlendsRatiosAndOffsets) {
  EffectorParams p = neutralEffector(&layer8.get());
  useHalfRamp(p);
  p.absolute = 1;
  p.absSize = 30;
  p.ratioAspect = 3;
  p.offsetRotation = degrees(90);
  p.ratioOpacity = 0;
  p.offsetOpacity = 100;
  const EffectorState<Pixel8> e = prepareEffector<Pixel8>(p, 100, 100);
  ASSERT_EQ(e.map->weightAt(0, 70), 0.5);
  DotWork<Pixel8> dot = dotAt<Pixel8>(0, 70);
  applyEffector(e, false, dot);
  // Absolute moves halfway first; ratio 1 and offset 0 then keep the result.
  EXPECT_EQ(dot.size, 20.0);
  // Absolute aspect 0: halfway gives 0.125, then the ratio 3 at half weight doubles it.
  EXPECT_EQ(dot.aspect, 0.25);
  EXPECT_EQ(dot.rotation, 0.5 * 0.5 + 0.5 * (90 * 0.017453292519943295));
  EXPECT_EQ(dot.opacity, 0.5 * (0.5 * 0.75) + 0.5);
}

TEST_F(EffectorTest, TwoOverlappingRatioTwoEffectorsQuadrupleTheSize) {
  ParamBlock block{};
  block.effectors[0] = neutralEffector(&layer8.get());
  block.effectors[1] = neutralEffector(&layer8.get());
  block.effectors[2] = neutralEffector(&layer8.get());
  block.effectors[0].ratioSize = 2;
  block.effectors[1].ratioSize = 2;
  block.effectors[2].enable = 0;
  block.effectors[2].ratioSize = 5;
  const EffectorSet<Pixel8> set = prepareEffectors<Pixel8>(block, 100, 100);
  DotWork<Pixel8> dot = dotAt<Pixel8>(5, 5);
  applyEffectors(set, false, dot);
  EXPECT_EQ(dot.size, 40.0);
}

TEST_F(EffectorTest, ColourMovesByTheWeight) {
  struct Case {
    const char* what;
    A_u_char from, to;
    double y;  // 70: weight 0.5; 90: weight 1
    A_u_char expected;
  };
  const Case cases[] = {
      {"100 towards 201 at one half", 100, 201, 70, 150},
      {"201 towards 100 truncates toward zero", 201, 100, 70, 151},
      {"full weight", 100, 201, 90, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EffectorParams p = neutralEffector(&layer8.get());
    useHalfRamp(p);
    p.color = 1;
    p.blendColor = {255, c.to, c.to, 0};
    DotWork<Pixel8> dot = dotAt<Pixel8>(0, c.y, {90, c.from, c.from, 0});
    applyEffector(prepareEffector<Pixel8>(p, 100, 100), false, dot);
    EXPECT_EQ(dot.color, (Pixel8{90, c.expected, c.expected, 0}));
  }
}

TEST_F(EffectorTest, ColourMoveAtDeeperDepths) {
  EffectorParams p = neutralEffector(nullptr);
  useHalfRamp(p);
  p.color = 1;
  p.blendColor = {255, 255, 0, 51};

  p.customMapLayer = &layer16.get();
  DotWork<Pixel16> dot16 = dotAt<Pixel16>(0, 70, {32768, 0, 32768, 101});
  applyEffector(prepareEffector<Pixel16>(p, 100, 100), false, dot16);
  // Blue: 101 + trunc((6553 - 101) * 16384 / 32768).
  EXPECT_EQ(dot16.color, (Pixel16{32768, 16384, 16384, 3327}));

  p.customMapLayer = &layer32.get();
  DotWork<Pixel32> dot32 = dotAt<Pixel32>(0, 70, {1.0f, 0.25f, 1.0f, 0.0f});
  applyEffector(prepareEffector<Pixel32>(p, 100, 100), false, dot32);
  EXPECT_EQ(dot32.color, (Pixel32{1.0f, 0.625f, 0.5f, static_cast<float>(0.2f * 0.5)}));
}

TEST_F(EffectorTest, HueShiftTurnsRedIntoCyan) {
  EffectorParams p = neutralEffector(&layer8.get());
  p.shiftHue = degrees(180);
  DotWork<Pixel8> dot = dotAt<Pixel8>(5, 5, {200, 255, 0, 0});
  applyEffector(prepareEffector<Pixel8>(p, 100, 100), false, dot);
  EXPECT_EQ(dot.color, (Pixel8{255, 0, 255, 255}));
}

TEST_F(EffectorTest, HueShiftScalesWithWeightAndWraps) {
  EffectorParams p = neutralEffector(&layer16.get());
  useHalfRamp(p);
  p.shiftHue = degrees(-240);  // half of it: -1/3 turn, red wraps round to blue
  DotWork<Pixel16> dot = dotAt<Pixel16>(0, 70, {32768, 32768, 0, 0});
  applyEffector(prepareEffector<Pixel16>(p, 100, 100), false, dot);
  EXPECT_EQ(dot.color, (Pixel16{32768, 0, 0, 32768}));
}

TEST_F(EffectorTest, FrontKeyKeepsTheNearestCentre) {
  ParamBlock block{};
  for (EffectorParams& p : block.effectors) {
    p = neutralEffector(&layer8.get());
    p.centerDotToFront = 1;
  }
  block.effectors[0].position = {degrees(10), degrees(0)};   // d2 = 100
  block.effectors[1].position = {degrees(0), degrees(-20)};  // d2 = 400
  block.effectors[2].position = {degrees(3), degrees(4)};    // d2 = 25
  const EffectorSet<Pixel8> set = prepareEffectors<Pixel8>(block, 100, 100);

  DotWork<Pixel8> dot = dotAt<Pixel8>(0, 0);
  applyEffector(set[0], true, dot);
  EXPECT_EQ(dot.key, 100.0);
  applyEffector(set[1], true, dot);
  EXPECT_EQ(dot.key, 100.0);
  applyEffector(set[2], true, dot);
  EXPECT_EQ(dot.key, 25.0);

  DotWork<Pixel8> scan = dotAt<Pixel8>(0, 0);
  applyEffectors(set, false, scan);
  EXPECT_EQ(scan.key, -1.0) << "scan order keeps the key";
}

TEST(EffectorPick, TakesTheLayerColour) {
  TestWorld<Pixel8> layer(4, 2);
  for (std::int32_t x = 0; x < 4; ++x) {
    layer.at(x, 0) = {255, static_cast<A_u_char>(x), 0, 0};
    layer.at(x, 1) = {255, static_cast<A_u_char>(x + 10), 0, 0};
  }
  struct Case {
    const char* what;
    std::int32_t tiling;
    double x, y;
    Pixel8 expected;
  };
  const Pixel8 own{255, 99, 99, 99};
  const Case cases[] = {
      {"none inside", 1, 3, 1, {255, 13, 0, 0}},
      {"none right of the layer keeps the colour", 1, 4, 0, own},
      {"none above the layer keeps the colour", 1, 1, -1, own},
      {"repeat outside", 2, -1, 0, {255, 3, 0, 0}},
      {"mirror outside", 3, 5, 1, {255, 12, 0, 0}},
      {"extend outside", 4, 9, 9, {255, 13, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EffectorParams p = neutralEffector(&layer.get());
    p.effectMap = 1;
    p.position = {degrees(2), degrees(1)};  // layer position = dot position
    p.pickSourceColor = 1;
    p.tiling = c.tiling;
    DotWork<Pixel8> dot = dotAt<Pixel8>(c.x, c.y, own);
    applyEffector(prepareEffector<Pixel8>(p, 100, 100), false, dot);
    EXPECT_EQ(dot.color, c.expected);
  }
}

TEST(EffectorPick, OnlyForCustomMaps) {
  TestWorld<Pixel8> layer(1, 1);
  layer.at(0, 0) = {255, 1, 2, 3};
  EffectorParams p = neutralEffector(&layer.get());
  p.pickSourceColor = 1;
  DotWork<Pixel8> dot = dotAt<Pixel8>(0, 0, {255, 99, 99, 99});
  applyEffector(prepareEffector<Pixel8>(p, 100, 100), false, dot);
  EXPECT_EQ(dot.color, (Pixel8{255, 99, 99, 99}));
}

TEST(EffectorFloat, ChannelsAboveOneAreClampedAlsoAtWeightZero) {
  TestWorld<Pixel32> black(1, 1);
  black.at(0, 0) = {1.0f, 0.0f, 0.0f, 0.0f};
  EffectorParams p = neutralEffector(&black.get());
  p.effectMap = 1;
  p.ratioSize = 2;
  const EffectorState<Pixel32> e = prepareEffector<Pixel32>(p, 100, 100);
  DotWork<Pixel32> dot = dotAt<Pixel32>(0, 0, {3.0f, 1.5f, 0.5f, -0.5f});
  ASSERT_EQ(e.map->weightAt(dot.x, dot.y), 0.0);
  applyEffector(e, false, dot);
  EXPECT_EQ(dot.color, (Pixel32{1.0f, 1.0f, 0.5f, -0.5f}));
  EXPECT_EQ(dot.size, 10.0);
}

TEST(EffectorFloat, LayerWeightsAboveOneAreClamped) {
  TestWorld<Pixel32> bright(1, 1);
  bright.at(0, 0) = {1.0f, 4.0f, 4.0f, 4.0f};
  EffectorParams p = neutralEffector(&bright.get());
  p.effectMap = 1;
  p.position = {degrees(0.5), degrees(0.5)};
  p.ratioSize = 2;
  DotWork<Pixel32> dot = dotAt<Pixel32>(0, 0);
  applyEffector(prepareEffector<Pixel32>(p, 100, 100), false, dot);
  EXPECT_EQ(dot.size, 20.0);
}
