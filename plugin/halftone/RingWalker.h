// Generation of the grid points ring by ring, visiting only cells that can be kept.
#pragma once

#include <cstdint>
#include <vector>

#include "halftone/GridGeometry.h"
#include "halftone/RandomGenerator.h"

namespace dotscreen::halftone {

// Receives every kept grid point, in generation order; it makes that point's draws.
class GridVisitor {
 public:
  virtual void visit(double px, double py) = 0;

 protected:
  ~GridVisitor() = default;
};

// Walks the square rings r = 0, 1, 2, ... around the grid centre exactly as stepping cell by
// cell would: the same kept points in the same order, one cull step of the generator for
// every dropped cell, and the walk ends after the first ring without a kept point once
// points were kept. Cells that cannot be kept are counted instead of visited: rings that
// cannot reach the kept region, and the parts of rows and columns outside it, so the work
// grows with the number of kept points, not with the distance of the centre. Their cull
// steps are made in one jump before the next kept point.
//
// Coordinates follow the literal stepping: a row starts at x = P.x - r * sx and adds sx per
// cell, also across the skipped inside of the ring; rows start at y = P.y - r * sy and add
// sy per row. A walk that cannot keep any point (a non-finite or empty region, or every
// ring that could reach the region passed without a kept point) ends without a point.
class RingWalker {
 public:
  RingWalker(const GridGeometry& frameGrid, RandomGenerator& frameRng, GridVisitor& keep)
      : grid(frameGrid), rng(frameRng), visitor(keep) {}

  // Returns the number of kept points. On return every cull step is made.
  std::uint64_t walk();

  // What the walk goes through, for walking its rings in parts: the rings first .. last hold
  // every ring a walk can reach; the rings inside the first are dropped cells all, `inside`
  // of them. Empty (first > last) when no point can be kept.
  struct Rings {
    std::int64_t first = 0, last = -1;
    std::uint64_t inside = 0;
    double magnitude = 0.0;
  };
  Rings rings() const;

  // After each ring walked by walkRings: the points kept and the generator's state, every
  // cull step made.
  struct RingEnd {
    std::uint64_t kept;
    std::int32_t state;
  };
  // Rings from .. to of `all` as walk() goes through them, starting with the culls inside
  // the first ring when `from` is it, but past every ring without a kept point: the caller
  // ends the walk where walk() ends it (ringEnds tells where).
  void walkRings(const Rings& all, std::int64_t from, std::int64_t to,
                 std::vector<RingEnd>& ringEnds);

 private:
  struct Span {
    std::int64_t first, last;  // empty when first > last
  };

  // Ring r with its widening of the region, noting whether it keeps a point.
  void startRing(std::int64_t r, double magnitude);
  void walkRing(std::int64_t r);
  void walkRow(double x0, double y, std::int64_t r);
  void walkColumns(double x0, double xLast, double y0, std::int64_t r);
  void walkColumnRows(double x0, double xLast, double y0, std::int64_t from, std::int64_t to,
                      Span left, Span right);
  // The cells k in [first, last] of a line whose rotated point is about (a + k b, c + k d)
  // that can lie in the region; every cell outside the span is surely dropped.
  Span candidates(double a, double b, double c, double d, std::int64_t first,
                  std::int64_t last) const;
  void evaluate(double x, double y);
  void flushCulls();

  const GridGeometry& grid;
  RandomGenerator& rng;
  GridVisitor& visitor;
  std::uint64_t pendingCulls = 0;
  std::uint64_t kept = 0;
  bool ringKept = false;
  double slack = 1.0;  // widening of the region for the line estimates [pixels]
};

}  // namespace dotscreen::halftone
