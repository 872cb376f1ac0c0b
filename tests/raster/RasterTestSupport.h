// Helpers for the filler tests: coverage maps, outlines fed straight to a filler, and shapes
// placed as a dot is.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "raster/DotCanvas.h"
#include "support/PixelPrinters.h"
#include "support/TestWorld.h"

namespace rastertest {

using AEUtil::Pixel8;

// An 8-bit colour of alpha 64 over a transparent world leaves each pixel's alpha equal to
// its coverage.
inline constexpr Pixel8 kCoverageColor{64, 255, 255, 255};

enum class Filler { Convex, General };

inline const char* fillerName(Filler f) { return f == Filler::Convex ? "convex" : "general"; }

// Fills the outline, given in world pixels, through the chosen filler directly.
inline void fillWith(dotscreen::raster::DotCanvas<Pixel8>& canvas, Filler filler,
                     std::initializer_list<std::pair<double, double>> points) {
  dotscreen::raster::PolygonRasterizer<Pixel8>& r = canvas.rasterizer;
  r.clearOutline();
  for (const auto& [x, y] : points) r.addVertex(x, y);
  r.transformVertices();
  if (filler == Filler::Convex) {
    r.convex.fillConvex(r, canvas.color);
  } else {
    r.fillGeneral();
  }
}

// One shape's box centred on (x, y), turned by `rotation` radians, in its colour.
template <class P>
struct PlacedShape {
  double x, y;
  P color;
  double width, height;
  double rotation;
  std::int32_t shape;  // DotShape's number
};

// Fills the shape's outline placed through the canvas transform, which is the identity again
// afterwards.
template <class P>
void fillShape(dotscreen::raster::DotCanvas<P>& canvas, const PlacedShape<P>& s) {
  canvas.color = s.color;
  canvas.transform.place(s.x, s.y, s.rotation);
  canvas.addShape(static_cast<dotscreen::raster::DotShape>(s.shape), s.width, s.height);
  canvas.transform = dotscreen::raster::CanvasTransform{};
}

// Counts pixels whose alpha is not 0.
inline std::int32_t touchedPixels(const TestWorld<Pixel8>& world) {
  std::int32_t n = 0;
  for (std::int32_t y = 0; y < world.height(); ++y) {
    for (std::int32_t x = 0; x < world.width(); ++x) n += world.at(x, y).alpha != 0;
  }
  return n;
}

}  // namespace rastertest
