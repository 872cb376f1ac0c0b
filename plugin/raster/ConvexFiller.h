// Scan filler for convex outlines that fall once and rise once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PF_Types.h"
#include "PixelTraits.h"
#include "raster/RowBand.h"
#include "raster/SpanCoverage.h"

namespace dotscreen::raster {

template <AEUtil::HostPixel P>
class PolygonRasterizer;

// Walks the outline from its top vertex down two chains at once (one in outline order,
// one against it), so orientation does not matter. Each sub-row keeps one span; after the
// eighth sub-row of a pixel row the row is composited once.
template <AEUtil::HostPixel P>
class ConvexFiller {
 public:
  using Span = SubRowSpan;  // (-1, -1) marks an empty sub-row
  struct ChainEdge {
    double x;      // at the middle of the current sub-row
    double slope;  // x change per sub-row
  };

  // Writes the pixel rows of `band` only.
  ConvexFiller(PF_PixelPtr data, std::int32_t width, RowBand band, std::int32_t rowBytes);

  // Rescales the rasterizer's vertices to sub-samples in place and composites color.
  void fillConvex(PolygonRasterizer<P>& rasterizer, const P& color);

  Span spans[8];
  PF_PixelPtr data;
  std::int32_t width;
  RowBand rows;
  std::int32_t rowBytes;
  P color{};

 private:
  void emitSpan(std::int32_t r, double xl, double xr);
  void compositeRow(std::int32_t py);
};

}  // namespace dotscreen::raster
