// Reading all values into the block through both readers, and handing them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "ParamTestSupport.h"
#include "params/GetParamByCheckout.h"
#include "params/GetParamFromArray.h"
#include "params/ParamBlock.h"
#include "params/ParamReading.h"

using namespace dotscreen::params;

namespace {

// A host whose parameters are registered, ready to serve values.
struct ReadingFixture : ::testing::Test {
  void SetUp() override { ASSERT_EQ(registerAll(host, nullptr), PF_Err_NONE); }

  int indexOf(int id) { return builtRegistry().hostIndexOf(id); }

  RecordingHost host;
  ParamBlock block{};
  std::unique_ptr<ParamReadState> state = std::make_unique<ParamReadState>();
};

// Counts every call; group descriptors must make none.
struct CountingGetter final : ParamGetter {
  PF_Err getParam(PF_ParamIndex, PF_ParamDef&) override { return ++calls, PF_Err_NONE; }
  PF_Err releaseParam(PF_ParamDef&) override { return ++calls, PF_Err_NONE; }
  bool skipsLayers() const override { return ++calls, false; }
  bool isEnabled(PF_ParamIndex) const override { return ++calls, true; }
  mutable int calls = 0;
};

bool isGroup(int index) {
  return index == 19 || index == 32 || index == 33 || index == 62 || index == 63 || index == 92 ||
         index == 93 || index == 122;
}

// Random values for every parameter of effector group `g` (0-based), the same for any g.
void serveEffectorValues(RecordingHost& host, std::mt19937& rng, int g) {
  for (int i = 34; i <= 61; ++i) {
    PF_ParamDef& v = host.value(i + 30 * g);
    std::uint32_t r = rng();
    switch (v.param_type) {
      case PF_Param_CHECKBOX: v.u.bd.value = static_cast<A_long>(r & 1); break;
      case PF_Param_POPUP: v.u.pd.value = static_cast<A_long>(1 + r % 6); break;
      case PF_Param_FLOAT_SLIDER: v.u.fs_d.value = static_cast<double>(r % 100000) / 7.0; break;
      case PF_Param_ANGLE: v.u.ad.value = static_cast<PF_Fixed>(r); break;
      case PF_Param_POINT:
        v.u.td.x_value = static_cast<PF_Fixed>(r);
        v.u.td.y_value = static_cast<PF_Fixed>(rng());
        break;
      case PF_Param_COLOR: std::memcpy(&v.u.cd.value, &r, sizeof v.u.cd.value); break;
      default: break;
    }
  }
}

}  // namespace

TEST_F(ReadingFixture, CheckoutFillsEveryFieldAtTheCurrentTime) {
  host.value(1).u.pd.value = 5;
  host.value(2).u.cd.value = {255, 1, 2, 3};
  host.value(3).u.fs_d.value = 12.25;
  host.value(5).u.ad.value = -32768;
  host.value(11).u.td.x_value = 7 << 16;
  host.value(11).u.td.y_value = -(3 << 16);
  host.value(12).u.bd.value = 0x101;  // only the low byte is the value
  host.value(22).u.sd.value = 4242;
  host.value(122 - 1).u.ad.value = 99;
  GetParamByCheckout getter(&host.in, nullptr, false);
  ASSERT_EQ(readAllValues(&block, getter, *state), PF_Err_NONE);

  EXPECT_EQ(block.dotShape, 5);
  EXPECT_EQ(block.dotColor.blue, 3);
  EXPECT_EQ(block.dotSize, 12.25);
  EXPECT_EQ(block.dotRotation, -32768);
  EXPECT_EQ(block.centerPosition.x, 7 << 16);
  EXPECT_EQ(block.centerPosition.y, -(3 << 16));
  EXPECT_EQ(block.centerDotToFront, 1);
  EXPECT_EQ(block.randomSeed, 4242);
  EXPECT_EQ(block.effectors[2].shiftHue, 99);
  EXPECT_EQ(block.effectors[0].effectMap, 3);
  EXPECT_EQ(block.effectors[1].size, 200.0);
  EXPECT_EQ(block.maskTargetLayer, &state->at(16).def.u.ld);
  EXPECT_EQ(block.effectors[2].customMapLayer, &state->at(100).def.u.ld);

  // Every value parameter once, groups never, all at in_data's time.
  std::vector<PF_ParamIndex> expected;
  for (int i = 1; i <= 122; ++i) {
    if (!isGroup(i)) expected.push_back(i);
  }
  EXPECT_EQ(host.checkouts, expected);
  for (A_long t : host.checkoutTimes) EXPECT_EQ(t, host.in.current_time);

  ASSERT_EQ(releaseAllValues(getter, *state), PF_Err_NONE);
  EXPECT_EQ(host.checkinIds.size(), expected.size());
  for (int i : expected) EXPECT_FALSE(state->at(i).fetched);
  // Handing back keeps the values, for the stores that follow in the options dialog.
  EXPECT_EQ(state->at(3).def.u.fs_d.value, 12.25);
}

TEST_F(ReadingFixture, FailedCheckoutStopsAndReleasesExactlyWhatWasFetched) {
  host.failCheckoutAt = 40;
  host.value(41).u.bd.value = 1;
  host.value(3).u.fs_d.value = 33.0;
  GetParamByCheckout getter(&host.in, nullptr, false);
  EXPECT_EQ(readAllValues(&block, getter, *state), PF_Err_INVALID_INDEX);

  EXPECT_EQ(host.checkouts.back(), 40);
  EXPECT_TRUE(std::none_of(host.checkouts.begin(), host.checkouts.end(),
                           [](PF_ParamIndex i) { return i > 40; }));
  EXPECT_EQ(block.dotSize, 33.0);
  EXPECT_EQ(block.effectors[0].customMapLayer, nullptr);
  EXPECT_EQ(block.effectors[0].fitToLayer, 0);
  const unsigned char* entry = reinterpret_cast<const unsigned char*>(&state->at(40).def);
  EXPECT_TRUE(
      std::all_of(entry, entry + sizeof(PF_ParamDef), [](unsigned char b) { return b == 0; }));
  EXPECT_FALSE(state->at(40).fetched);

  EXPECT_EQ(releaseAllValues(getter, *state), PF_Err_NONE);
  std::vector<A_long> expected;
  for (int i = 1; i < 40; ++i) {
    if (!isGroup(i)) expected.push_back(builtRegistry().atHostIndex(i)->id);
  }
  EXPECT_EQ(host.checkinIds, expected);
}

TEST_F(ReadingFixture, FailedCheckinStopsTheRelease) {
  host.failCheckinNumber = 3;
  GetParamByCheckout getter(&host.in, nullptr, false);
  ASSERT_EQ(readAllValues(&block, getter, *state), PF_Err_NONE);
  EXPECT_EQ(releaseAllValues(getter, *state), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(host.checkinIds.size(), 3u);
  EXPECT_TRUE(state->at(4).fetched);
}

TEST_F(ReadingFixture, DisabledOrSkippedLayersStayNullAndAreNotFetched) {
  PF_ParamDef** params = host.paramArray();
  params[40]->ui_flags |= PF_PUI_DISABLED;
  params[16]->ui_flags |= PF_PUI_DISABLED;
  {
    GetParamByCheckout getter(&host.in, params, false);
    block.effectors[0].customMapLayer = reinterpret_cast<PF_LayerDef*>(&block);
    ASSERT_EQ(readAllValues(&block, getter, *state), PF_Err_NONE);
    EXPECT_EQ(block.effectors[0].customMapLayer, nullptr);
    EXPECT_EQ(block.maskTargetLayer, nullptr);
    EXPECT_EQ(block.effectors[1].customMapLayer, &state->at(70).def.u.ld);
    EXPECT_EQ(std::count(host.checkouts.begin(), host.checkouts.end(), 40), 0);
    EXPECT_EQ(std::count(host.checkouts.begin(), host.checkouts.end(), 70), 1);
    EXPECT_FALSE(state->at(40).fetched);
    ASSERT_EQ(releaseAllValues(getter, *state), PF_Err_NONE);
    EXPECT_EQ(std::count(host.checkinIds.begin(), host.checkinIds.end(), 45), 0);
    EXPECT_EQ(std::count(host.checkinIds.begin(), host.checkinIds.end(), 75), 1);
  }
  // The smart pre-render's reader: no layer at all, enabled or not.
  host.checkouts.clear();
  ParamBlock skipped{};
  auto fresh = std::make_unique<ParamReadState>();
  GetParamByCheckout getter(&host.in, nullptr, true);
  ASSERT_EQ(readAllValues(&skipped, getter, *fresh), PF_Err_NONE);
  for (int layer : {16, 40, 70, 100}) {
    EXPECT_EQ(std::count(host.checkouts.begin(), host.checkouts.end(), layer), 0);
  }
  EXPECT_EQ(skipped.maskTargetLayer, nullptr);
  for (const EffectorParams& e : skipped.effectors) EXPECT_EQ(e.customMapLayer, nullptr);
  EXPECT_EQ(host.checkouts.size(), 122u - 8u - 4u);
}

TEST_F(ReadingFixture, ArrayReaderCopiesWithoutABlockAndNeverChecksOut) {
  PF_ParamDef** params = host.paramArray();
  params[9]->u.fs_d.value = 77.5;
  params[100]->ui_flags |= PF_PUI_DISABLED;
  GetParamFromArray getter(params);
  ASSERT_EQ(readAllValues(nullptr, getter, *state), PF_Err_NONE);
  EXPECT_EQ(state->at(9).def.u.fs_d.value, 77.5);
  EXPECT_TRUE(state->at(40).fetched);
  EXPECT_FALSE(state->at(100).fetched);
  EXPECT_FALSE(state->at(19).fetched);
  ASSERT_EQ(releaseAllValues(getter, *state), PF_Err_NONE);
  EXPECT_TRUE(host.checkouts.empty());
  EXPECT_TRUE(host.checkinIds.empty());
  EXPECT_FALSE(state->at(9).fetched);
}

TEST(ParamReading, GroupDescriptorsNeverCallTheReader) {
  const ParamRegistry& reg = builtRegistry();
  auto state = std::make_unique<ParamReadState>();
  ParamBlock block{};
  for (int index : {19, 32, 33, 62, 63, 92, 93, 122}) {
    SCOPED_TRACE(index);
    CountingGetter getter;
    const BaseParam* p = reg.atHostIndex(index);
    EXPECT_EQ(p->readValue(&block, getter, *state), PF_Err_NONE);
    EXPECT_EQ(p->releaseValue(getter, *state), PF_Err_NONE);
    EXPECT_EQ(getter.calls, 0);
  }
}

TEST_F(ReadingFixture, EffectorGroupsGiveIdenticalParamsForIdenticalSettings) {
  for (unsigned n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    for (int g = 0; g < 3; ++g) {
      std::mt19937 rng(n);
      serveEffectorValues(host, rng, g);
    }
    ParamBlock b{};
    auto s = std::make_unique<ParamReadState>();
    GetParamByCheckout getter(&host.in, nullptr, true);
    ASSERT_EQ(readAllValues(&b, getter, *s), PF_Err_NONE);
    EXPECT_EQ(std::memcmp(&b.effectors[0], &b.effectors[1], sizeof(EffectorParams)), 0);
    EXPECT_EQ(std::memcmp(&b.effectors[0], &b.effectors[2], sizeof(EffectorParams)), 0);
    // And the values are the served ones, not all zero.
    EXPECT_EQ(b.effectors[0].size, host.value(36).u.fs_d.value);
    EXPECT_EQ(b.effectors[0].shiftHue, host.value(61).u.ad.value);
    EXPECT_EQ(b.effectors[0].position.y, host.value(35).u.td.y_value);
    EXPECT_EQ(b.effectors[0].blendMode, host.value(59).u.pd.value);
    ASSERT_EQ(releaseAllValues(getter, *s), PF_Err_NONE);
  }
}

// Each parameter served with a value unique to its host index must arrive in the field that
// carries its name; ids are those of the parameter list, independent of the builder.
TEST_F(ReadingFixture, EveryParameterLandsInItsOwnField) {
  for (int i = 1; i <= 122; ++i) {
    if (isGroup(i)) continue;
    PF_ParamDef& v = host.value(i);
    switch (v.param_type) {
      case PF_Param_SLIDER: v.u.sd.value = i; break;
      case PF_Param_FLOAT_SLIDER: v.u.fs_d.value = i + 0.5; break;
      case PF_Param_ANGLE: v.u.ad.value = i << 16; break;
      case PF_Param_CHECKBOX: v.u.bd.value = i; break;
      case PF_Param_POPUP: v.u.pd.value = i; break;
      case PF_Param_POINT:
        v.u.td.x_value = i << 16;
        v.u.td.y_value = -(i << 16);
        break;
      case PF_Param_COLOR: v.u.cd.value = {static_cast<A_u_char>(i), 1, 2, 3}; break;
      default: break;
    }
  }
  GetParamByCheckout getter(&host.in, nullptr, false);
  ASSERT_EQ(readAllValues(&block, getter, *state), PF_Err_NONE);

  auto at = [&](int id) { return indexOf(id); };
  auto half = [&](int id) { return at(id) + 0.5; };
  auto fixed = [&](int id) { return at(id) << 16; };
  auto layer = [&](int id) { return &state->at(at(id)).def.u.ld; };
  EXPECT_EQ(block.dotShape, at(1));
  EXPECT_EQ(block.dotColor.alpha, at(2));
  EXPECT_EQ(block.dotSize, half(3));
  EXPECT_EQ(block.dotAspect, half(4));
  EXPECT_EQ(block.dotRotation, fixed(5));
  EXPECT_EQ(block.rotationType, at(6));
  EXPECT_EQ(block.dotOpacity, half(7));
  EXPECT_EQ(block.distanceBetween, at(8));
  EXPECT_EQ(block.dotDistanceX, half(9));
  EXPECT_EQ(block.dotDistanceY, half(10));
  EXPECT_EQ(block.centerPosition.x, fixed(11));
  EXPECT_EQ(block.centerPosition.y, -fixed(11));
  EXPECT_EQ(block.centerDotToFront, at(125));
  EXPECT_EQ(block.globalRotation, fixed(12));
  EXPECT_EQ(block.globalRotationCenter, at(13));
  EXPECT_EQ(block.mask, at(14));
  EXPECT_EQ(block.maskTargetLayer, layer(15));
  EXPECT_EQ(block.invertMask, at(16));
  EXPECT_EQ(block.clearBackground, at(17));
  EXPECT_EQ(block.randomInterval, at(20));
  EXPECT_EQ(block.randomArray, at(132));
  EXPECT_EQ(block.randomSeed, at(21));
  EXPECT_EQ(block.randomSize, half(22));
  EXPECT_EQ(block.randomAspect, half(23));
  EXPECT_EQ(block.randomRotation, half(24));
  EXPECT_EQ(block.randomOpacity, half(25));
  EXPECT_EQ(block.randomDistanceX, half(26));
  EXPECT_EQ(block.randomDistanceY, half(27));
  EXPECT_EQ(block.randomHue, fixed(32));
  EXPECT_EQ(block.randomSaturation, half(33));
  EXPECT_EQ(block.randomValue, half(34));
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g + 1);
    const EffectorParams& e = block.effectors[g];
    const int o = 30 * g;
    EXPECT_EQ(e.enable, at(37 + o));
    EXPECT_EQ(e.effectMap, at(136 + g));
    EXPECT_EQ(e.angle, fixed(40 + o));
    EXPECT_EQ(e.position.x, fixed(41 + o));
    EXPECT_EQ(e.position.y, -fixed(41 + o));
    EXPECT_EQ(e.centerDotToFront, at(126 + g));
    EXPECT_EQ(e.size, half(42 + o));
    EXPECT_EQ(e.falloff, half(43 + o));
    EXPECT_EQ(e.customMapLayer, layer(45 + o));
    EXPECT_EQ(e.fitToLayer, at(139 + g));
    EXPECT_EQ(e.pickSourceColor, at(129 + g));
    EXPECT_EQ(e.tiling, at(133 + g));
    EXPECT_EQ(e.absolute, at(46 + o));
    EXPECT_EQ(e.absSize, half(47 + o));
    EXPECT_EQ(e.absAspect, half(48 + o));
    EXPECT_EQ(e.absRotation, fixed(49 + o));
    EXPECT_EQ(e.absOpacity, half(50 + o));
    EXPECT_EQ(e.ratioSize, half(52 + o));
    EXPECT_EQ(e.ratioAspect, half(53 + o));
    EXPECT_EQ(e.ratioRotation, half(54 + o));
    EXPECT_EQ(e.ratioOpacity, half(55 + o));
    EXPECT_EQ(e.offsetSize, half(57 + o));
    EXPECT_EQ(e.offsetAspect, half(58 + o));
    EXPECT_EQ(e.offsetRotation, fixed(59 + o));
    EXPECT_EQ(e.offsetOpacity, half(60 + o));
    EXPECT_EQ(e.color, at(61 + o));
    EXPECT_EQ(e.blendMode, at(62 + o));
    EXPECT_EQ(e.blendColor.alpha, at(63 + o));
    EXPECT_EQ(e.shiftHue, fixed(64 + o));
  }
  ASSERT_EQ(releaseAllValues(getter, *state), PF_Err_NONE);
}
