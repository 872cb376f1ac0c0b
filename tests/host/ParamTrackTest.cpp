// Parameter values over time: linear and held keyframes, and values of the wrong kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "HostError.h"
#include "HostTestPlugins.h"
#include "ParamTrack.h"

namespace pfhost {
namespace {

using testing::paramDef;

TEST(ParamTrack, InterpolatesOrHoldsByKindAndFlags) {
  const struct {
    const char* what;
    PF_ParamType type;
    PF_ParamFlags flags;
    ParamValue a, b;
    bool linear;
  } cases[] = {
      {"slider", PF_Param_SLIDER, 0, ParamValue::slider(0), ParamValue::slider(10), true},
      {"float slider", PF_Param_FLOAT_SLIDER, 0, ParamValue::floatSlider(1.0),
       ParamValue::floatSlider(2.0), true},
      {"angle", PF_Param_ANGLE, 0, ParamValue::angle(0), ParamValue::angle(90 << 16), true},
      {"point", PF_Param_POINT, 0, ParamValue::point(0, 100 << 16), ParamValue::point(40 << 16, 0),
       true},
      {"colour", PF_Param_COLOR, 0, ParamValue::color({255, 0, 100, 200}),
       ParamValue::color({255, 200, 0, 0}), true},
      {"popup", PF_Param_POPUP, 0, ParamValue::popup(1), ParamValue::popup(3), false},
      {"checkbox", PF_Param_CHECKBOX, 0, ParamValue::checkbox(false), ParamValue::checkbox(true),
       false},
      {"slider that cannot interpolate", PF_Param_SLIDER, PF_ParamFlag_CANNOT_INTERP,
       ParamValue::slider(0), ParamValue::slider(10), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParamTrack track(paramDef(c.type, c.what, c.flags), 1);
    track.setKeyframe(10, c.a);
    track.setKeyframe(20, c.b);
    const PF_ParamDef before = track.valueAt(0);
    const PF_ParamDef at10 = track.valueAt(10);
    const PF_ParamDef middle = track.valueAt(15);
    const PF_ParamDef at20 = track.valueAt(20);
    const PF_ParamDef after = track.valueAt(99);
    // The first bytes of the union are the value of every kind.
    auto sameValue = [](const PF_ParamDef& x, const PF_ParamDef& y) {
      return std::memcmp(&x.u, &y.u, 8) == 0;
    };
    EXPECT_TRUE(sameValue(before, at10));
    EXPECT_TRUE(sameValue(after, at20));
    EXPECT_FALSE(sameValue(at10, at20));
    EXPECT_EQ(sameValue(middle, at10), !c.linear);
  }
}

TEST(ParamTrack, LinearValuesAtTheMiddleRoundToNearest) {
  ParamTrack slider(paramDef(PF_Param_SLIDER, "s"), 1);
  slider.setKeyframe(0, ParamValue::slider(0));
  slider.setKeyframe(4, ParamValue::slider(3));
  EXPECT_EQ(slider.valueAt(1).u.sd.value, 1);  // 0.75
  EXPECT_EQ(slider.valueAt(2).u.sd.value, 2);  // 1.5 rounds up

  ParamTrack point(paramDef(PF_Param_POINT, "p"), 2);
  point.setKeyframe(0, ParamValue::point(0, 100 << 16));
  point.setKeyframe(2, ParamValue::point(40 << 16, 0));
  EXPECT_EQ(point.valueAt(1).u.td.x_value, 20 << 16);
  EXPECT_EQ(point.valueAt(1).u.td.y_value, 50 << 16);

  ParamTrack color(paramDef(PF_Param_COLOR, "c"), 3);
  color.setKeyframe(0, ParamValue::color({255, 0, 100, 201}));
  color.setKeyframe(1, ParamValue::color({255, 200, 0, 0}));
  const PF_Pixel mid = color.valueAt(0.5).u.cd.value;
  EXPECT_EQ(mid.red, 100);
  EXPECT_EQ(mid.green, 50);
  EXPECT_EQ(mid.blue, 101);  // 100.5 rounds up

  ParamTrack fs(paramDef(PF_Param_FLOAT_SLIDER, "f"), 4);
  fs.setKeyframe(0, ParamValue::floatSlider(1.0));
  fs.setKeyframe(4, ParamValue::floatSlider(2.0));
  EXPECT_DOUBLE_EQ(fs.valueAt(1).u.fs_d.value, 1.25);
}

// A Hold keyframe keeps its value up to the next keyframe; the segments around it stay as
// their own keyframes say.
TEST(ParamTrack, HoldKeyframesHoldUntilTheNext) {
  ParamTrack track(paramDef(PF_Param_ANGLE, "Rotation"), 1);
  track.setKeyframe(0, ParamValue::angle(0));
  track.setKeyframe(10, ParamValue::angle(100 << 16), Interpolation::Hold);
  track.setKeyframe(20, ParamValue::angle(200 << 16));
  track.setKeyframe(30, ParamValue::angle(0));
  const struct {
    double frame;
    PF_Fixed expected;
  } cases[] = {{5, 50 << 16},   {10, 100 << 16}, {15, 100 << 16}, {19.99, 100 << 16},
               {20, 200 << 16}, {25, 100 << 16}, {40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(track.valueAt(c.frame).u.ad.value, c.expected);
  }
  EXPECT_EQ(track.interpolationAt(10), Interpolation::Hold);
  EXPECT_EQ(track.interpolationAt(20), Interpolation::Linear);

  // A new value at a keyframe keeps its interpolation unless one is given.
  track.setKeyframe(10, ParamValue::angle(90 << 16));
  EXPECT_EQ(track.valueAt(15).u.ad.value, 90 << 16);
  track.setInterpolation(10, Interpolation::Linear);
  EXPECT_EQ(track.valueAt(15).u.ad.value, 145 << 16);
  EXPECT_HOST_ERROR(track.setInterpolation(11, Interpolation::Hold),
                    "parameter 1 \"Rotation\" at frame 11: it has no keyframe there");
}

TEST(ParamTrack, KeyframesAreFoundAndRemovedByFrame) {
  ParamTrack track(paramDef(PF_Param_SLIDER, "Amount"), 2);
  track.setKeyframe(4, ParamValue::slider(40), Interpolation::Hold);
  track.setKeyframe(8, ParamValue::slider(80));
  EXPECT_EQ(track.previousKeyframe(4), std::nullopt);
  EXPECT_EQ(track.previousKeyframe(6), 4.0);
  EXPECT_EQ(track.previousKeyframe(8), 4.0);
  EXPECT_EQ(track.nextKeyframe(4), 8.0);
  EXPECT_EQ(track.nextKeyframe(0), 4.0);
  EXPECT_EQ(track.nextKeyframe(8), std::nullopt);

  EXPECT_FALSE(track.removeKeyframe(5));
  EXPECT_TRUE(track.removeKeyframe(4));
  EXPECT_EQ(track.valueAt(0).u.sd.value, 80);
  // A keyframe made again where a Hold one was starts Linear.
  track.setKeyframe(4, ParamValue::slider(40));
  EXPECT_EQ(track.interpolationAt(4), Interpolation::Linear);
  EXPECT_EQ(track.valueAt(6).u.sd.value, 60);
  // The last keyframe removed leaves its value in force.
  track.removeKeyframe(4);
  track.removeKeyframe(8);
  EXPECT_EQ(track.keyframeCount(), 0u);
  EXPECT_EQ(track.valueAt(0).u.sd.value, 80);
}

TEST(ParamTrack, SetValueReplacesKeyframesAndKeepsTheDefinition) {
  PF_ParamDef def = paramDef(PF_Param_SLIDER, "Amount");
  def.u.sd.valid_max = 50;
  ParamTrack track(def, 3);
  track.setKeyframe(0, ParamValue::slider(1));
  track.setKeyframe(5, ParamValue::slider(9));
  track.setValue(ParamValue::slider(7));
  EXPECT_EQ(track.keyframeCount(), 0u);
  EXPECT_EQ(track.valueAt(3).u.sd.value, 7);
  EXPECT_EQ(track.valueAt(3).u.sd.valid_max, 50);
}

TEST(ParamTrack, RefusesValuesOfAnotherKind) {
  ParamTrack track(paramDef(PF_Param_POPUP, "Shape"), 4);
  EXPECT_HOST_ERROR(track.setValue(ParamValue::slider(2)),
                    "parameter 4 \"Shape\": it is a popup, the value is a slider");
  EXPECT_HOST_ERROR(track.setKeyframe(std::nan(""), ParamValue::popup(2)), "not a number");
}

}  // namespace
}  // namespace pfhost
