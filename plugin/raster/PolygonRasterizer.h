// Transforms one closed outline into the dot layer and fills it anti-aliased.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PF_Types.h"
#include "PixelTraits.h"
#include "raster/ConvexFiller.h"
#include "raster/SpanAccumulator.h"

namespace dotscreen::raster {

template <AEUtil::HostPixel P>
class DotCanvas;

struct CanvasTransform;

struct OutlineVertex {
  double x, y;       // outline coordinates, as the builder gave them
  double tx, ty;     // world pixels after the transform; sub-samples in the convex filler
  std::int32_t row;  // scan row, written by the convex filler
};

// One edge of the general filler's table, in sub-sample units.
struct ScanEdge {
  double top;
  double bottom;
  double x;                // at the upper end; while active, on the current sub-row
  double slope;            // x change per sub-row; meaningless for horizontal edges
  std::int32_t direction;  // +1 running upwards or horizontally in outline order, -1 downwards
};

// Fills one closed outline at a time into the dot layer:
//   1. an outline builder calls clearOutline() and appends points with addVertex();
//   2. fillOutline() transforms, classifies and hands the outline to one filler: the convex
//      filler when it is convex and changes vertical direction twice, else fillGeneral().
// Coverage is measured on 8 x 8 sub-samples per pixel: sub-row r covers world y from r/8 to
// (r+1)/8 and belongs to pixel row r >> 3.
template <AEUtil::HostPixel P>
class PolygonRasterizer {
 public:
  explicit PolygonRasterizer(DotCanvas<P>& canvas);
  PolygonRasterizer(const PolygonRasterizer&) = delete;
  PolygonRasterizer& operator=(const PolygonRasterizer&) = delete;

  // Empties both lists; their capacity stays for the next outline.
  void clearOutline() {
    vertices.clear();
    edges.clear();
  }
  void addVertex(double x, double y) { vertices.push_back(OutlineVertex{x, y, 0.0, 0.0, 0}); }

  void fillOutline();
  // Outline to world coordinates (tx, ty); the identity is copied, not multiplied.
  void transformVertices();
  bool isConvex() const;
  std::int32_t countVerticalTurns() const;
  // Non-zero winding fill of any closed outline, over tx, ty as fillOutline left them: the
  // edge table, a skip over the sub-rows above the canvas's band, then one sub-row at a time.
  void fillGeneral();

  // First and last sub-row of the outline's bounds, as the walk rounds vertex rows.
  struct SubRowRange {
    std::int32_t first, last;
  };
  // Edges from the vertices in sub-samples, sorted by top, none active yet.
  SubRowRange buildEdgeTable();
  // Brings the table to sub-row `first` in one step, for an outline that starts above it.
  void skipAbove(std::int32_t first);
  // Activates and retires edges, sorts the active ones by x, adds the spans of sub-row r
  // (inside the band) and composites the pixel row when it is complete or r is the last
  // sub-row walked; then advances the active edges to the next sub-row.
  void fillSubRow(std::int32_t r, bool lastSubRow);

  std::vector<OutlineVertex> vertices;
  std::vector<ScanEdge> edges;
  // Follows the edge table and takes the slots of retired edges. The sorts are bounded by
  // index, since edges of outlines far larger than the world may start above it or lie
  // right of it.
  const ScanEdge sentinel{-2147483648.0, 1.0, 2147483647.0, 1.0, -1};
  // The walk's place in the table: edges above pending have started; the active ones run
  // from pending + 1 to last.
  std::ptrdiff_t pending = -1;
  std::ptrdiff_t last = -1;
  DotCanvas<P>& canvas;
  PF_PixelPtr data;
  std::int32_t width;
  std::int32_t height;
  std::int32_t rowBytes;
  const CanvasTransform& transform;
  const P& color;
  ConvexFiller<P> convex;
  SpanAccumulator<P> accumulator;
  // The canvas's band [in sub-rows]: the walk adds spans on subFirst <= r < subEnd only.
  std::int32_t subFirst;
  std::int32_t subEnd;
};

}  // namespace dotscreen::raster
