// The covered sub-sample spans of one pixel row, gathered by the general filler.
#pragma once

#include <cstdint>
#include <vector>

#include "PF_Types.h"
#include "PixelTraits.h"
#include "raster/RowBand.h"

namespace dotscreen::raster {

// Protocol: reset(); addSpan() for sub-rows of one pixel row, left to right within each
// sub-row; compositeRow() once for that pixel row, which also resets.
template <AEUtil::HostPixel P>
class SpanAccumulator {
 public:
  struct Span {
    std::int32_t start, end;  // sub-sample columns, both inclusive
  };

  // Composites into the pixel rows of `band` only.
  SpanAccumulator(PF_PixelPtr data, std::int32_t width, RowBand band, std::int32_t rowBytes);

  void reset();
  void addSpan(std::int32_t r, std::int32_t start, std::int32_t end);
  // Composites color into pixel row py by the coverage of the gathered spans.
  void compositeRow(std::int32_t py, const P& color);

  std::int32_t firstSub = -1;
  std::int32_t lastSub = -1;
  bool ready = false;
  std::vector<Span> lists[8];  // sorted by start, neither overlapping nor touching

 private:
  PF_PixelPtr data;
  std::int32_t width;
  RowBand rows;
  std::int32_t rowBytes;
  // Per pixel column: sub-samples of the row being composited in the end columns of spans;
  // all zero between rows, so only the touched columns are visited and cleared.
  std::vector<std::int32_t> coverage;
  // Per pixel column, and one past the last: the change in the count of sub-rows whose span
  // holds the column whole, +8 where such a run of columns begins and -8 after it ends. A
  // walk along the row sums them, so a span costs two entries however long it is. All zero
  // between rows.
  std::vector<std::int32_t> interiorSteps;
  // Pixel columns lying inside a span of every sub-row, in the world, left to right: their
  // coverage is 64 without counting. The other two hold the sub-sample intersections.
  std::vector<Span> fullRuns;
  std::vector<Span> common;
  std::vector<Span> next;

  void findFullRuns();
};

}  // namespace dotscreen::raster
