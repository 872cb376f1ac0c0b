// Span lists of one pixel row and their compositing by coverage.
#include "raster/SpanAccumulator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/ComposePixel.h"

template <AEUtil::HostPixel P>
SpanAccumulator<P>::SpanAccumulator(PF_PixelPtr worldData, std::int32_t worldWidth,
                                    std::int32_t worldHeight, std::int32_t worldRowBytes)
    : data(worldData),
      width(worldWidth),
      height(worldHeight),
      rowBytes(worldRowBytes),
      coverage(static_cast<std::size_t>(std::max(worldWidth, 0)), 0) {}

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
  if (py >= 0 && py < height && firstSub >= 0) {
    // Gather each span's sub-samples per pixel column, then composite the touched columns
    // once each, left to right.
    std::int32_t lo = width;
    std::int32_t hi = -1;
    const auto add = [&](std::int32_t px, std::int32_t n) {
      if (px < 0 || px >= width) return;
      coverage[static_cast<std::size_t>(px)] += n;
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
        for (std::int32_t px = from; px <= to; ++px) coverage[static_cast<std::size_t>(px)] += 8;
        if (from <= to) {
          lo = std::min(lo, from);
          hi = std::max(hi, to);
        }
        add(last, (s.end & 7) + 1);
      }
    }
    P* row = reinterpret_cast<P*>(static_cast<char*>(data) +
                                  static_cast<std::ptrdiff_t>(py) * rowBytes);
    for (std::int32_t px = lo; px <= hi; ++px) {
      std::int32_t& c = coverage[static_cast<std::size_t>(px)];
      if (c != 0) {
        composePixel(row[px], color, c);
        c = 0;
      }
    }
  }
  reset();
}

template class SpanAccumulator<AEUtil::Pixel8>;
template class SpanAccumulator<AEUtil::Pixel16>;
template class SpanAccumulator<AEUtil::Pixel32>;
