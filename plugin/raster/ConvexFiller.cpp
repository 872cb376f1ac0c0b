// The convex scan filler: two vertex chains, one span per sub-row, one composite per row.
#include "raster/ConvexFiller.h"

#include <algorithm>
#include <limits>

#include "raster/ComposePixel.h"
#include "raster/PolygonRasterizer.h"
#include "raster/RepeatedAddition.h"
#include "raster/SaturatingTruncation.h"

namespace dotscreen::raster {

namespace {

// The edge from p to q, sampled at the middle of sub-row r.
template <class Edge>
inline void setEdge(Edge& e, const OutlineVertex& p, const OutlineVertex& q, std::int32_t r) {
  double dy = q.ty - p.ty;
  if (dy == 0) dy = 1.0;
  e.slope = (q.tx - p.tx) / dy;
  e.x = (r + 0.5 - p.ty) * e.slope + p.tx;
}

}  // namespace

template <AEUtil::HostPixel P>
ConvexFiller<P>::ConvexFiller(PF_PixelPtr worldData, std::int32_t worldWidth, RowBand band,
                              std::int32_t worldRowBytes)
    : data(worldData), width(worldWidth), rows(band), rowBytes(worldRowBytes) {
  std::fill(std::begin(spans), std::end(spans), Span{-1, -1});
}

template <AEUtil::HostPixel P>
void ConvexFiller<P>::fillConvex(PolygonRasterizer<P>& rasterizer, const P& dotColor) {
  color = dotColor;
  std::vector<OutlineVertex>& v = rasterizer.vertices;
  const std::size_t n = v.size();
  std::size_t top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    v[i].tx *= 8.0;
    v[i].ty *= 8.0;
    v[i].row = saturatingTrunc(v[i].ty + 0.5);
    if (v[i].ty < v[top].ty) top = i;
  }
  std::fill(std::begin(spans), std::end(spans), Span{-1, -1});

  const auto after = [n](std::size_t i) { return i + 1 == n ? 0 : i + 1; };
  const auto before = [n](std::size_t i) { return i == 0 ? n - 1 : i - 1; };
  // The chains live in locals, so that they stay in registers across the row composites.
  std::size_t leftCur = top, leftNext = top, rightCur = top, rightNext = top;
  ChainEdge left{}, right{};
  std::int32_t r = v[top].row;
  const std::int32_t subFirst = rasterizer.subFirst;
  const std::int32_t subEnd = rasterizer.subEnd;
  for (;;) {
    while (v[leftNext].row == r) {
      leftCur = leftNext;
      leftNext = after(leftCur);
      setEdge(left, v[leftCur], v[leftNext], r);
      if (leftNext == rightCur) break;
    }
    if (v[rightNext].row == r) {
      do {
        rightCur = rightNext;
        rightNext = before(rightCur);
        setEdge(right, v[rightCur], v[rightNext], r);
      } while (rightNext != leftCur && v[rightNext].row == r);
    }
    // Sub-rows run down to, not including, the row of the lowest vertex.
    if (v[leftNext].row < r || v[rightNext].row < r) break;
    if (r >= subFirst && r < subEnd) {
      emitSpan(r, std::min(left.x, right.x), std::max(left.x, right.x));
    } else if (r >= subFirst) {
      // Nothing from subEnd on is emitted, and sub-row subEnd - 1, the last one of the
      // band's last pixel row, has composited it.
      return;
    } else {
      // Above the band (the world, or the rows another canvas draws) no span is emitted and
      // the chains stay put until the next sub-row that holds their next vertex: go there,
      // or to the band's first sub-row, in one step, the edges advanced by as many slope
      // additions as stepping would make.
      const std::int32_t next = std::min({v[leftNext].row, v[rightNext].row, subFirst});
      if (next > r + 1) {
        const auto passed = static_cast<std::uint64_t>(static_cast<std::int64_t>(next) - r);
        left.x = addRepeatedly(left.x, left.slope, passed);
        right.x = addRepeatedly(right.x, right.slope, passed);
        r = next;
        continue;
      }
    }
    ++r;
    left.x += left.slope;
    right.x += right.slope;
  }

  // Empty the rest of the last pixel row; the empty span on sub-row 7 composites it.
  while ((r & 7) < 7) {
    spans[r & 7] = Span{-1, -1};
    ++r;
  }
  emitSpan(r, -1.0, -1.0);
}

template <AEUtil::HostPixel P>
inline void ConvexFiller<P>::emitSpan(std::int32_t r, double xl, double xr) {
  // Sub-sample column i is covered when xl < i + 0.5 <= xr. Ends far outside the world are
  // cut to a pixel beyond its sides: no pixel changes, and the coverage sums stay small.
  const std::int32_t outside = 8 * width + 8;
  const std::int32_t start = saturatingTrunc(xl + 0.5, -8, outside);
  const std::int32_t end = saturatingTrunc(xr - 0.5, -8, outside);
  spans[r & 7] = Span{start, end};
  if ((r & 7) == 7) compositeRow(r >> 3);
}

template <AEUtil::HostPixel P>
void ConvexFiller<P>::compositeRow(std::int32_t py) {
  // Empty spans, and those left of the world (the (-1, -1) marks among them), cover no
  // column to visit.
  std::int32_t minStart = std::numeric_limits<std::int32_t>::max();
  std::int32_t maxEnd = -1;
  for (const Span& s : spans) {
    if (s.start > s.end || s.end < 0) continue;
    minStart = std::min(minStart, s.start);
    maxEnd = std::max(maxEnd, s.end);
  }
  std::int32_t px0 = minStart >> 3;
  std::int32_t px1 = maxEnd >> 3;
  if (px0 >= width || px1 < 0 || py < rows.first || py >= rows.end) return;
  px0 = std::max(px0, 0);
  px1 = std::min(px1, width - 1);

  // Pixels inside every sub-row's span are wholly covered and need no counting.
  const FullColumns full = fullCoverageColumns(spans);
  const std::int32_t fullFrom = std::max(full.first, px0);
  const std::int32_t fullTo = std::min(full.last, px1);

  P* row =
      reinterpret_cast<P*>(static_cast<char*>(data) + static_cast<std::ptrdiff_t>(py) * rowBytes);
  const CoverageBorders borders(spans);
  const auto composeCounted = [&](std::int32_t from, std::int32_t to) {
    if (from > to) return;
    std::int32_t sumLeft = borders.coveredBefore(8 * from);
    for (std::int32_t px = from; px <= to; ++px) {
      const std::int32_t sumRight = borders.coveredBefore(8 * px + 8);
      composePixel(row[px], color, sumRight - sumLeft);
      sumLeft = sumRight;
    }
  };
  if (fullFrom > fullTo) {
    composeCounted(px0, px1);
    return;
  }
  composeCounted(px0, fullFrom - 1);
  composeFullRun(row + fullFrom, fullTo - fullFrom + 1, color);
  composeCounted(fullTo + 1, px1);
}

template class ConvexFiller<AEUtil::Pixel8>;
template class ConvexFiller<AEUtil::Pixel16>;
template class ConvexFiller<AEUtil::Pixel32>;

}  // namespace dotscreen::raster
