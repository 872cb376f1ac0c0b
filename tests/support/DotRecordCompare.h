// Bit-exact comparison of laid-out dot records, field by field (padding ignored).
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "halftone/DotRecord.h"

template <AEUtil::HostPixel P>
bool sameRecordBits(const dotscreen::halftone::DotRecord<P>& a,
                    const dotscreen::halftone::DotRecord<P>& b) {
  auto same = [](double x, double y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
  };
  return same(a.key, b.key) && same(a.x, b.x) && same(a.y, b.y) &&
         std::memcmp(&a.color, &b.color, sizeof(P)) == 0 && same(a.width, b.width) &&
         same(a.height, b.height) && same(a.rotation, b.rotation) && a.shape == b.shape;
}

// Reports the first differing record with both positions.
template <AEUtil::HostPixel P>
void expectSameRecords(const std::vector<dotscreen::halftone::DotRecord<P>>& expected,
                       const std::vector<dotscreen::halftone::DotRecord<P>>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!sameRecordBits(expected[i], actual[i])) {
      ADD_FAILURE() << "record " << i << " differs: expected (" << expected[i].x << ", "
                    << expected[i].y << ") got (" << actual[i].x << ", " << actual[i].y << ")";
      return;
    }
  }
}
