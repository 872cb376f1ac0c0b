// Ring-by-ring grid generation with the cells that cannot be kept counted, not visited.
#include "halftone/RingWalker.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "raster/RepeatedAddition.h"

namespace dotscreen::halftone {

namespace {

// Beyond this many rings the grid is not walked at all (no such frame has finite sizes).
constexpr double kMaxRings = 0x1p40;

bool finite(const GridGeometry& g) {
  const double values[] = {g.centerX,  g.centerY,  g.pivotX, g.pivotY, g.stepX, g.stepY,
                           g.cosTheta, g.sinTheta, g.minX,   g.maxX,   g.minY,  g.maxY};
  return std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::isfinite(v); });
}

}  // namespace

RingWalker::Rings RingWalker::rings() const {
  const GridGeometry& g = grid;
  Rings none;
  if (!finite(g) || !(g.minX < g.maxX && g.minY < g.maxY) || !(g.stepX > 0.0) || !(g.stepY > 0.0)) {
    return none;
  }
  const double magnitude = std::fabs(g.centerX) + std::fabs(g.centerY) + std::fabs(g.pivotX) +
                           std::fabs(g.pivotY) + std::fabs(g.minX) + std::fabs(g.maxX) +
                           std::fabs(g.minY) + std::fabs(g.maxY);

  // The region turned back into grid space, boxed with a pixel to spare: a cell outside
  // the box cannot be kept.
  const double corners[4][2] = {
      {g.minX, g.minY}, {g.maxX, g.minY}, {g.minX, g.maxY}, {g.maxX, g.maxY}};
  double boxX0 = INFINITY, boxX1 = -INFINITY, boxY0 = INFINITY, boxY1 = -INFINITY;
  for (const auto& corner : corners) {
    const double dx = corner[0] - g.pivotX;
    const double dy = corner[1] - g.pivotY;
    const double x = dx * g.cosTheta + dy * g.sinTheta + g.pivotX;
    const double y = -dx * g.sinTheta + dy * g.cosTheta + g.pivotY;
    boxX0 = std::min(boxX0, x);
    boxX1 = std::max(boxX1, x);
    boxY0 = std::min(boxY0, y);
    boxY1 = std::max(boxY1, y);
  }
  const double spare = 1.0 + magnitude * 0x1p-40;
  boxX0 -= spare;
  boxX1 += spare;
  boxY0 -= spare;
  boxY1 += spare;

  // Ring r holds the cells whose larger distance from P, in steps, is r.
  const double nearX = std::max({0.0, boxX0 - g.centerX, g.centerX - boxX1}) / g.stepX;
  const double nearY = std::max({0.0, boxY0 - g.centerY, g.centerY - boxY1}) / g.stepY;
  const double farX =
      std::max(std::fabs(boxX0 - g.centerX), std::fabs(boxX1 - g.centerX)) / g.stepX;
  const double farY =
      std::max(std::fabs(boxY0 - g.centerY), std::fabs(boxY1 - g.centerY)) / g.stepY;
  const double farthest = std::max(farX, farY);
  if (!(farthest < kMaxRings)) return none;
  Rings all;
  all.magnitude = magnitude;
  all.first = static_cast<std::int64_t>(std::max(0.0, std::floor(std::max(nearX, nearY)) - 2.0));
  // Past the farthest ring that reaches the box a ring keeps nothing, and the walk ends
  // there at the latest.
  all.last = static_cast<std::int64_t>(std::ceil(farthest)) + 2;
  // Rings 0 .. first - 1 fill a square of (2 first - 1)^2 cells, all dropped.
  if (all.first > 0) {
    const auto side = static_cast<std::uint64_t>(2 * all.first - 1);
    all.inside = side * side;
  }
  return all;
}

std::uint64_t RingWalker::walk() {
  const Rings all = rings();
  if (all.first > all.last) return 0;
  pendingCulls = all.inside;
  for (std::int64_t r = all.first;; ++r) {
    startRing(r, all.magnitude);
    walkRing(r);
    if (kept > 0 && !ringKept) break;
    // Past the last ring that reaches the region nothing can be kept any more.
    if (kept == 0 && r >= all.last) break;
  }
  flushCulls();
  return kept;
}

void RingWalker::walkRings(const Rings& all, std::int64_t from, std::int64_t to,
                           std::vector<RingEnd>& ringEnds) {
  if (from == all.first) pendingCulls = all.inside;
  for (std::int64_t r = from; r <= to; ++r) {
    startRing(r, all.magnitude);
    walkRing(r);
    flushCulls();
    ringEnds.push_back(RingEnd{kept, rng.state});
  }
}

void RingWalker::startRing(std::int64_t r, double magnitude) {
  const double span = static_cast<double>(r + 1) * (grid.stepX + grid.stepY);
  slack = 1.0 + static_cast<double>(2 * r + 8) * (magnitude + span) * 0x1p-50;
  ringKept = false;
}

void RingWalker::walkRing(std::int64_t r) {
  const double x0 = grid.centerX - static_cast<double>(r) * grid.stepX;
  const double y0 = grid.centerY - static_cast<double>(r) * grid.stepY;
  if (r == 0) {
    evaluate(x0, y0);
    return;
  }
  const auto cells = static_cast<std::uint64_t>(2 * r);
  const double xLast = raster::addRepeatedly(x0, grid.stepX, cells);
  walkRow(x0, y0, r);
  walkColumns(x0, xLast, y0, r);
  walkRow(x0, raster::addRepeatedly(y0, grid.stepY, cells), r);
}

void RingWalker::walkRow(double x0, double y, std::int64_t r) {
  const GridGeometry& g = grid;
  const double dx = x0 - g.pivotX;
  const double dy = y - g.pivotY;
  const Span span =
      candidates(dx * g.cosTheta - dy * g.sinTheta + g.pivotX, g.stepX * g.cosTheta,
                 dx * g.sinTheta + dy * g.cosTheta + g.pivotY, g.stepX * g.sinTheta, 0, 2 * r);
  if (span.first > span.last) {
    pendingCulls += static_cast<std::uint64_t>(2 * r + 1);
    return;
  }
  pendingCulls += static_cast<std::uint64_t>(span.first);
  double x = raster::addRepeatedly(x0, g.stepX, static_cast<std::uint64_t>(span.first));
  for (std::int64_t i = span.first; i <= span.last; ++i) {
    evaluate(x, y);
    x = x + g.stepX;
  }
  pendingCulls += static_cast<std::uint64_t>(2 * r - span.last);
}

void RingWalker::walkColumns(double x0, double xLast, double y0, std::int64_t r) {
  const GridGeometry& g = grid;
  const double dy = y0 - g.pivotY;
  auto column = [&](double x) {
    const double dx = x - g.pivotX;
    return candidates(dx * g.cosTheta - dy * g.sinTheta + g.pivotX, -g.stepY * g.sinTheta,
                      dx * g.sinTheta + dy * g.cosTheta + g.pivotY, g.stepY * g.cosTheta, 1,
                      2 * r - 1);
  };
  const Span left = column(x0);
  const Span right = column(xLast);
  const bool hasLeft = left.first <= left.last;
  const bool hasRight = right.first <= right.last;

  std::int64_t next = 1;  // the first middle row not yet accounted for
  auto walkPart = [&](std::int64_t from, std::int64_t to) {
    pendingCulls += 2 * static_cast<std::uint64_t>(from - next);
    walkColumnRows(x0, xLast, y0, from, to, left, right);
    next = to + 1;
  };
  if (hasLeft && hasRight) {
    const Span& low = left.first <= right.first ? left : right;
    const Span& high = left.first <= right.first ? right : left;
    if (high.first <= low.last + 1) {
      walkPart(low.first, std::max(low.last, high.last));
    } else {
      walkPart(low.first, low.last);
      walkPart(high.first, high.last);
    }
  } else if (hasLeft || hasRight) {
    const Span& only = hasLeft ? left : right;
    walkPart(only.first, only.last);
  }
  pendingCulls += 2 * static_cast<std::uint64_t>(2 * r - next);
}

void RingWalker::walkColumnRows(double x0, double xLast, double y0, std::int64_t from,
                                std::int64_t to, Span left, Span right) {
  double y = raster::addRepeatedly(y0, grid.stepY, static_cast<std::uint64_t>(from));
  for (std::int64_t j = from; j <= to; ++j) {
    if (j >= left.first && j <= left.last) {
      evaluate(x0, y);
    } else {
      ++pendingCulls;
    }
    if (j >= right.first && j <= right.last) {
      evaluate(xLast, y);
    } else {
      ++pendingCulls;
    }
    y = y + grid.stepY;
  }
}

RingWalker::Span RingWalker::candidates(double a, double b, double c, double d, std::int64_t first,
                                        std::int64_t last) const {
  double low = static_cast<double>(first);
  double high = static_cast<double>(last);
  // Narrows [low, high] to the k with base + k * slope inside [minV, maxV] widened by the
  // slack, which covers the rounding of the estimate and of the stepped coordinates.
  auto clip = [&](double base, double slope, double minV, double maxV) {
    minV -= slack;
    maxV += slack;
    if (slope == 0.0) {
      if (!(base >= minV && base <= maxV)) high = low - 1.0;
      return;
    }
    double t0 = (minV - base) / slope;
    double t1 = (maxV - base) / slope;
    if (slope < 0.0) std::swap(t0, t1);
    if (t0 > low) low = t0;
    if (t1 < high) high = t1;
  };
  clip(a, b, grid.minX, grid.maxX);
  clip(c, d, grid.minY, grid.maxY);
  if (!(low <= high)) return {first, first - 1};
  // Two cells more on each side: the estimate is far better than a step.
  return {std::max(first, static_cast<std::int64_t>(std::floor(low)) - 2),
          std::min(last, static_cast<std::int64_t>(std::ceil(high)) + 2)};
}

void RingWalker::evaluate(double x, double y) {
  double px = 0.0, py = 0.0;
  grid.rotate(x, y, px, py);
  if (grid.visible(px, py)) {
    flushCulls();
    ++kept;
    ringKept = true;
    visitor.visit(px, py);
  } else {
    ++pendingCulls;
  }
}

void RingWalker::flushCulls() {
  if (pendingCulls > 0) rng.cull(pendingCulls);
  pendingCulls = 0;
}

}  // namespace dotscreen::halftone
