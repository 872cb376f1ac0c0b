// cairo as a painter: the same dots on an ARGB32 image surface, default antialiasing.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "DotPainter.h"

class CairoPainter final : public DotPainter {
 public:
  // outline: the polygon of one dot of the workload's shape in outline coordinates
  // (centred on the dot), used for every shape but the circle.
  CairoPainter(std::int32_t width, std::int32_t height,
               std::vector<std::pair<double, double>> outline);
  ~CairoPainter() override;
  CairoPainter(const CairoPainter&) = delete;
  CairoPainter& operator=(const CairoPainter&) = delete;

  void clear() override;
  void draw(const std::vector<BenchDot>& dots) override;

 private:
  cairo_surface_t* surface;
  cairo_t* cr;
  std::vector<std::pair<double, double>> outline;
};
