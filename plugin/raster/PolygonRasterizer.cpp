// Outline transform, classification and the general non-zero winding scan filler.
#include "raster/PolygonRasterizer.h"

#include <cstddef>

#include "raster/DotCanvas.h"

template <AEUtil::HostPixel P>
PolygonRasterizer<P>::PolygonRasterizer(DotCanvas<P>& owner)
    : canvas(owner),
      data(owner.data),
      width(owner.width),
      height(owner.height),
      rowBytes(owner.rowBytes),
      transform(owner.transform),
      color(owner.color),
      convex(owner.data, owner.width, owner.height, owner.rowBytes),
      accumulator(owner.data, owner.width, owner.height, owner.rowBytes),
      subHeight(owner.height * 8) {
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
  for (std::size_t j = 0; j < n; ++j) {
    const OutlineVertex& p = vertices[(j + n - 2) % n];
    const OutlineVertex& q = vertices[(j + n - 1) % n];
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
  const std::size_t n = vertices.size();
  double ymin = vertices[0].ty;
  double ymax = vertices[0].ty;
  for (const OutlineVertex& v : vertices) {
    if (v.ty < ymin) ymin = v.ty;
    if (v.ty > ymax) ymax = v.ty;
  }
  const auto rowStart = static_cast<std::int32_t>(ymin * 8 + 0.5);
  const auto rowEnd = static_cast<std::int32_t>(ymax * 8 + 0.5);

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
  for (std::ptrdiff_t j = static_cast<std::ptrdiff_t>(n) - 2; j >= 0; --j) {
    const ScanEdge key = edges[j];
    std::ptrdiff_t k = j;
    while (edges[k + 1].top > key.top) {
      edges[k] = edges[k + 1];
      ++k;
    }
    edges[k] = key;
  }

  std::ptrdiff_t pending = static_cast<std::ptrdiff_t>(n) - 1;
  std::ptrdiff_t last = pending;
  accumulator.reset();
  if (rowStart > rowEnd) return;

  for (std::int32_t r = rowStart; r <= rowEnd; ++r) {
    while (pending >= 0 && static_cast<std::int32_t>(edges[pending].top + 0.5) == r) --pending;

    // An edge is active on sub-rows trunc(top + 0.5) <= r < trunc(bottom + 0.5).
    for (std::ptrdiff_t i = pending + 1; i <= last;) {
      if (static_cast<std::int32_t>(edges[i].bottom + 0.5) == r) {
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
      while (edges[k + 1].x < key.x) {
        edges[k] = edges[k + 1];
        ++k;
      }
      edges[k] = key;
    }

    if (r >= 0 && r < subHeight) {
      std::int32_t winding = 0;
      const ScanEdge* open = nullptr;
      for (std::ptrdiff_t i = pending + 1; i <= last; ++i) {
        const ScanEdge& e = edges[i];
        winding += e.direction;
        if (open == nullptr) {
          open = &e;
        } else if (winding == 0) {
          accumulator.addSpan(r, static_cast<std::int32_t>(open->x + 0.5),
                              static_cast<std::int32_t>(e.x + 0.5));
          open = nullptr;
        }
      }
    }

    // r >> 3, not r / 8: sub-rows above the world must map to negative pixel rows.
    if (accumulator.ready || r == rowEnd) accumulator.compositeRow(r >> 3, color);

    for (std::ptrdiff_t i = pending + 1; i <= last; ++i) edges[i].x += edges[i].slope;
  }
}

template class PolygonRasterizer<AEUtil::Pixel8>;
template class PolygonRasterizer<AEUtil::Pixel16>;
template class PolygonRasterizer<AEUtil::Pixel32>;
