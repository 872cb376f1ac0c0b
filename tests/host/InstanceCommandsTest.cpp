// Instance commands besides rendering: flattening and restoring sequence data, the values an
// effect changes on a user change, and the dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "HandleStore.h"
#include "Host.h"
#include "HostTestPlugins.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;
using testing::paramDef;

// Live record: a marker and a number; flat form: the number alone. Like a real effect, the
// flatten replaces the live handle without disposing it, and the resetup leaves the flat one.
PF_Err sequenceCommands(PF_Cmd cmd, PF_InData* in, PF_OutData* out) {
  auto* utils = in->utils;
  switch (cmd) {
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP: {
      std::int32_t number = 41;
      if (cmd == PF_Cmd_SEQUENCE_RESETUP && utils->host_get_handle_size(in->sequence_data) == 4) {
        std::memcpy(&number, utils->host_lock_handle(in->sequence_data), 4);
        utils->host_unlock_handle(in->sequence_data);
        ++number;
      }
      PF_Handle live = utils->host_new_handle(8);
      auto* words = static_cast<std::int32_t*>(utils->host_lock_handle(live));
      words[0] = 0x6c697665;
      words[1] = number;
      utils->host_unlock_handle(live);
      // An effect disposes the handle it replaces.
      if (cmd == PF_Cmd_SEQUENCE_RESETUP && in->sequence_data != nullptr)
        utils->host_dispose_handle(in->sequence_data);
      out->sequence_data = live;
      return PF_Err_NONE;
    }
    case PF_Cmd_SEQUENCE_FLATTEN: {
      const auto* words =
          static_cast<const std::int32_t*>(utils->host_lock_handle(out->sequence_data));
      PF_Handle flat = utils->host_new_handle(4);
      std::memcpy(utils->host_lock_handle(flat), &words[1], 4);
      utils->host_unlock_handle(flat);
      utils->host_unlock_handle(out->sequence_data);
      utils->host_dispose_handle(out->sequence_data);
      out->sequence_data = flat;
      return PF_Err_NONE;
    }
    case PF_Cmd_SEQUENCE_SETDOWN: utils->host_dispose_handle(in->sequence_data); return PF_Err_NONE;
    default: return kHookDefault;
  }
}

std::int32_t liveNumber(const EffectInstance& instance) {
  const auto* words = static_cast<const std::int32_t*>(HandleStore::lock(instance.sequenceData()));
  const std::int32_t number = words[0] == 0x6c697665 ? words[1] : -1;
  HandleStore::unlock(instance.sequenceData());
  return number;
}

TEST(EffectInstance, FlattensAndRestoresSequenceDataWithoutLeakingHandles) {
  HookedEffect effect([](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                         void*) { return sequenceCommands(cmd, in, out); });
  const std::size_t before = HandleStore::liveCount();
  {
    Host host(effect.module);
    auto instance = host.createInstance(4, 4);
    EXPECT_EQ(liveNumber(*instance), 41);
    const std::vector<std::uint8_t> flat = instance->flatten();
    EXPECT_EQ(flat, (std::vector<std::uint8_t>{41, 0, 0, 0}));
    EXPECT_EQ(liveNumber(*instance), 42);  // goes on from its own flat form
    auto restored = host.restoreInstance(4, 4, flat);
    EXPECT_EQ(liveNumber(*restored), 42);
    EXPECT_EQ(HandleStore::liveCount(), before + 2);
  }
  EXPECT_EQ(HandleStore::liveCount(), before);
}

TEST(EffectInstance, KeepsTheValuesAnEffectChangesOnAUserChange) {
  PF_ParamIndex changed = -1;
  HookedEffect effect([&](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef** params,
                          PF_LayerDef*, void* extra) -> PF_Err {
    switch (cmd) {
      case PF_Cmd_PARAMS_SETUP: {
        PF_ParamDef mode = paramDef(PF_Param_POPUP, "Mode", PF_ParamFlag_SUPERVISE);
        PF_ParamDef amount = paramDef(PF_Param_SLIDER, "Amount");
        in->inter.add_param(in->effect_ref, -1, &mode);
        out->num_params = 3;
        return in->inter.add_param(in->effect_ref, -1, &amount);
      }
      case PF_Cmd_USER_CHANGED_PARAM:
        changed = static_cast<PF_UserChangedParamExtra*>(extra)->param_index;
        params[2]->u.sd.value = params[2]->u.sd.value * 2;
        params[2]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        params[1]->u.pd.value = 99;  // changed without the flag: not kept
        return PF_Err_NONE;
      case PF_Cmd_DO_DIALOG: changed = params[2]->u.sd.value; return PF_Err_NONE;
      default: return kHookDefault;
    }
  });
  Host host(effect.module);
  auto instance = host.createInstance(4, 4);
  instance->setValue(1, ParamValue::popup(2));
  instance->setValue(2, ParamValue::slider(21));
  instance->userChangedParam(1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(instance->valueAt(2, 0).u.sd.value, 42);
  EXPECT_EQ(instance->valueAt(1, 0).u.pd.value, 2);

  // A keyframed parameter gets a keyframe at the frame of the change.
  instance->setKeyframe(2, 0, ParamValue::slider(10));
  instance->setKeyframe(2, 10, ParamValue::slider(20));
  instance->userChangedParam(1, 10);
  EXPECT_EQ(instance->valueAt(2, 10).u.sd.value, 40);
  EXPECT_EQ(instance->valueAt(2, 0).u.sd.value, 10);

  instance->doDialog(5);
  EXPECT_EQ(changed, 25);  // the dialog sees the values at its frame
}

TEST(EffectInstance, RefusesKeyframesOnParametersThatCannotVary) {
  HookedEffect effect(
      [](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_PARAMS_SETUP) return kHookDefault;
        PF_ParamDef fixed = paramDef(PF_Param_SLIDER, "Fixed", PF_ParamFlag_CANNOT_TIME_VARY);
        out->num_params = 2;
        return in->inter.add_param(in->effect_ref, -1, &fixed);
      });
  Host host(effect.module);
  auto instance = host.createInstance(4, 4);
  EXPECT_HOST_ERROR(instance->setKeyframe(1, 3, ParamValue::slider(5)), "cannot vary over time");
  instance->setValue(1, ParamValue::slider(5));
  EXPECT_EQ(instance->valueAt(1, 3).u.sd.value, 5);
}

}  // namespace
}  // namespace pfhost
