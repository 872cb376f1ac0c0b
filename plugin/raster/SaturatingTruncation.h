// Double to int32 conversion that stays defined for every input.
#pragma once

#include <cstdint>
#include <limits>

// Truncation toward zero inside the int32 range and the nearer limit outside it. NaN gives
// the lowest value: as a row it lies above every world, as a span end it empties the span.
inline std::int32_t saturatingTrunc(double v) {
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v > -2147483649.0) return static_cast<std::int32_t>(v);
  return std::numeric_limits<std::int32_t>::min();
}
