// Coverage of one pixel by the eight sub-row spans of a pixel row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace dotscreen::raster {

struct SubRowSpan {
  std::int32_t start, end;  // sub-sample columns, both inclusive; empty when end < start
};

// Sub-sample columns that [start, end] shares with pixel column px, [8 px, 8 px + 7].
inline std::int32_t spanOverlap(std::int32_t start, std::int32_t end, std::int32_t px) {
  const std::int32_t n = std::min(end, 8 * px + 7) - std::max(start, 8 * px) + 1;
  return n > 0 ? n : 0;
}

// Covered sub-samples of pixel column px over the eight sub-rows, 0..64.
inline std::int32_t countCoverage(const SubRowSpan (&spans)[8], std::int32_t px) {
  std::int32_t coverage = 0;
  for (const SubRowSpan& s : spans) coverage += spanOverlap(s.start, s.end, px);
  return coverage;
}

// Covered sub-samples left of a sub-sample border, summed over the eight sub-rows. A
// column's coverage is the difference of the sums at its two borders, so a walk along a row
// evaluates each border once instead of intersecting every span with every column.
struct CoverageBorders {
  explicit CoverageBorders(const SubRowSpan (&spans)[8]) {
    for (std::size_t k = 0; k < 8; ++k) {
      starts[k] = spans[k].start;
      lengths[k] = std::max(spans[k].end - spans[k].start + 1, 0);
    }
  }

  std::int32_t coveredBefore(std::int32_t x) const {
    std::int32_t sum = 0;
    for (std::size_t k = 0; k < 8; ++k) sum += std::min(std::max(x - starts[k], 0), lengths[k]);
    return sum;
  }

  std::int32_t starts[8];
  std::int32_t lengths[8];  // 0 for an empty span
};

// The pixel columns [first, last] lying inside every sub-row's span, whose coverage is
// therefore 64 without counting; first > last when there are none.
struct FullColumns {
  std::int32_t first, last;
};

inline FullColumns fullCoverageColumns(const SubRowSpan (&spans)[8]) {
  std::int32_t innerStart = spans[0].start;
  std::int32_t innerEnd = spans[0].end;
  for (const SubRowSpan& s : spans) {
    innerStart = std::max(innerStart, s.start);
    innerEnd = std::min(innerEnd, s.end);
  }
  if (innerStart > innerEnd) return FullColumns{0, -1};
  // Arithmetic shifts round towards minus infinity: the first column starting at or after
  // innerStart, and the last one ending at or before innerEnd.
  return FullColumns{(innerStart + 7) >> 3, ((innerEnd + 1) >> 3) - 1};
}

}  // namespace dotscreen::raster
