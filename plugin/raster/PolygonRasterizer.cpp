// Outline transform, classification and the general non-zero winding scan filler.
#include "raster/PolygonRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "raster/DotCanvas.h"
#include "raster/RepeatedAddition.h"
#include "raster/SaturatingTruncation.h"

namespace dotscreen::raster {

template <AEUtil::HostPixel P>
PolygonRasterizer<P>::PolygonRasterizer(DotCanvas<P>& owner)
    : canvas(owner),
      data(owner.data),
      width(owner.width),
      height(owner.height),
      rowBytes(owner.rowBytes),
      transform(owner.transform),
      color(owner.color),
      convex(owner.data, owner.width, owner.rows, owner.rowBytes),
      accumulator(owner.data, owner.width, owner.rows, owner.rowBytes),
      subFirst(owner.rows.first * 8),
      subEnd(owner.rows.end * 8) {
  vertices.reserve(100);
  edges.reserve(200);
}

template <AEUtil::HostPixel P>
void PolygonRasterizer<P>::transformVertices() {
  const CanvasTransform& m = transform;
  if (m.isIdentity()) {
    for (OutlineVertex& v : vertices) {
      v.tx = v.x;
      v.ty = v.y;
    }
    return;
  }
  for (OutlineVertex& v : vertices) {
    v.tx = (v.y * m.b + v.x * m.a) + m.tx;
    v.ty = (v.y * m.d + v.x * m.c) + m.ty;
  }
}

template <AEUtil::HostPixel P>
void PolygonRasterizer<P>::fillOutline() {
  if (vertices.size() < 3) return;
  transformVertices();
  if (isConvex() && countVerticalTurns() == 2) {
    convex.fillConvex(*this, color);
  } else {
    fillGeneral();
  }
}

// All turns of one sign. A pentagram passes too; countVerticalTurns() tells it apart.
template <AEUtil::HostPixel P>
bool PolygonRasterizer<P>::isConvex() const {
  const std::size_t n = vertices.size();
  if (n < 3) return false;
  bool negative = false;
  bool positive = false;
  // The triangles (j - 2, j - 1, j) around the outline, indices taken modulo n.
  std::size_t before = n - 2;
  std::size_t previous = n - 1;
  for (std::size_t j = 0; j < n; before = previous, previous = j, ++j) {
    const OutlineVertex& p = vertices[before];
    const OutlineVertex& q = vertices[previous];
    const OutlineVertex& r = vertices[j];
    const double cross = (r.ty - p.ty) * (q.tx - p.tx) - (q.ty - p.ty) * (r.tx - p.tx);
    if (cross < 0) negative = true;
    if (cross > 0) positive = true;
    if (negative && positive) return false;
  }
  return true;
}

template <AEUtil::HostPixel P>
std::int32_t PolygonRasterizer<P>::countVerticalTurns() const {
  const std::size_t n = vertices.size();
  if (n == 0) return 1;
  const auto before = [&](std::size_t j) -> const OutlineVertex& {
    return vertices[j == 0 ? n - 1 : j - 1];
  };
  std::size_t i = 0;
  while (i < n && vertices[i].ty == before(i).ty) ++i;
  if (i == n) return 1;

  const bool initial = vertices[i].ty - before(i).ty > 0;
  bool dir = initial;
  std::int32_t turns = 0;
  for (std::size_t j = i + 1; j < n; ++j) {
    if (vertices[j].ty == vertices[j - 1].ty) continue;
    const bool down = vertices[j].ty - vertices[j - 1].ty > 0;
    if (down != dir) {
      ++turns;
      dir = down;
    }
  }
  return dir != initial ? turns + 1 : turns;
}

template <AEUtil::HostPixel P>
void PolygonRasterizer<P>::fillGeneral() {
  const SubRowRange rows = buildEdgeTable();
  accumulator.reset();
  if (rows.first > rows.last) return;

  // Sub-rows from subEnd on add no spans, and the last pixel row of the band is composited
  // on its sub-row 7, which the outline covers with active edges whenever it goes on below
  // it: the walk may end there.
  const std::int32_t lastRow = std::min(rows.last, subEnd - 1);
  std::int32_t r = rows.first;
  if (r < subFirst) {
    if (lastRow < subFirst) return;
    skipAbove(subFirst);
    r = subFirst;
  }
  for (; r <= lastRow; ++r) fillSubRow(r, r == lastRow);
}

template <AEUtil::HostPixel P>
typename PolygonRasterizer<P>::SubRowRange PolygonRasterizer<P>::buildEdgeTable() {
  const std::size_t n = vertices.size();
  double ymin = vertices[0].ty;
  double ymax = vertices[0].ty;
  for (const OutlineVertex& v : vertices) {
    if (v.ty < ymin) ymin = v.ty;
    if (v.ty > ymax) ymax = v.ty;
  }

  edges.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineVertex& p = vertices[i == 0 ? n - 1 : i - 1];
    const OutlineVertex& c = vertices[i];
    const double py = p.ty * 8, px = p.tx * 8;
    const double cy = c.ty * 8, cx = c.tx * 8;
    ScanEdge e;
    double lowerX;
    if (cy > py) {
      e = ScanEdge{py, cy, px, 0.0, -1};
      lowerX = cx;
    } else {
      e = ScanEdge{cy, py, cx, 0.0, +1};
      lowerX = px;
    }
    e.slope = (lowerX - e.x) / (e.bottom - e.top);
    edges.push_back(e);
  }
  edges.push_back(sentinel);

  // Tops largest first, so the edges nearest the top of the world sit at the end; the
  // insertion sort runs from the right and is stable for equal tops.
  const auto realEdges = static_cast<std::ptrdiff_t>(n);
  for (std::ptrdiff_t j = realEdges - 2; j >= 0; --j) {
    const ScanEdge key = edges[j];
    std::ptrdiff_t k = j;
    while (k + 1 < realEdges && edges[k + 1].top > key.top) {
      edges[k] = edges[k + 1];
      ++k;
    }
    edges[k] = key;
  }

  pending = realEdges - 1;
  last = pending;
  return SubRowRange{saturatingTrunc(ymin * 8 + 0.5), saturatingTrunc(ymax * 8 + 0.5)};
}

template <AEUtil::HostPixel P>
void PolygonRasterizer<P>::skipAbove(std::int32_t first) {
  // Sub-rows above `first` add no spans and composite nothing here: above the world there
  // is nothing to draw, and above a band the rows belong to another canvas. A pixel row
  // whose sub-rows the outline crosses composites on its sub-row 7, so the walk that passes
  // them leaves no spans behind either. Leave the table as stepping through them would:
  // edges starting above activated, those ending above retired, the others' x advanced by
  // one slope per sub-row passed. Sub-row `first` sorts the active edges again; edges of
  // equal x may come out in another order, but the spans they close then touch at that x
  // and merge into the same coverage.
  while (pending >= 0 && saturatingTrunc(edges[pending].top + 0.5) < first) --pending;
  for (std::ptrdiff_t i = pending + 1; i <= last;) {
    ScanEdge& e = edges[i];
    if (saturatingTrunc(e.bottom + 0.5) < first) {
      e = edges[last];
      edges[last] = sentinel;
      --last;
      continue;
    }
    // An edge starting more sub-rows up than int32 counts is moved along its line: the
    // additions of a walk that long would have drifted off it.
    const double start = std::trunc(e.top + 0.5);
    const double passed = first - start;
    e.x = start >= -2147483648.0 ? addRepeatedly(e.x, e.slope, static_cast<std::uint64_t>(passed))
                                 : e.x + passed * e.slope;
    ++i;
  }
}

template <AEUtil::HostPixel P>
void PolygonRasterizer<P>::fillSubRow(std::int32_t r, bool lastSubRow) {
  while (pending >= 0 && saturatingTrunc(edges[pending].top + 0.5) == r) --pending;

  // An edge is active on sub-rows trunc(top + 0.5) <= r < trunc(bottom + 0.5).
  for (std::ptrdiff_t i = pending + 1; i <= last;) {
    if (saturatingTrunc(edges[i].bottom + 0.5) == r) {
      edges[i] = edges[last];
      edges[last] = sentinel;
      --last;
    } else {
      ++i;
    }
  }

  for (std::ptrdiff_t j = last - 1; j > pending; --j) {
    if (!(edges[j + 1].x < edges[j].x)) continue;  // mostly in order from the last sub-row
    const ScanEdge key = edges[j];
    std::ptrdiff_t k = j;
    while (k < last && edges[k + 1].x < key.x) {
      edges[k] = edges[k + 1];
      ++k;
    }
    edges[k] = key;
  }

  // subFirst <= r < subEnd here.
  std::int32_t winding = 0;
  const ScanEdge* open = nullptr;
  for (std::ptrdiff_t i = pending + 1; i <= last; ++i) {
    const ScanEdge& e = edges[i];
    winding += e.direction;
    if (open == nullptr) {
      open = &e;
    } else if (winding == 0) {
      accumulator.addSpan(r, saturatingTrunc(open->x + 0.5), saturatingTrunc(e.x + 0.5));
      open = nullptr;
    }
  }

  if (accumulator.ready || lastSubRow) accumulator.compositeRow(r >> 3, color);

  for (std::ptrdiff_t i = pending + 1; i <= last; ++i) edges[i].x += edges[i].slope;
}

template class PolygonRasterizer<AEUtil::Pixel8>;
template class PolygonRasterizer<AEUtil::Pixel16>;
template class PolygonRasterizer<AEUtil::Pixel32>;

}  // namespace dotscreen::raster
