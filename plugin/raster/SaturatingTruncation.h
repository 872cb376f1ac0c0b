// Double to int32 conversion that stays defined for every input.
#pragma once

#include <cstdint>
#include <limits>

namespace dotscreen::raster {

// Truncation toward zero, limited to [lo, hi]: the int32 range unless a caller narrows it.
// NaN gives lo; as a row the lowest value lies above every world, as a span end it empties
// the span. Limiting before truncating gives the same result for integer limits, and
// compiles to two branch-free comparisons.
inline std::int32_t saturatingTrunc(double v,
                                    std::int32_t lo = std::numeric_limits<std::int32_t>::min(),
                                    std::int32_t hi = std::numeric_limits<std::int32_t>::max()) {
  const double low = lo;
  const double high = hi;
  v = v > low ? v : low;  // NaN fails the test
  v = v < high ? v : high;
  return static_cast<std::int32_t>(v);
}

}  // namespace dotscreen::raster
