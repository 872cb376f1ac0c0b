// The sequence record's flat form, its restore rules and the handles of the four commands.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/CustomFilter.h"
#include "frame/SequenceData.h"
#include "support/CountingHandles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kNewFlat = {0x71, 0x65, 0x73, 0x70, 1, 0, 0, 0, 1, 0, 0, 0,
                        0x18, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};

// The filter's setup slot makes the record, as a resetup expects of it.
class SequenceFilter : public CustomFilter {
 public:
  PF_Err sequenceSetup(PF_InData* in, PF_OutData* out) override {
    return SequenceData::setup(in, out);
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
    return SequenceData::resetup(filter, &in, &out);
  }

  CountingHandles handles;
  SequenceFilter filter;
  PF_InData in{};
  PF_OutData out{};
};

void expectFresh(const SequenceData& r) {
  const SequenceData fresh = SequenceData::fresh();
  EXPECT_EQ(0, std::memcmp(&r, &fresh, offsetof(SequenceData, distanceModeKnown)));
  EXPECT_FALSE(r.distanceModeKnown);
  EXPECT_EQ(r.distanceMode, 0);
}

TEST(SequenceData, NewRecordFlattensToTheSavedBytes) {
  const auto flat = SequenceData::fresh().flatten();
  EXPECT_EQ(Bytes(flat.begin(), flat.end()), kNewFlat);
}

TEST(SequenceData, FlatFormCarriesReservedBytesAndDropsTheDistanceChoice) {
  SequenceData record = SequenceData::fresh();
  for (int i = 0; i < 8; ++i) record.reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
  record.distanceModeKnown = true;
  record.distanceMode = 2;
  const auto flat = record.flatten();
  SequenceData back{};
  ASSERT_TRUE(back.restore(flat.data(), flat.size()));
  EXPECT_EQ(0, std::memcmp(back.reserved, record.reserved, 8));
  EXPECT_EQ(back.isFlat, 0u);
  EXPECT_FALSE(back.distanceModeKnown);
  EXPECT_EQ(back.distanceMode, 0);
}

TEST(SequenceData, RestoreRules) {
  Bytes version2 = kNewFlat;
  version2[8] = 2;
  version2[16] = 0x55;
  Bytes otherMagic = kNewFlat;
  otherMagic[0] = 'x';
  Bytes live(32, 0);
  const SequenceData fresh = SequenceData::fresh();
  std::memcpy(live.data(), &fresh, 32);
  struct Case {
    const char* what;
    Bytes bytes;
    bool restored;
  };
  const Case cases[] = {
      {"new flat form", kNewFlat, true},
      {"23 bytes", Bytes(kNewFlat.begin(), kNewFlat.end() - 1), false},
      {"another magic", otherMagic, false},
      {"version 2, reserved bytes cleared", version2, false},
      {"a live record: its size word read as the version", live, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SequenceData r{};
    EXPECT_EQ(r.restore(c.bytes.data(), c.bytes.size()), c.restored);
    expectFresh(r);
  }
}

TEST_F(SequenceHost, SetupStoresANewRecord) {
  ASSERT_EQ(SequenceData::setup(&in, &out), PF_Err_NONE);
  expectFresh(liveRecord());
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, SetupFailures) {
  handles.failNewNumber = 1;
  EXPECT_EQ(SequenceData::setup(&in, &out), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(out.sequence_data, nullptr);

  handles.failNewNumber = 0;
  handles.failLockNumber = 1;
  EXPECT_EQ(SequenceData::setup(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(out.sequence_data, nullptr);
  EXPECT_EQ(handles.live(), 0);  // the handle just made is disposed
}

TEST_F(SequenceHost, FlattenHandsOverTheFlatHandleAndDisposesTheLiveOne) {
  ASSERT_EQ(SequenceData::setup(&in, &out), PF_Err_NONE);
  PF_Handle live = out.sequence_data;
  in.sequence_data = live;
  ASSERT_EQ(SequenceData::flatten(&in, &out), PF_Err_NONE);
  ASSERT_NE(out.sequence_data, live);
  EXPECT_EQ(handles.bytes(out.sequence_data), kNewFlat);
  EXPECT_EQ(handles.disposals(live), 1);
  EXPECT_EQ(handles.disposals(out.sequence_data), 0);
  EXPECT_TRUE(handles.allUnlocked());
}

TEST_F(SequenceHost, FlattenFailuresKeepTheLiveHandle) {
  EXPECT_EQ(SequenceData::flatten(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);  // none

  ASSERT_EQ(SequenceData::setup(&in, &out), PF_Err_NONE);
  PF_Handle live = out.sequence_data;
  handles.failNewNumber = handles.newCount + 1;
  EXPECT_EQ(SequenceData::flatten(&in, &out), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(out.sequence_data, live);
  EXPECT_EQ(handles.disposals(live), 0);

  handles.failLockOf = live;
  EXPECT_EQ(SequenceData::flatten(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(out.sequence_data, live);
  EXPECT_EQ(handles.disposals(live), 0);

  // A flat handle where the live one should be is not read past its end.
  PF_Handle flat = handles.make(kNewFlat);
  out.sequence_data = flat;
  EXPECT_EQ(SequenceData::flatten(&in, &out), PF_Err_INTERNAL_STRUCT_DAMAGED);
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
  ASSERT_EQ(SequenceData::setup(&in, &out), PF_Err_NONE);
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
  EXPECT_EQ(SequenceData::setdown(&in, &out), PF_Err_NONE);
  EXPECT_EQ(handles.totalDisposals(), 0);
  ASSERT_EQ(SequenceData::setup(&in, &out), PF_Err_NONE);
  in.sequence_data = out.sequence_data;
  EXPECT_EQ(SequenceData::setdown(&in, &out), PF_Err_NONE);
  EXPECT_EQ(handles.disposals(in.sequence_data), 1);
}

}  // namespace
