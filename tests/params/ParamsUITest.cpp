// The enable rules, the "Distance Between" conversion and the dynamic-flag query, over a
// parameter array of every default.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "params/ParamTestSupport.h"
#include "params/ParamsUI.h"
#include "params/SequenceData.h"
#include "support/CountingHandles.h"
#include "support/FakeBasicSuite.h"

using namespace dotscreen::params;

namespace {

// A host whose parameter array holds every default and whose param utils suite records the
// enabled state shown for each parameter.
class InterfaceHost : public ::testing::Test {
 protected:
  InterfaceHost() {
    current = this;
    EXPECT_EQ(registerAll(host, nullptr), PF_Err_NONE);
    params = host.paramArray();
    basic.offer(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion1, &paramUtils);
    basic.offer(kPFHandleSuite, kPFHandleSuiteVersion1, &handles.suite);
    host.utils.host_new_handle = handles.utils.host_new_handle;
    host.utils.host_lock_handle = handles.utils.host_lock_handle;
    host.utils.host_unlock_handle = handles.utils.host_unlock_handle;
    host.utils.host_dispose_handle = handles.utils.host_dispose_handle;
    host.utils.host_get_handle_size = handles.utils.host_get_handle_size;
    host.in.pica_basicP = basic.get();
  }
  ~InterfaceHost() override { current = nullptr; }

  PF_ParamDef& param(const char* name) {
    for (std::int32_t i = 1; i <= builtRegistry().count(); ++i)
      if (std::strcmp(builtRegistry().atHostIndex(i)->name, name) == 0) return *params[i];
    ADD_FAILURE() << "no parameter " << name;
    return *params[0];
  }
  std::int32_t indexOf(const char* name) {
    for (std::int32_t i = 1; i <= builtRegistry().count(); ++i)
      if (std::strcmp(builtRegistry().atHostIndex(i)->name, name) == 0) return i;
    return 0;
  }
  // What the host was last told; parameters never updated count as enabled.
  bool enabled(const char* name) {
    auto it = shown.find(indexOf(name));
    return it == shown.end() || (it->second & PF_PUI_DISABLED) == 0;
  }
  void update() { ASSERT_EQ(ParamsUI::updateParamsUI(&host.in, params), PF_Err_NONE); }

  // A live sequence record, as sequence setup leaves it.
  SequenceData& withSequenceData() {
    const SequenceData fresh = SequenceData::fresh();
    std::vector<std::uint8_t> bytes(sizeof fresh);
    std::memcpy(bytes.data(), &fresh, sizeof fresh);
    host.in.sequence_data = handles.make(bytes);
    return record();
  }
  SequenceData& record() {
    void* data = handles.utils.host_lock_handle(host.in.sequence_data);
    handles.utils.host_unlock_handle(host.in.sequence_data);
    return *static_cast<SequenceData*>(data);
  }
  void switchDistanceTo(std::int32_t choice) {
    param("Distance Between").u.pd.value = choice;
    const PF_UserChangedParamExtra extra{indexOf("Distance Between")};
    ASSERT_EQ(ParamsUI::userChangedParam(&host.in, params, &extra), PF_Err_NONE);
  }

  static PF_Err updateParamUI(PF_ProgPtr, PF_ParamIndex index, const PF_ParamDef* def) {
    current->shown[index] = def->ui_flags;
    ++current->updates;
    return PF_Err_INTERNAL_STRUCT_DAMAGED;  // ignored by the effect
  }

  RecordingHost host;
  CountingHandles handles;
  FakeBasicSuite basic;
  PF_ParamUtilsSuite1 paramUtils{&updateParamUI};
  PF_ParamDef** params = nullptr;
  std::map<PF_ParamIndex, PF_ParamUIFlags> shown;
  int updates = 0;
  static inline InterfaceHost* current = nullptr;
};

std::string numbered(const char* name, int n) {
  return std::string(name) + " " + std::to_string(n);
}

const char* const kGroupParams[] = {"Effect Map",          "Angle",          "Position",
                                    "Center Dot to Front", "Size",           "Falloff",
                                    "Custom Map Layer",    "Tiling",         "Fit to Layer",
                                    "Pick Source Color",   "Absolute",       "ABS Size",
                                    "ABS Aspect",          "ABS Rotation",   "ABS Opacity",
                                    "Ratio Size",          "Ratio Aspect",   "Ratio Rotation",
                                    "Ratio Opacity",       "Offset Size",    "Offset Aspect",
                                    "Offset Rotation",     "Offset Opacity", "Color",
                                    "Blend Mode",          "Blend Color",    "Shift Hue"};

TEST_F(InterfaceHost, MaskRules) {
  struct Case {
    const char* what;
    std::int32_t mask;
    bool targetLayer, invert;
  };
  const Case cases[] = {
      {"Normal", 1, false, true}, {"None", 2, false, false}, {"Layer", 3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    param("Mask").u.pd.value = c.mask;
    update();
    EXPECT_EQ(enabled("Mask Target Layer"), c.targetLayer);
    EXPECT_EQ(enabled("Invert Mask"), c.invert);
  }
}

TEST_F(InterfaceHost, DefaultsDisableEveryEffectorParameter) {
  // The array's own flags say enabled: only the host's copy learns the state.
  param("Size 1").ui_flags = 0;
  update();
  EXPECT_EQ(param("Size 1").ui_flags, 0);
  for (int n = 1; n <= 3; ++n) {
    for (const char* name : kGroupParams) {
      SCOPED_TRACE(numbered(name, n));
      EXPECT_FALSE(enabled(numbered(name, n).c_str()));
    }
    EXPECT_TRUE(enabled(numbered("Enable Effector", n).c_str()));
  }
  EXPECT_TRUE(enabled("Dot Size"));
  EXPECT_TRUE(enabled("Random Interval"));
  // Two mask rules and 27 parameters in each of three groups, all effectors off.
  EXPECT_EQ(updates, 2 + 3 * 27);
}

TEST_F(InterfaceHost, EffectorRules) {
  struct Case {
    const char* what;
    std::int32_t effectMap;
    bool fitToLayer, absolute, color;
    std::vector<const char*> on, off;
  };
  const Case cases[] = {
      {"radial defaults",
       3,
       false,
       false,
       false,
       {"Effect Map", "Position", "Center Dot to Front", "Size", "Falloff", "Absolute",
        "Ratio Size", "Ratio Aspect", "Ratio Rotation", "Ratio Opacity", "Offset Size",
        "Offset Aspect", "Offset Rotation", "Offset Opacity", "Color", "Shift Hue"},
       {"Custom Map Layer", "Tiling", "Fit to Layer", "Pick Source Color", "Angle", "ABS Size",
        "ABS Aspect", "ABS Rotation", "ABS Opacity", "Blend Mode", "Blend Color"}},
      {"custom map, not fitted",
       1,
       false,
       false,
       false,
       {"Custom Map Layer", "Tiling", "Fit to Layer", "Pick Source Color", "Angle", "Position"},
       {"Size", "Falloff"}},
      {"custom map fitted to the layer",
       1,
       true,
       false,
       false,
       {"Custom Map Layer", "Tiling", "Fit to Layer", "Pick Source Color"},
       {"Angle", "Position", "Size", "Falloff"}},
      {"linear", 5, false, false, false, {"Angle", "Position", "Size"}, {"Custom Map Layer"}},
      {"linear mirror", 6, true, false, false, {"Angle", "Position"}, {"Fit to Layer"}},
      {"radial mirror", 4, false, false, false, {"Position"}, {"Angle"}},
      {"absolute and colour",
       3,
       false,
       true,
       true,
       {"ABS Size", "ABS Aspect", "ABS Rotation", "ABS Opacity", "Blend Mode", "Blend Color"},
       {}},
  };
  for (int n : {1, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", group " + std::to_string(n));
      param(numbered("Enable Effector", n).c_str()).u.bd.value = 1;
      param(numbered("Effect Map", n).c_str()).u.pd.value = c.effectMap;
      param(numbered("Fit to Layer", n).c_str()).u.bd.value = c.fitToLayer;
      param(numbered("Absolute", n).c_str()).u.bd.value = c.absolute;
      param(numbered("Color", n).c_str()).u.bd.value = c.color;
      update();
      for (const char* name : c.on) EXPECT_TRUE(enabled(numbered(name, n).c_str())) << name;
      for (const char* name : c.off) EXPECT_FALSE(enabled(numbered(name, n).c_str())) << name;
      // The other groups stay off.
      EXPECT_FALSE(enabled(numbered("Effect Map", 2).c_str()));
    }
    param(numbered("Enable Effector", n).c_str()).u.bd.value = 0;
  }
}

TEST_F(InterfaceHost, MissingSuiteThrowsBeforeAnyChange) {
  basic.withhold(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion1);
  SequenceData& r = withSequenceData();
  try {
    ParamsUI::updateParamsUI(&host.in, params);
    ADD_FAILURE() << "no exception";
  } catch (PF_Err code) {
    EXPECT_EQ(code, PF_Err_BAD_CALLBACK_PARAM);
  }
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(r.distanceModeKnown);
}

TEST_F(InterfaceHost, FirstUpdateRecordsTheDistanceChoiceOnce) {
  SequenceData& r = withSequenceData();
  param("Distance Between").u.pd.value = 2;
  update();
  EXPECT_TRUE(r.distanceModeKnown);
  EXPECT_EQ(r.distanceMode, 2);
  param("Distance Between").u.pd.value = 1;
  update();
  EXPECT_EQ(r.distanceMode, 2);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(InterfaceHost, DistanceConversionKeepsTheCentreSpacing) {
  withSequenceData();
  param("Dot Size").u.fs_d.value = 10.0;
  param("Dot Distance X").u.fs_d.value = 20.0;
  param("Dot Distance Y").u.fs_d.value = 5.0;
  param("Distance Between").u.pd.value = 2;
  update();

  switchDistanceTo(1);
  EXPECT_EQ(param("Dot Distance X").u.fs_d.value, 10.0);
  EXPECT_EQ(param("Dot Distance Y").u.fs_d.value, 0.0);  // the gap stops at 0
  EXPECT_EQ(param("Dot Distance X").uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
  EXPECT_EQ(param("Dot Distance Y").uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
  EXPECT_EQ(record().distanceMode, 1);

  switchDistanceTo(2);
  EXPECT_EQ(param("Dot Distance X").u.fs_d.value, 20.0);
  EXPECT_EQ(param("Dot Distance Y").u.fs_d.value, 10.0);

  // Reported again without a switch: nothing moves.
  switchDistanceTo(2);
  EXPECT_EQ(param("Dot Distance X").u.fs_d.value, 20.0);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(InterfaceHost, NoConversionBeforeTheFirstUpdateOrForOtherParameters) {
  withSequenceData();
  param("Dot Distance X").u.fs_d.value = 20.0;
  switchDistanceTo(2);
  EXPECT_EQ(param("Dot Distance X").u.fs_d.value, 20.0);
  EXPECT_EQ(param("Dot Distance X").uu.change_flags, 0);
  EXPECT_FALSE(record().distanceModeKnown);

  update();
  param("Distance Between").u.pd.value = 1;
  const PF_UserChangedParamExtra other{indexOf("Dot Size")};
  ASSERT_EQ(ParamsUI::userChangedParam(&host.in, params, &other), PF_Err_NONE);
  EXPECT_EQ(param("Dot Distance X").u.fs_d.value, 20.0);
}

TEST_F(InterfaceHost, FlatRecordOrFailedLockRecordsNothing) {
  SequenceData& r = withSequenceData();
  r.isFlat = 1;
  update();
  EXPECT_FALSE(r.distanceModeKnown);
  r.isFlat = 0;
  handles.failLockOf = host.in.sequence_data;
  update();
  switchDistanceTo(2);
  handles.failLockOf = nullptr;
  EXPECT_FALSE(r.distanceModeKnown);
  EXPECT_TRUE(handles.allUnlocked());
}

class DynamicFlags : public ::testing::Test {
 protected:
  DynamicFlags() { EXPECT_EQ(registerAll(host, nullptr), PF_Err_NONE); }
  RecordingHost host;
  PF_OutData out{};
};

TEST_F(DynamicFlags, RandomIntervalDecidesTheTimeInputBitAlone) {
  const std::int32_t index = builtRegistry().hostIndexOf(20);
  struct Case {
    A_long interval;
    PF_OutFlags before, after;
  };
  const Case cases[] = {{0, 0x06000062, 0x06000060},
                        {0, 0, 0},
                        {1, 0x06000060, 0x06000062},
                        {1, 0x7FFFFFFF, 0x7FFFFFFF},
                        {0, 0x7FFFFFFF, 0x7FFFFFFD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    host.value(index).u.sd.value = c.interval;
    out.out_flags = c.before;
    EXPECT_EQ(ParamsUI::queryDynamicFlags(&host.in, &out), PF_Err_NONE);
    EXPECT_EQ(out.out_flags, c.after);
  }
  EXPECT_EQ(host.checkouts.size(), host.checkinIds.size());
  EXPECT_EQ(host.checkouts.back(), index);
}

TEST_F(DynamicFlags, FailedCheckoutLeavesFlagsAndHandsNothingBack) {
  host.failCheckoutAt = builtRegistry().hostIndexOf(20);
  out.out_flags = 0x06000062;
  EXPECT_EQ(ParamsUI::queryDynamicFlags(&host.in, &out), PF_Err_NONE);
  EXPECT_EQ(out.out_flags, 0x06000062);
  EXPECT_EQ(host.checkouts.size(), 1u);
  EXPECT_TRUE(host.checkinIds.empty());
}

}  // namespace
