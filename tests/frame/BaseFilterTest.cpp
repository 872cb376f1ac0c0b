#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "frame/BaseFilter.h"
#include "frame/RenderContext.h"
#include "support/ScopedTempFolder.h"

using namespace dotscreen::frame;

namespace {

// Every handler records its name and answers a code of its own, so a test sees which slot a
// command reached.
class RoutingFilter : public BaseFilter {
 public:
  using P = PF_ParamDef*[];

  PF_Err about(PF_InData*, PF_OutData*, P, PF_LayerDef*) override { return reach("about", 100); }
  PF_Err globalSetup(PF_InData*, PF_OutData*, P, PF_LayerDef*) override {
    return reach("globalSetup", 101);
  }
  PF_Err globalSetdown(PF_InData*, PF_OutData*, P, PF_LayerDef*) override {
    return reach("globalSetdown", 103);
  }
  PF_Err paramsSetup(PF_InData*, PF_OutData*, P, PF_LayerDef*) override {
    return reach("paramsSetup", 104);
  }
  PF_Err sequenceSetup(PF_InData*, PF_OutData*) override { return reach("sequenceSetup", 105); }
  PF_Err sequenceResetup(PF_InData*, PF_OutData*) override { return reach("sequenceResetup", 106); }
  PF_Err sequenceFlatten(PF_InData*, PF_OutData*) override { return reach("sequenceFlatten", 107); }
  PF_Err sequenceSetdown(PF_InData*, PF_OutData*) override { return reach("sequenceSetdown", 108); }
  PF_Err render(PF_InData*, PF_OutData*, P, PF_LayerDef*) override { return reach("render", 111); }
  PF_Err userChangedParam(PF_InData*, PF_OutData*, P, PF_LayerDef*, void*) override {
    return reach("userChangedParam", 113);
  }
  PF_Err updateParamsUI(PF_InData*, PF_OutData*, P, PF_LayerDef*) override {
    return reach("updateParamsUI", 114);
  }
  PF_Err event(PF_InData*, PF_OutData*, P, PF_LayerDef*, void*) override {
    return reach("event", 115);
  }
  PF_Err queryDynamicFlags(PF_InData*, PF_OutData*, P, PF_LayerDef*) override {
    return reach("queryDynamicFlags", 118);
  }
  PF_Err arbitraryCallback(PF_InData*, PF_OutData*, P, PF_LayerDef*, void*) override {
    return reach("arbitraryCallback", 122);
  }
  PF_Err smartPreRender(PF_InData*, PF_OutData*, void*) override {
    return reach("smartPreRender", 123);
  }
  PF_Err smartRender(PF_InData*, PF_OutData*, void*) override { return reach("smartRender", 124); }

  std::string reached;

 private:
  PF_Err reach(const char* slot, PF_Err code) {
    reached = slot;
    return code;
  }
};

TEST(BaseFilter, DispatchSendsEachCommandToItsHandler) {
  struct Case {
    PF_Cmd cmd;
    const char* slot;
    PF_Err result;
  };
  constexpr Case kCases[] = {
      {PF_Cmd_ABOUT, "about", 100},
      {PF_Cmd_GLOBAL_SETUP, "globalSetup", 101},
      {PF_Cmd_GLOBAL_SETDOWN, "globalSetdown", 103},
      {PF_Cmd_PARAMS_SETUP, "paramsSetup", 104},
      {PF_Cmd_SEQUENCE_SETUP, "sequenceSetup", 105},
      {PF_Cmd_SEQUENCE_RESETUP, "sequenceResetup", 106},
      {PF_Cmd_SEQUENCE_FLATTEN, "sequenceFlatten", 107},
      {PF_Cmd_SEQUENCE_SETDOWN, "sequenceSetdown", 108},
      {PF_Cmd_DO_DIALOG, "", 0},
      {PF_Cmd_RENDER, "render", 111},
      {PF_Cmd_USER_CHANGED_PARAM, "userChangedParam", 113},
      {PF_Cmd_UPDATE_PARAMS_UI, "updateParamsUI", 114},
      {PF_Cmd_EVENT, "event", 115},
      {PF_Cmd_QUERY_DYNAMIC_FLAGS, "queryDynamicFlags", 118},
      {PF_Cmd_ARBITRARY_CALLBACK, "arbitraryCallback", 122},
      {PF_Cmd_SMART_PRE_RENDER, "smartPreRender", 123},
      {PF_Cmd_SMART_RENDER, "smartRender", 124},
      {PF_Cmd_UNUSED_0, "", 0},
      {PF_Cmd_FRAME_SETUP, "", 0},
      {PF_Cmd_FRAME_SETDOWN, "", 0},
      {PF_Cmd_GET_EXTERNAL_DEPENDENCIES, "", 0},
      {PF_Cmd_COMPLETELY_GENERAL, "", 0},
      {PF_Cmd_AUDIO_RENDER, "", 0},
      {PF_Cmd_AUDIO_SETUP, "", 0},
      {PF_Cmd_AUDIO_SETDOWN, "", 0},
      {PF_Cmd_NUM_CMDS, "", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cmd);
    RoutingFilter filter;
    EXPECT_EQ(filter.dispatch(c.cmd, nullptr, nullptr, nullptr, nullptr, nullptr), c.result);
    EXPECT_EQ(filter.reached, c.slot);
  }
}

TEST(BaseFilter, DefaultsOfTheSlotsWithoutAConcept) {
  RoutingFilter routing;
  EXPECT_EQ(routing.sequenceResetupFresh(nullptr, nullptr), 105);
  EXPECT_EQ(routing.reached, "sequenceSetup");

  BaseFilter filter;
  RenderContext ctx{};
  EXPECT_EQ(filter.event(nullptr, nullptr, nullptr, nullptr, nullptr), PF_Err_NONE);
  EXPECT_EQ(filter.arbitraryCallback(nullptr, nullptr, nullptr, nullptr, nullptr), PF_Err_NONE);
  EXPECT_EQ(filter.smartRenderSetup(nullptr, nullptr, nullptr, ctx), PF_Err_NONE);
  EXPECT_EQ(filter.firstCall(nullptr, nullptr, nullptr, nullptr), PF_Err_NONE);
  EXPECT_EQ(filter.globalSetdown(nullptr, nullptr, nullptr, nullptr), PF_Err_NONE);
  EXPECT_EQ(filter.renderFrame(ctx), PF_Err_INTERNAL_STRUCT_DAMAGED);
}

TEST(BaseFilter, ConstructionTakesTheUsersLocale) {
  ScopedEnv lcAll("LC_ALL", "C.UTF-8");
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr) << "no C.UTF-8 locale (libc-bin has it)";
  std::setlocale(LC_ALL, "C");
  { BaseFilter filter; }
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
