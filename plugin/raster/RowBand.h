// The pixel rows of a world that one canvas writes.
#pragma once

#include <cstdint>

namespace dotscreen::raster {

// Rows first .. end - 1. Several canvases over one world, each with its own band, write
// disjoint rows and may draw at once; a row's pixels come out as a canvas over the whole
// world would leave them, since every pixel row is composited from its own eight sub-rows.
struct RowBand {
  std::int32_t first;
  std::int32_t end;
};

}  // namespace dotscreen::raster
