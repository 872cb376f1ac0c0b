// Global and parameter setup, instance setup and setdown, and command failures.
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
using testing::pluginPath;

TEST(Host, RecordsGlobalSetupAndEveryAddedParameter) {
  Host host(PluginModule::load(pluginPath("SimpleEffect")));
  EXPECT_EQ(host.effectVersion(), host.module().info().version);
  EXPECT_EQ(static_cast<A_u_long>(host.outFlags()), host.module().info().outFlags);
  EXPECT_EQ(static_cast<A_u_long>(host.outFlags2()), host.module().info().outFlags2);

  const auto& params = host.params();
  ASSERT_EQ(params.size(), 7u);
  EXPECT_EQ(params[0].param_type, PF_Param_LAYER);
  EXPECT_EQ(params[0].u.ld.dephault, PF_LayerDefault_MYSELF);
  const struct {
    PF_ParamType type;
    const char* name;
  } expected[] = {{PF_Param_COLOR, "Color"},      {PF_Param_SLIDER, "Opacity"},
                  {PF_Param_POINT, "Center"},     {PF_Param_FLOAT_SLIDER, "Size"},
                  {PF_Param_LAYER, "Mask Layer"}, {PF_Param_CHECKBOX, "Use Mask"}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(params[i + 1].param_type, expected[i].type);
    EXPECT_STREQ(params[i + 1].name, expected[i].name);
  }
  EXPECT_EQ(params[2].u.sd.dephault, 100);
}

TEST(Host, RefusesAParameterCountThatDisagreesWithTheAddedParameters) {
  HookedEffect effect(
      [](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_PARAMS_SETUP) return kHookDefault;
        PF_ParamDef def = paramDef(PF_Param_SLIDER, "Only");
        in->inter.add_param(in->effect_ref, -1, &def);
        out->num_params = 1;  // forgets the input layer
        return PF_Err_NONE;
      });
  EXPECT_HOST_ERROR(Host host(effect.module), "reported 1 parameters but added 2");
}

TEST(Host, AddParamOutsideParameterSetupIsAnInvalidCallback) {
  PF_Err during = -99;
  HookedEffect effect(
      [&](PF_Cmd cmd, PF_InData* in, PF_OutData*, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_SEQUENCE_SETUP) return kHookDefault;
        PF_ParamDef def = paramDef(PF_Param_SLIDER, "Late");
        during = in->inter.add_param(in->effect_ref, -1, &def);
        return PF_Err_NONE;
      });
  Host host(effect.module);
  host.createInstance(8, 8);
  EXPECT_EQ(during, PF_Err_INVALID_CALLBACK);
}

// Sequence data made at instance setup comes back with every command of that instance and
// is handed to its setdown; global setdown runs once, after the last instance.
TEST(Host, KeepsSequenceDataPerInstanceAndSetsDownInOrder) {
  std::vector<std::string> log;
  A_long nextTag = 1;
  HookedEffect effect([&](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                          void*) -> PF_Err {
    switch (cmd) {
      case PF_Cmd_SEQUENCE_SETUP: {
        PF_Handle h = in->utils->host_new_handle(sizeof(A_long));
        *static_cast<A_long*>(in->utils->host_lock_handle(h)) = nextTag++;
        in->utils->host_unlock_handle(h);
        out->sequence_data = h;
        log.push_back("setup " + std::to_string(in->width) + "x" + std::to_string(in->height));
        return PF_Err_NONE;
      }
      case PF_Cmd_UPDATE_PARAMS_UI:
      case PF_Cmd_SEQUENCE_SETDOWN: {
        const A_long tag = *static_cast<A_long*>(in->utils->host_lock_handle(in->sequence_data));
        in->utils->host_unlock_handle(in->sequence_data);
        log.push_back((cmd == PF_Cmd_SEQUENCE_SETDOWN ? "setdown " : "ui ") + std::to_string(tag));
        if (cmd == PF_Cmd_SEQUENCE_SETDOWN) in->utils->host_dispose_handle(in->sequence_data);
        return PF_Err_NONE;
      }
      case PF_Cmd_GLOBAL_SETDOWN: log.push_back("global setdown"); return PF_Err_NONE;
      default: return kHookDefault;
    }
  });
  const std::size_t handlesBefore = HandleStore::liveCount();
  {
    auto host = std::make_unique<Host>(effect.module);
    auto first = host->createInstance(64, 32);
    auto second = host->createInstance(16, 8);
    EXPECT_NE(first->sequenceData(), second->sequenceData());
    second->updateParamsUI();
    first.reset();
    host.reset();  // the second instance keeps the effect set up
    EXPECT_EQ(log.back(), "setdown 1");
  }
  const std::vector<std::string> expected = {"setup 64x32", "setup 16x8", "ui 2",
                                             "setdown 1",   "setdown 2",  "global setdown"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(HandleStore::liveCount(), handlesBefore);
}

TEST(Host, ReportsACommandFailureWithItsCodeAndConvertedMessage) {
  HookedEffect effect([](PF_Cmd cmd, PF_InData*, PF_OutData* out, PF_ParamDef**, PF_LayerDef*,
                         void*) -> PF_Err {
    if (cmd != PF_Cmd_SEQUENCE_SETUP) return kHookDefault;
    std::strcpy(out->return_msg, "\x95\x73\x96\xBE\x82\xC8\x83\x47\x83\x89\x81\x5B (code \xFF)");
    return static_cast<PF_Err>(PF_Err_INTERNAL_STRUCT_DAMAGED);
  });
  Host host(effect.module);
  try {
    host.createInstance(4, 4);
    FAIL() << "no CommandError";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.code(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(e.command(), "PF_Cmd_SEQUENCE_SETUP");
    EXPECT_EQ(e.message(), "不明なエラー (code ?)");
    EXPECT_STREQ(e.what(),
                 "PF_Cmd_SEQUENCE_SETUP failed with error 512 (PF_Err_INTERNAL_STRUCT_DAMAGED): "
                 "不明なエラー (code ?)");
  }
}

TEST(Host, ReturnsTheAboutText) {
  HookedEffect effect(
      [](PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_ABOUT) return kHookDefault;
        in->utils->ansi.sprintf(out->return_msg, "%s %d.%d\r\r%s", "Hook", 1, 2, "credits");
        return PF_Err_NONE;
      });
  Host host(effect.module);
  EXPECT_EQ(host.about(), "Hook 1.2\r\rcredits");
}

TEST(Host, AboutTextFillingTheWholeFieldKeepsEveryWholeCharacter) {
  // No terminator, and the field's last byte is the first half of a character.
  static_assert(sizeof(PF_OutData::return_msg) == 1 + 63 * 4 + 3);
  HookedEffect effect(
      [](PF_Cmd cmd, PF_InData*, PF_OutData* out, PF_ParamDef**, PF_LayerDef*, void*) -> PF_Err {
        if (cmd != PF_Cmd_ABOUT) return kHookDefault;
        char* next = out->return_msg;
        *next++ = 'x';
        for (int i = 0; i < 63; ++i, next += 4) std::memcpy(next, "\x90\xDD\x92\xE8", 4);
        std::memcpy(next, "\x90\xDD\x92", 3);
        return PF_Err_NONE;
      });
  Host host(effect.module);
  std::string expected = "x";
  for (int i = 0; i < 63; ++i) expected += "設定";
  expected += "設?";
  EXPECT_EQ(host.about(), expected);
}

}  // namespace
}  // namespace pfhost
