// Span lists of one pixel row and their compositing by coverage.
#include "raster/SpanAccumulator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/ComposePixel.h"

namespace dotscreen::raster {

namespace {

// Sub-samples a span of the first sub-row must cover before its row is searched for full runs.
constexpr std::int64_t kLongSpan = 256;

}  // namespace

template <AEUtil::HostPixel P>
SpanAccumulator<P>::SpanAccumulator(PF_PixelPtr worldData, std::int32_t worldWidth, RowBand band,
                                    std::int32_t worldRowBytes)
    : data(worldData),
      width(worldWidth),
      rows(band),
      rowBytes(worldRowBytes),
      coverage(static_cast<std::size_t>(std::max(worldWidth, 0)), 0),
      interiorSteps(static_cast<std::size_t>(std::max(worldWidth, 0)) + 1, 0) {}

template <AEUtil::HostPixel P>
void SpanAccumulator<P>::reset() {
  for (std::vector<Span>& list : lists) list.clear();
  firstSub = -1;
  lastSub = -1;
  ready = false;
}

template <AEUtil::HostPixel P>
void SpanAccumulator<P>::addSpan(std::int32_t r, std::int32_t start, std::int32_t end) {
  const std::int32_t k = r & 7;
  std::vector<Span>& list = lists[k];
  // Taken wide: a span far right of the world may end at the int32 limit.
  if (list.empty() || start > std::int64_t{list.back().end} + 1) {
    list.push_back(Span{start, end});
  } else if (start >= list.back().start && end > list.back().end) {
    // Touching or overlapping the previous span: merge, so no sub-sample counts twice.
    list.back().end = end;
  }
  if (firstSub == -1) firstSub = k;
  lastSub = k;
  if (k == 7) ready = true;
}

template <AEUtil::HostPixel P>
void SpanAccumulator<P>::compositeRow(std::int32_t py, const P& color) {
  if (py >= rows.first && py < rows.end && firstSub >= 0) {
    // Gather each span's sub-samples per pixel column outside the full runs, then composite
    // the touched columns once each, left to right, and the full runs as runs.
    findFullRuns();
    std::int32_t* const counts = coverage.data();
    std::int32_t* const steps = interiorSteps.data();
    std::int32_t lo = width;
    std::int32_t hi = -1;
    const auto add = [&](std::int32_t px, std::int32_t n) {
      if (px < 0 || px >= width) return;
      counts[px] += n;
      lo = std::min(lo, px);
      hi = std::max(hi, px);
    };
    for (std::int32_t k = firstSub; k <= lastSub; ++k) {
      for (const Span& s : lists[k]) {
        if (s.end < s.start) continue;  // shares no sub-sample with any column
        const std::int32_t first = s.start >> 3;
        const std::int32_t last = s.end >> 3;
        if (first == last) {
          add(first, s.end - s.start + 1);
          continue;
        }
        add(first, 8 - (s.start & 7));
        const std::int32_t from = std::max(first + 1, 0);
        const std::int32_t to = std::min(last - 1, width - 1);
        if (from <= to) {
          steps[from] += 8;
          steps[to + 1] -= 8;
          lo = std::min(lo, from);
          hi = std::max(hi, to);
        }
        add(last, (s.end & 7) + 1);
      }
    }
    P* row =
        reinterpret_cast<P*>(static_cast<char*>(data) + static_cast<std::ptrdiff_t>(py) * rowBytes);
    std::int32_t px = lo;
    std::int32_t interior = 0;
    const auto compositeTo = [&](std::int32_t end) {
      for (; px < end; ++px) {
        interior += steps[px];
        steps[px] = 0;
        const std::int32_t c = counts[px] + interior;
        counts[px] = 0;
        if (c != 0) composePixel(row[px], color, c);
      }
    };
    for (const Span& run : fullRuns) {
      compositeTo(run.start);
      composeFullRun(row + run.start, run.end - run.start + 1, color);
      // The run's steps still carry the interior count on to the columns after it; a span
      // ending on a pixel border gave its end columns counts of their own.
      for (; px <= run.end; ++px) {
        interior += steps[px];
        steps[px] = 0;
        counts[px] = 0;
      }
    }
    compositeTo(hi + 1);
    // Left by spans running on past the world's last column, which the walk never reads.
    steps[width] = 0;
  }
  reset();
}

template <AEUtil::HostPixel P>
void SpanAccumulator<P>::findFullRuns() {
  fullRuns.clear();
  if (firstSub != 0 || lastSub != 7) return;
  // Only long spans repay the search: shorter rows are counted column by column, as any
  // column may be, full or not.
  common.clear();
  for (const Span& s : lists[0]) {
    if (std::int64_t{s.end} - s.start >= kLongSpan) common.push_back(s);
  }
  // Intersect the eight sorted, disjoint lists one after the other; empty spans drop out.
  for (std::int32_t k = 1; k < 8 && !common.empty(); ++k) {
    next.clear();
    const std::vector<Span>& list = lists[k];
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < common.size() && j < list.size()) {
      const std::int32_t start = std::max(common[i].start, list[j].start);
      const std::int32_t end = std::min(common[i].end, list[j].end);
      if (start <= end) next.push_back(Span{start, end});
      if (common[i].end < list[j].end) {
        ++i;
      } else {
        ++j;
      }
    }
    common.swap(next);
  }
  // Sub-samples to the whole pixel columns they hold, taken wide: spans reach the int32
  // limits far outside the world.
  for (const Span& s : common) {
    const std::int64_t first = std::max<std::int64_t>((std::int64_t{s.start} + 7) >> 3, 0);
    const std::int64_t last =
        std::min<std::int64_t>(((std::int64_t{s.end} + 1) >> 3) - 1, width - 1);
    if (first <= last) {
      fullRuns.push_back(Span{static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)});
    }
  }
}

template class SpanAccumulator<AEUtil::Pixel8>;
template class SpanAccumulator<AEUtil::Pixel16>;
template class SpanAccumulator<AEUtil::Pixel32>;

}  // namespace dotscreen::raster
