#include <gtest/gtest.h>

#include <new>

#include "frame/FilterStorage.h"
#include "support/FakeBasicSuite.h"

using namespace dotscreen::frame;

namespace {

// Counts its life and the commands it is given; its handlers fail on request.
struct Probe {
  static inline int constructed = 0;
  static inline int destroyed = 0;
  static inline int firstCalls = 0;
  static inline int globalSetups = 0;
  static inline int registryBuilds = 0;
  static inline PF_Err firstCallResult = PF_Err_NONE;
  static inline bool setupThrowsAllocation = false;

  static void reset() {
    constructed = destroyed = firstCalls = globalSetups = registryBuilds = 0;
    firstCallResult = PF_Err_NONE;
    setupThrowsAllocation = false;
  }
  static void buildRegistry() { ++registryBuilds; }
};

class ProbeFilter : public BaseFilter {
 public:
  ProbeFilter() { ++Probe::constructed; }
  ~ProbeFilter() override { ++Probe::destroyed; }
  PF_Err globalSetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                     PF_LayerDef* output) override {
    ++Probe::globalSetups;
    if (Probe::setupThrowsAllocation) throw std::bad_alloc();
    return BaseFilter::globalSetup(in, out, params, output);
  }
  PF_Err firstCall(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*) override {
    ++Probe::firstCalls;
    return Probe::firstCallResult;
  }
};

class FilterStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    Probe::reset();
    in.pica_basicP = basic.get();
  }
  PF_Err send(PF_Cmd cmd) { return runCommand(storage, cmd, &in, &out, nullptr, nullptr, nullptr); }

  FakeBasicSuite basic;
  PF_InData in{};
  PF_OutData out{};
  FilterStorage<ProbeFilter> storage{&Probe::buildRegistry};
};

TEST_F(FilterStorageTest, FirstCommandOfAnyKindConstructsOnce) {
  const PF_Cmd kFirstCommands[] = {PF_Cmd_GLOBAL_SETUP, PF_Cmd_COMPLETELY_GENERAL, 125};
  for (PF_Cmd first : kFirstCommands) {
    SCOPED_TRACE(first);
    Probe::reset();
    FilterStorage<ProbeFilter> fresh(&Probe::buildRegistry);
    EXPECT_FALSE(fresh.isConstructed());
    EXPECT_EQ(runCommand(fresh, first, &in, &out, nullptr, nullptr, nullptr), PF_Err_NONE);
    EXPECT_TRUE(fresh.isConstructed());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(runCommand(fresh, PF_Cmd_UNUSED_0, &in, &out, nullptr, nullptr, nullptr),
                PF_Err_NONE);
    }
    EXPECT_EQ(Probe::constructed, 1);
    EXPECT_EQ(Probe::registryBuilds, 1);
    EXPECT_EQ(Probe::firstCalls, 1);
    fresh.endLife();
  }
}

TEST_F(FilterStorageTest, CommandAfterSetdownFindsAFilterAgain) {
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETDOWN), PF_Err_NONE);
  EXPECT_EQ(Probe::destroyed, 1);
  EXPECT_FALSE(storage.isAlive());
  EXPECT_TRUE(storage.isConstructed());

  out = PF_OutData{};
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(out.my_version, 0x000AA603u);
  EXPECT_EQ(Probe::constructed, 2);
  EXPECT_EQ(Probe::globalSetups, 2);
  // Built again, but not as a first call: the registry and firstCall stay single.
  EXPECT_EQ(Probe::registryBuilds, 1);
  EXPECT_EQ(Probe::firstCalls, 1);
  storage.endLife();
}

TEST_F(FilterStorageTest, FailingFirstCallIsReturnedUndispatched) {
  Probe::firstCallResult = PF_Err_OUT_OF_MEMORY;
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(Probe::globalSetups, 0);
  EXPECT_TRUE(storage.isConstructed());
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(Probe::globalSetups, 1);
  EXPECT_EQ(Probe::firstCalls, 1);
  storage.endLife();
}

TEST_F(FilterStorageTest, MissingBasicSuiteFailsBeforeAnythingIsBuilt) {
  in.pica_basicP = nullptr;
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(runCommand(storage, PF_Cmd_GLOBAL_SETUP, nullptr, &out, nullptr, nullptr, nullptr),
            PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_FALSE(storage.isConstructed());
  EXPECT_EQ(Probe::constructed, 0);
  EXPECT_STREQ(out.return_msg, "");
}

TEST_F(FilterStorageTest, HandlerFailureIsConvertedAndTheFilterLivesOn) {
  Probe::setupThrowsAllocation = true;
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_STREQ(out.return_msg, std::bad_alloc().what());
  Probe::setupThrowsAllocation = false;
  EXPECT_EQ(send(PF_Cmd_GLOBAL_SETUP), PF_Err_NONE);
  EXPECT_EQ(Probe::constructed, 1);
  storage.endLife();
}

}  // namespace
