// Interface commands the host sends by itself: the update after values change, the user
// change of a supervised parameter, and the dynamic-flags query.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Host.h"
#include "HostTestPlugins.h"
#include "World.h"

namespace pfhost {
namespace {

using testing::HookedEffect;
using testing::kHookDefault;
using testing::paramDef;

// "Mode" (supervised popup) enables "Amount" when it is 2; a user change of "Mode" doubles
// "Amount"; the dynamic flags clear WIDE_TIME_INPUT while "Amount" is 0; a classic render logs
// the mode and the state of "Amount" it was given. `sendsUpdates` sets
// PF_OutFlag_SEND_UPDATE_PARAMS_UI at global setup.
struct InterfaceEffect {
  explicit InterfaceEffect(bool sendsUpdates) {
    effect = std::make_unique<HookedEffect>(
        [this, sendsUpdates](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef** params,
                             PF_LayerDef*, void* extra) -> PF_Err {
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
            case PF_Cmd_RENDER:
              record("render mode " + std::to_string(params[1]->u.pd.value) +
                     (params[2]->ui_flags & PF_PUI_DISABLED ? " disabled" : " enabled"));
              return PF_Err_NONE;
            case PF_Cmd_UPDATE_PARAMS_UI: {
              record("ui mode " + std::to_string(params[1]->u.pd.value) + " amount " +
                     std::to_string(params[2]->u.sd.value));
              testing::SuiteRef<PF_ParamUtilsSuite1> utils(in, kPFParamUtilsSuite, 1);
              PF_ParamDef copy = *params[2];
              copy.ui_flags = params[1]->u.pd.value == 2 ? 0 : PF_PUI_DISABLED;
              return utils->PF_UpdateParamUI(in->effect_ref, 2, &copy);
            }
            case PF_Cmd_USER_CHANGED_PARAM:
              record("changed " +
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

  // Renders may run on several threads at once.
  void record(std::string line) {
    std::lock_guard guard(logMutex);
    log.push_back(std::move(line));
  }
  std::size_t updates() {
    std::lock_guard guard(logMutex);
    std::size_t count = 0;
    for (const std::string& line : log) count += line.starts_with("ui ");
    return count;
  }

  std::mutex logMutex;
  std::vector<std::string> log;
  std::unique_ptr<HookedEffect> effect;
};

std::string renderLine(A_long mode) {
  return "render mode " + std::to_string(mode) + (mode == 2 ? " enabled" : " disabled");
}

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

TEST(InterfaceUpdates, RendersGetTheStateOfTheValuesInForce) {
  InterfaceEffect effect(true);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  const World input(4, 4, Depth::Bits8);
  instance->render({.input = &input});
  instance->setValue(1, ParamValue::popup(2));  // as --set and presets do: no user change
  instance->render({.input = &input});
  instance->render({.input = &input});  // nothing changed: no update
  EXPECT_EQ(effect.log,
            (std::vector<std::string>{"ui mode 1 amount 5", renderLine(1), "ui mode 2 amount 5",
                                      renderLine(2), renderLine(2)}));

  // A restored instance gets its update before its first render too.
  const auto flat = instance->flatten();
  effect.log.clear();
  auto restored = host.restoreInstance(4, 4, flat);
  restored->render({.input = &input});
  EXPECT_EQ(effect.log, (std::vector<std::string>{"ui mode 1 amount 5", renderLine(1)}));
}

// "Mode" held at 1 on frames 0 and 1 and at 2 from frame 2: each render sees the state of its
// own frame, in whatever order the frames come, with one update per change of state.
TEST(InterfaceUpdates, AKeyframedChoiceUpdatesTheStateWhereItChanges) {
  struct Case {
    std::vector<A_long> frames;
    std::size_t updates;
  };
  const Case cases[] = {{{0, 1, 2, 3}, 2}, {{3, 2, 1, 0}, 2}, {{0, 3, 1, 2}, 4}};
  const World input(4, 4, Depth::Bits8);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.frames));
    InterfaceEffect effect(true);
    Host host(effect.effect->module);
    auto instance = host.createInstance(4, 4);
    instance->setKeyframe(1, 0, ParamValue::popup(1));
    instance->setKeyframe(1, 2, ParamValue::popup(2));
    std::vector<std::string> renders, want;
    for (A_long frame : c.frames) {
      instance->render({.frame = frame, .input = &input});
      renders.push_back(effect.log.back());
      want.push_back(renderLine(frame < 2 ? 1 : 2));
    }
    EXPECT_EQ(renders, want);
    EXPECT_EQ(effect.updates(), c.updates);
  }
}

TEST(InterfaceUpdates, InterpolatedKeyframesAloneSendNoUpdatePerFrame) {
  InterfaceEffect effect(true);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  instance->setKeyframe(2, 0, ParamValue::slider(0));
  instance->setKeyframe(2, 10, ParamValue::slider(100));
  const World input(4, 4, Depth::Bits8);
  for (A_long frame = 0; frame < 6; ++frame) instance->render({.frame = frame, .input = &input});
  EXPECT_EQ(effect.updates(), 1u);
}

// Frames of two states rendered at once: no render may be given the state another frame's
// update left behind.
TEST(InterfaceUpdates, ConcurrentRendersOfFramesInDifferentStatesEachGetTheirOwn) {
  InterfaceEffect effect(true);
  Host host(effect.effect->module);
  auto instance = host.createInstance(4, 4);
  constexpr A_long kFrames = 8;
  for (A_long frame = 0; frame < kFrames; ++frame)
    instance->setKeyframe(1, frame, ParamValue::popup(frame % 2 + 1));
  const World input(4, 4, Depth::Bits8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (A_long round = 0; round < 8; ++round)
        instance->render({.frame = (round + t) % kFrames, .input = &input});
    });
  for (std::thread& thread : threads) thread.join();
  std::size_t renders = 0;
  for (const std::string& line : effect.log) {
    if (!line.starts_with("render")) continue;
    ++renders;
    const bool enabled = line.ends_with(" enabled");
    EXPECT_EQ(enabled, line.starts_with("render mode 2")) << line;
  }
  EXPECT_EQ(renders, 32u);
}

}  // namespace
}  // namespace pfhost
