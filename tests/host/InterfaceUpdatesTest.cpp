// Interface commands the host sends by itself: the update after values change, the user
// change of a supervised parameter, and the dynamic-flags query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host.h"
#include "HostTestPlugins.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;
using testing::paramDef;

// "Mode" (supervised popup) enables "Amount" when it is 2; a user change of "Mode" doubles
// "Amount"; the dynamic flags clear WIDE_TIME_INPUT while "Amount" is 0. `sendsUpdates` sets
// PF_OutFlag_SEND_UPDATE_PARAMS_UI at global setup.
struct InterfaceEffect {
  explicit InterfaceEffect(bool sendsUpdates) {
    effect = std::make_unique<HookedEffect>([this, sendsUpdates](PF_Cmd cmd, PF_InData* in,
                                                                 PF_OutData* out,
                                                                 PF_ParamDef** params, PF_LayerDef*,
                                                                 void* extra) -> PF_Err {
      switch (cmd) {
        case PF_Cmd_GLOBAL_SETUP:
          out->out_flags = PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_I_DO_DIALOG |
                           (sendsUpdates ? PF_OutFlag_SEND_UPDATE_PARAMS_UI : 0);
          out->out_flags2 = PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS;
          return PF_Err_NONE;
        case PF_Cmd_PARAMS_SETUP: {
          PF_ParamDef mode = paramDef(PF_Param_POPUP, "Mode", PF_ParamFlag_SUPERVISE);
          mode.u.pd.value = mode.u.pd.dephault = 1;
          PF_ParamDef amount = paramDef(PF_Param_SLIDER, "Amount");
          amount.u.sd.value = amount.u.sd.dephault = 5;
          in->inter.add_param(in->effect_ref, -1, &mode);
          out->num_params = 3;
          return in->inter.add_param(in->effect_ref, -1, &amount);
        }
        case PF_Cmd_UPDATE_PARAMS_UI: {
          log.push_back("ui mode " + std::to_string(params[1]->u.pd.value) + " amount " +
                        std::to_string(params[2]->u.sd.value));
          testing::SuiteRef<PF_ParamUtilsSuite1> utils(in, kPFParamUtilsSuite, 1);
          PF_ParamDef copy = *params[2];
          copy.ui_flags = params[1]->u.pd.value == 2 ? 0 : PF_PUI_DISABLED;
          return utils->PF_UpdateParamUI(in->effect_ref, 2, &copy);
        }
        case PF_Cmd_USER_CHANGED_PARAM:
          log.push_back("changed " +
                        std::to_string(static_cast<PF_UserChangedParamExtra*>(extra)->param_index));
          params[2]->u.sd.value *= 2;
          params[2]->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
          return PF_Err_NONE;
        case PF_Cmd_SEQUENCE_SETDOWN:  // the handle a restore leaves is the effect's
          in->utils->host_dispose_handle(in->sequence_data);
          return PF_Err_NONE;
        case PF_Cmd_QUERY_DYNAMIC_FLAGS: {
          PF_ParamDef amount{};
          in->inter.checkout_param(in->effect_ref, 2, in->current_time, in->time_step,
                                   in->time_scale, &amount);
          in->inter.checkin_param(in->effect_ref, &amount);
          if (amount.u.sd.value == 0)
            out->out_flags &= ~PF_OutFlag_WIDE_TIME_INPUT;
          else
            out->out_flags |= PF_OutFlag_WIDE_TIME_INPUT;
          return PF_Err_NONE;
        }
        default: return kHookDefault;
      }
    });
  }

  std::vector<std::string> log;
  std::unique_ptr<HookedEffect> effect;
};

TEST(InterfaceUpdates, OneUpdateWithEveryValueInPlaceBeforeTheStateIsRead) {
  InterfaceEffect effect(true);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  instance->setValue(2, ParamValue::slider(9));
  instance->setValue(1, ParamValue::popup(2));
  EXPECT_TRUE(effect.log.empty());  // nothing asked yet
  EXPECT_TRUE(instance->isEnabled(2));
  EXPECT_TRUE(instance->isEnabled(1));
  EXPECT_EQ(effect.log, (std::vector<std::string>{"ui mode 2 amount 9"}));
  instance->setValue(1, ParamValue::popup(3));
  EXPECT_FALSE(instance->isEnabled(2));
  EXPECT_EQ(effect.log.size(), 2u);

  // A restore is a new interface: the update comes again.
  const auto flat = instance->flatten();
  EXPECT_FALSE(instance->isEnabled(2));
  EXPECT_EQ(effect.log.size(), 3u);
}

TEST(InterfaceUpdates, AUserChangeOfASupervisedParameterIsReportedThenUpdated) {
  InterfaceEffect effect(true);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  instance->changeValue(1, ParamValue::popup(2));
  // The controls as they were, the change (which doubles Amount), the controls as they are.
  EXPECT_EQ(effect.log,
            (std::vector<std::string>{"ui mode 1 amount 5", "changed 1", "ui mode 2 amount 10"}));
  EXPECT_EQ(instance->valueAt(2, 0).u.sd.value, 10);
  EXPECT_TRUE(instance->isEnabled(2));

  // An unsupervised parameter is only updated; a keyframed one gets a keyframe at the frame.
  effect.log.clear();
  instance->setKeyframe(2, 0, ParamValue::slider(1));
  instance->changeValue(2, ParamValue::slider(7), 4);
  EXPECT_EQ(effect.log, (std::vector<std::string>{"ui mode 2 amount 1", "ui mode 2 amount 7"}));
  EXPECT_EQ(instance->trackAt(2).keyframeCount(), 2u);
  EXPECT_EQ(instance->valueAt(2, 0).u.sd.value, 1);
}

TEST(InterfaceUpdates, NoUpdatesForAnEffectThatDoesNotAskForThem) {
  InterfaceEffect effect(false);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  instance->changeValue(1, ParamValue::popup(2));
  EXPECT_TRUE(instance->isEnabled(2));
  EXPECT_EQ(effect.log, (std::vector<std::string>{"changed 1"}));
}

TEST(InterfaceUpdates, DynamicFlagsFollowTheValueAtTheFrameAndKeepTheOtherBits) {
  InterfaceEffect effect(true);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  EXPECT_EQ(instance->queryDynamicFlags(),
            PF_OutFlag_WIDE_TIME_INPUT | PF_OutFlag_I_DO_DIALOG | PF_OutFlag_SEND_UPDATE_PARAMS_UI);
  instance->setKeyframe(2, 0, ParamValue::slider(3));
  instance->setKeyframe(2, 10, ParamValue::slider(0));
  EXPECT_TRUE(instance->queryDynamicFlags(0) & PF_OutFlag_WIDE_TIME_INPUT);
  EXPECT_EQ(instance->queryDynamicFlags(10),
            PF_OutFlag_I_DO_DIALOG | PF_OutFlag_SEND_UPDATE_PARAMS_UI);
}

}  // namespace
}  // namespace pfhost
