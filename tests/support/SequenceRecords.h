// The flat form of a new sequence record and the check for a fresh one, for the tests of the
// record and of the sequence commands.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "params/SequenceData.h"

namespace sequencetest {

using Bytes = std::vector<std::uint8_t>;

inline const Bytes kNewFlat = {0x71, 0x65, 0x73, 0x70, 1, 0, 0, 0, 1, 0, 0, 0,
                               0x18, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};

inline void expectFresh(const dotscreen::params::SequenceData& r) {
  const dotscreen::params::SequenceData fresh = dotscreen::params::SequenceData::fresh();
  EXPECT_EQ(0,
            std::memcmp(&r, &fresh, offsetof(dotscreen::params::SequenceData, distanceModeKnown)));
  EXPECT_FALSE(r.distanceModeKnown);
  EXPECT_EQ(r.distanceMode, 0);
}

}  // namespace sequencetest
