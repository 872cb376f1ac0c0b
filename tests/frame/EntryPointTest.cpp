#include <gtest/gtest.h>

#include <cstring>

#include "PF_EffectAPI.h"
#include "params/ParamRegistry.h"
#include "support/FakeBasicSuite.h"

using namespace dotscreen::params;

extern "C" PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra) noexcept;

namespace {

class EntryPointTest : public testing::Test {
 protected:
  void SetUp() override {
    in.pica_basicP = basic.get();
    std::memset(&out, 0x5A, sizeof out);
  }
  PF_Err send(PF_Cmd cmd, void* extra = nullptr) {
    return EntryPointFunc(cmd, &in, &out, nullptr, nullptr, extra);
  }

  FakeBasicSuite basic;
  PF_InData in{};
  PF_OutData out;
};

TEST_F(EntryPointTest, GlobalSetupAnswersVersionAndFlags) {
  ASSERT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(out.my_version, 0x000AA603u);
  EXPECT_EQ(out.out_flags, 0x06000062);
  EXPECT_EQ(out.out_flags2, 0x00001419);
}

TEST_F(EntryPointTest, CommandsWithoutAHandlerDoNothing) {
  const PF_Cmd kIdle[] = {2, 10, 12, 16, 17, 19, 20, 21, 25, 26, 1000, -1};
  for (PF_Cmd cmd : kIdle) {
    SCOPED_TRACE(cmd);
    const PF_InData inBefore = in;
    PF_OutData outBefore;
    std::memcpy(&outBefore, &out, sizeof out);
    EXPECT_EQ(send(cmd), PF_Err_NONE);
    EXPECT_EQ(std::memcmp(&out, &outBefore, sizeof out), 0);
    EXPECT_EQ(std::memcmp(&in, &inBefore, sizeof in), 0);
  }
  EXPECT_EQ(basic.totalAcquired(), 0);
}

TEST_F(EntryPointTest, HandlersThatAnswerNothingReturnZero) {
  const PF_Cmd kQuiet[] = {PF_Cmd_DO_DIALOG, PF_Cmd_EVENT, PF_Cmd_ARBITRARY_CALLBACK,
                           PF_Cmd_GLOBAL_SETDOWN};
  for (PF_Cmd cmd : kQuiet) {
    SCOPED_TRACE(cmd);
    EXPECT_EQ(send(cmd), PF_Err_NONE);
  }
}

TEST_F(EntryPointTest, RegistryIsBuiltOnceAndOutlivesSetdown) {
  ASSERT_EQ(send(PF_Cmd_UNUSED_0), PF_Err_NONE);
  ParamRegistry& registry = ParamRegistry::instance();
  EXPECT_EQ(registry.count(), 122);
  EXPECT_EQ(registry.hostParamCount(), 123);
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
  EXPECT_EQ(registry.count(), 122);
  // The filter's life ended with setdown; the next command still finds one.
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(out.my_version, 0x000AA603u);
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(registry.count(), 122);
}

TEST_F(EntryPointTest, MissingBasicSuiteIsABadCallbackParam) {
  in.pica_basicP = nullptr;
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(EntryPointFunc(PF_Cmd_GLOBAL_SETUP, nullptr, &out, nullptr, nullptr, nullptr),
            PF_Err_BAD_CALLBACK_PARAM);
}

}  // namespace
