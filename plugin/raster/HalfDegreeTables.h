// Sine and cosine of every half degree, for circle outlines without a sine per vertex.
#pragma once

#include <array>

namespace dotscreen::raster {

// Entry i holds sin(i * pi / 360) and cos(i * pi / 360), i = 0..719.
extern const std::array<double, 720> kHalfDegreeSin;
extern const std::array<double, 720> kHalfDegreeCos;

}  // namespace dotscreen::raster
