// The drawing target of one render: the dot layer, a transform, the dot colour and the
// rasterizer that fills each dot's outline.
#pragma once

#include <cstdint>

#include "PF_World.h"
#include "PixelTraits.h"
#include "raster/PolygonRasterizer.h"
#include "raster/RowBand.h"

namespace dotscreen::raster {

// Affine map from outline coordinates (u, v) to world pixels: x = a*u + b*v + tx,
// y = c*u + d*v + ty.
struct CanvasTransform {
  double a = 1.0, b = 0.0, tx = 0.0;
  double c = 0.0, d = 1.0, ty = 0.0;

  bool isIdentity() const {
    return a == 1.0 && b == 0.0 && tx == 0.0 && c == 0.0 && d == 1.0 && ty == 0.0;
  }

  // Moves the outline origin to (x, y) and then turns the outline by `rotation` radians
  // (clockwise on screen), both composed onto the current map.
  void place(double x, double y, double rotation);
};

// The shapes, numbered as the "Dot Shape" popup orders them.
enum class DotShape : std::int32_t { Circle = 1, Square, RoundSquare, Cross, Star, Diamond };

// Views (does not own) the dot-layer world and owns its rasterizer. Whoever places an
// outline with the transform sets it back to the identity afterwards. Each builder empties
// the rasterizer's lists, appends its outline in outline coordinates and fills it through the
// current transform.
template <AEUtil::HostPixel P>
class DotCanvas {
 public:
  explicit DotCanvas(const PF_EffectWorld& world);
  // Draws into the rows of `band` only (within the world).
  DotCanvas(const PF_EffectWorld& world, RowBand band);
  DotCanvas(const DotCanvas&) = delete;
  DotCanvas& operator=(const DotCanvas&) = delete;

  // Ellipse with semi-axes w/2 and h/2 around (cx, cy), one vertex per about 2.8 pixels of
  // transformed circumference, at least 8 and at most one per half degree.
  void addCircle(double cx, double cy, double w, double h);
  void addSquare(double x0, double y0, double w, double h);
  // Rectangle whose corners are quarter ellipses of radii 0.2 w and 0.2 h: 48 vertices.
  void addRoundSquare(double cx, double cy, double w, double h);
  void addCross(double cx, double cy, double w, double h);
  // Pentagram: five points of an ellipse joined by every second point.
  void addStar(double cx, double cy, double w, double h);
  void addDiamond(double w, double h);
  // The shape's outline in a w x h box centred on the outline origin; a number that names
  // no shape adds nothing.
  void addShape(DotShape shape, double w, double h);

  PF_PixelPtr data;
  std::int32_t width;
  std::int32_t height;
  std::int32_t rowBytes;
  RowBand rows;
  CanvasTransform transform;
  P color{};
  PolygonRasterizer<P> rasterizer;
};

}  // namespace dotscreen::raster
