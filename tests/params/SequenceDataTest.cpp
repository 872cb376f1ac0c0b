// The sequence record's flat form and its restore rules.
#include "params/SequenceData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/SequenceRecords.h"

using namespace dotscreen::params;

namespace {

using namespace sequencetest;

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

}  // namespace
