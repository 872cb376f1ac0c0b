// The four sequence commands over the host's handles.
#include "frame/SequenceCommands.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frame/CustomFilter.h"
#include "support/CountingHandles.h"
#include "support/SequenceRecords.h"

using namespace dotscreen::params;
using namespace dotscreen::frame;

namespace {

using namespace sequencetest;

// The filter's setup slot makes the record, as a resetup expects of it.
class SequenceFilter : public CustomFilter {
 public:
  PF_Err sequenceSetup(PF_InData* in, PF_OutData* out) override {
    return SequenceCommands::setup(in, out);
  }
};

// The sequence commands on a counting host.
class SequenceHost : public ::testing::Test {
 protected:
  SequenceHost() { in.utils = &handles.utils; }

  SequenceData liveRecord() const {
    SequenceData record;
    const Bytes bytes = handles.bytes(out.sequence_data);
    EXPECT_EQ(bytes.size(), 32u);
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
  }
  // What the host does on loading a project: the saved bytes back in a handle.
  PF_Err resetupFrom(PF_Handle flat) {
    in.sequence_data = out.sequence_data = flat;
    return SequenceCommands::resetup(filter, &in, &out);
  }

  CountingHandles handles;
  SequenceFilter filter;
  PF_InData in{};
  PF_OutData out{};
};

TEST_F(SequenceHost, SetupStoresANewRecord) {
  ASSERT_EQ(SequenceCommands::setup(&in, &out), PF_Err_NONE);
  expectFresh(liveRecord());
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, SetupFailures) {
  handles.failNewNumber = 1;
  EXPECT_EQ(SequenceCommands::setup(&in, &out), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(out.sequence_data, nullptr);

  handles.failNewNumber = 0;
  handles.failLockNumber = 1;
  EXPECT_EQ(SequenceCommands::setup(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(out.sequence_data, nullptr);
  EXPECT_EQ(handles.live(), 0);  // the handle just made is disposed
}

TEST_F(SequenceHost, FlattenHandsOverTheFlatHandleAndDisposesTheLiveOne) {
  ASSERT_EQ(SequenceCommands::setup(&in, &out), PF_Err_NONE);
  PF_Handle live = out.sequence_data;
  in.sequence_data = live;
  ASSERT_EQ(SequenceCommands::flatten(&in, &out), PF_Err_NONE);
  ASSERT_NE(out.sequence_data, live);
  EXPECT_EQ(handles.bytes(out.sequence_data), kNewFlat);
  EXPECT_EQ(handles.disposals(live), 1);
  EXPECT_EQ(handles.disposals(out.sequence_data), 0);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, FlattenFailuresKeepTheLiveHandle) {
  EXPECT_EQ(SequenceCommands::flatten(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);  // none

  ASSERT_EQ(SequenceCommands::setup(&in, &out), PF_Err_NONE);
  PF_Handle live = out.sequence_data;
  handles.failNewNumber = handles.newCount + 1;
  EXPECT_EQ(SequenceCommands::flatten(&in, &out), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(out.sequence_data, live);
  EXPECT_EQ(handles.disposals(live), 0);

  handles.failLockOf = live;
  EXPECT_EQ(SequenceCommands::flatten(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(out.sequence_data, live);
  EXPECT_EQ(handles.disposals(live), 0);

  // A flat handle where the live one should be is not read past its end.
  PF_Handle flat = handles.make(kNewFlat);
  out.sequence_data = flat;
  EXPECT_EQ(SequenceCommands::flatten(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(out.sequence_data, flat);
  EXPECT_EQ(handles.disposals(flat), 0);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, ResetupRestoresAndDisposesTheFlatHandleOnce) {
  Bytes saved = kNewFlat;
  saved[20] = 0x42;
  PF_Handle flat = handles.make(saved);
  ASSERT_EQ(resetupFrom(flat), PF_Err_NONE);
  ASSERT_NE(out.sequence_data, flat);
  const SequenceData r = liveRecord();
  EXPECT_EQ(r.reserved[4], 0x42);
  EXPECT_EQ(r.isFlat, 0u);
  EXPECT_FALSE(r.distanceModeKnown);
  EXPECT_EQ(handles.disposals(flat), 1);
  EXPECT_EQ(handles.disposals(out.sequence_data), 0);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, UnusableFlatHandlesGiveANewRecordAndResultZero) {
  Bytes otherMagic = kNewFlat;
  otherMagic[3] = 0;
  Bytes version2 = kNewFlat;
  version2[8] = 2;
  version2[18] = 9;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"short", Bytes(kNewFlat.begin(), kNewFlat.begin() + 20)},
      {"wrong magic", otherMagic},
      {"version 2", version2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PF_Handle flat = handles.make(c.bytes);
    ASSERT_EQ(resetupFrom(flat), PF_Err_NONE);
    ASSERT_NE(out.sequence_data, flat);
    expectFresh(liveRecord());
    EXPECT_EQ(handles.disposals(flat), 1);
  }
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, ResetupWithALiveRecordInsteadOfAFlatOne) {
  ASSERT_EQ(SequenceCommands::setup(&in, &out), PF_Err_NONE);
  PF_Handle live = out.sequence_data;
  ASSERT_EQ(resetupFrom(live), PF_Err_NONE);
  ASSERT_NE(out.sequence_data, live);
  expectFresh(liveRecord());
  EXPECT_EQ(handles.disposals(live), 1);
}

TEST_F(SequenceHost, ResetupWithoutHandleMakesANewRecord) {
  ASSERT_EQ(resetupFrom(nullptr), PF_Err_NONE);
  expectFresh(liveRecord());
  EXPECT_EQ(handles.totalDisposals(), 0);
}

TEST_F(SequenceHost, FailedResetupKeepsTheFlatHandle) {
  PF_Handle flat = handles.make(kNewFlat);
  handles.failNewNumber = handles.newCount + 1;
  EXPECT_EQ(resetupFrom(flat), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(handles.disposals(flat), 0);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, SetdownDisposesOnlyAHandleThatExists) {
  EXPECT_EQ(SequenceCommands::setdown(&in, &out), PF_Err_NONE);
  EXPECT_EQ(handles.totalDisposals(), 0);
  ASSERT_EQ(SequenceCommands::setup(&in, &out), PF_Err_NONE);
  in.sequence_data = out.sequence_data;
  EXPECT_EQ(SequenceCommands::setdown(&in, &out), PF_Err_NONE);
  EXPECT_EQ(handles.disposals(in.sequence_data), 1);
}

}  // namespace
