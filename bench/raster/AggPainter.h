// AGG as a painter: the same polygons through its anti-aliasing scanline rasterizer into a
// straight-alpha ARGB frame, as our 8-bit dot layer stores it. The packed scanline is its
// faster one for solid fills.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "DotPainter.h"

class AggPainter final : public DotPainter {
 public:
  // outline: the polygon of one dot of the workload's shape in outline coordinates
  // (centred on the dot), used for every shape, circles included.
  AggPainter(std::int32_t width, std::int32_t height,
             std::vector<std::pair<double, double>> outline);

  void clear() override;
  void draw(const std::vector<BenchDot>& dots) override;

 private:
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> pixels;
  std::vector<std::pair<double, double>> outline;
};
