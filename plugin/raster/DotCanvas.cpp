// Dot outlines: the placing transform and the six shape builders.
#include "raster/DotCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "raster/HalfDegreeTables.h"
#include "raster/RepeatedAddition.h"
#include "raster/SaturatingTruncation.h"

namespace dotscreen::raster {

namespace {

constexpr std::size_t kLastIndex = 719;  // of the half-degree tables

// Up to this many vertices the circle keeps every vertex, repeats included (they decide
// which triangles the convexity test sees); a million covers any dot that fits a world.
constexpr std::int32_t kLiteralVertexLimit = 1 << 20;

}  // namespace

void CanvasTransform::place(double x, double y, double rotation) {
  tx += a * x + b * y;
  ty += c * x + d * y;
  const double s = std::sin(rotation);
  const double k = std::cos(rotation);
  const double a0 = a, b0 = b, c0 = c, d0 = d;
  a = a0 * k + b0 * s;
  b = b0 * k - a0 * s;
  c = c0 * k + d0 * s;
  d = d0 * k - c0 * s;
}

template <AEUtil::HostPixel P>
DotCanvas<P>::DotCanvas(const PF_EffectWorld& world) : DotCanvas(world, RowBand{0, world.height}) {}

template <AEUtil::HostPixel P>
DotCanvas<P>::DotCanvas(const PF_EffectWorld& world, RowBand band)
    : data(world.data),
      width(world.width),
      height(world.height),
      rowBytes(world.rowbytes),
      rows{std::clamp(band.first, 0, std::max(world.height, 0)),
           std::clamp(band.end, 0, std::max(world.height, 0))},
      rasterizer(*this) {}

template <AEUtil::HostPixel P>
void DotCanvas<P>::addCircle(double cx, double cy, double w, double h) {
  // The vertex count follows the size on screen: the diagonal of the transformed box.
  const CanvasTransform& m = transform;
  const double x0 = (cy * m.b + cx * m.a) + m.tx;
  const double y0 = (cy * m.d + cx * m.c) + m.ty;
  const double x1 = ((cy + h) * m.b + (cx + w) * m.a) + m.tx;
  const double y1 = ((cy + h) * m.d + (cx + w) * m.c) + m.ty;
  const double length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  const std::int32_t n = std::max(saturatingTrunc(length * 6.283185307179586 * 0.125), 8);
  const double step = 720.0 / n;

  rasterizer.clearOutline();
  const double rx = w * 0.5;
  const double ry = h * 0.5;
  const auto addPoint = [&](std::size_t i) {
    rasterizer.addVertex(kHalfDegreeCos[i] * rx + cx, kHalfDegreeSin[i] * ry + cy);
  };
  if (n <= kLiteralVertexLimit) {
    // The angle is accumulated, not recomputed as k * step, and truncated to a table
    // index, so indices advance unevenly; below one index per step they repeat.
    double t = 0.0;
    for (std::int32_t k = 0; k < n; ++k) {
      addPoint(static_cast<std::size_t>(t));
      t = t + step;
    }
  } else {
    // Beyond that the accumulated angle passes every index from 0 to the last vertex's,
    // and each is taken once: at most 720 vertices for any size.
    const double end = addRepeatedly(0.0, step, static_cast<std::uint64_t>(n) - 1);
    const std::size_t last = std::min(static_cast<std::size_t>(end), kLastIndex);
    for (std::size_t i = 0; i <= last; ++i) addPoint(i);
  }
  rasterizer.fillOutline();
}

template <AEUtil::HostPixel P>
void DotCanvas<P>::addSquare(double x0, double y0, double w, double h) {
  rasterizer.clearOutline();
  rasterizer.addVertex(x0, y0);
  rasterizer.addVertex(x0 + w, y0);
  rasterizer.addVertex(x0 + w, y0 + h);
  rasterizer.addVertex(x0, y0 + h);
  rasterizer.fillOutline();
}

template <AEUtil::HostPixel P>
void DotCanvas<P>::addRoundSquare(double cx, double cy, double w, double h) {
  const double rx = 0.2 * w;
  const double ry = 0.2 * h;
  const double left = cx - w * 0.5;
  const double top = cy - h * 0.5;
  const double right = left + w;
  const double bottom = top + h;
  const double x1 = left + rx;
  const double x2 = left + 0.8 * w;
  const double y1 = top + ry;
  const double y2 = top + 0.8 * h;

  // 9-degree steps added to the running angle: each quarter gives 10 points, the first on
  // the straight edge's end (up to rounding, so the outline keeps near-duplicate pairs).
  const auto arc = [&](double ex, double ey, double from, double to) {
    double angle = from;
    do {
      rasterizer.addVertex(std::cos(angle) * rx + ex, std::sin(angle) * ry + ey);
      angle = angle + 0.15707963267948966;
    } while (angle < to);
  };

  rasterizer.clearOutline();
  rasterizer.addVertex(x1, top);
  rasterizer.addVertex(x2, top);
  arc(x2, y1, 4.71238898038469, 6.283185307179586);
  rasterizer.addVertex(right, y1);
  rasterizer.addVertex(right, y2);
  arc(x2, y2, 0.0, 1.5707963267948966);
  rasterizer.addVertex(x2, bottom);
  rasterizer.addVertex(x1, bottom);
  arc(x1, y2, 1.5707963267948966, 3.141592653589793);
  rasterizer.addVertex(left, y2);
  rasterizer.addVertex(left, y1);
  arc(x1, y1, 3.141592653589793, 4.71238898038469);
  rasterizer.fillOutline();
}

template <AEUtil::HostPixel P>
void DotCanvas<P>::addCross(double cx, double cy, double w, double h) {
  const double left = cx - w * 0.5;
  const double top = cy - h * 0.5;
  const double right = left + w;
  const double bottom = top + h;
  // The arms span 0.35 .. 0.65 of the box, the far side taken as the double just below 0.65.
  const double x1 = left + 0.35 * w;
  const double x2 = left + 0.6499999999999999 * w;
  const double y1 = top + 0.35 * h;
  const double y2 = top + 0.6499999999999999 * h;

  rasterizer.clearOutline();
  rasterizer.addVertex(x1, top);
  rasterizer.addVertex(x2, top);
  rasterizer.addVertex(x2, y1);
  rasterizer.addVertex(right, y1);
  rasterizer.addVertex(right, y2);
  rasterizer.addVertex(x2, y2);
  rasterizer.addVertex(x2, bottom);
  rasterizer.addVertex(x1, bottom);
  rasterizer.addVertex(x1, y2);
  rasterizer.addVertex(left, y2);
  rasterizer.addVertex(left, y1);
  rasterizer.addVertex(x1, y1);
  rasterizer.fillOutline();
}

namespace {

struct StarAngles {
  double s18, c18, s54, c54;
};

const StarAngles& starAngles() {
  static const StarAngles angles{std::sin(0.3141592653589793), std::cos(0.3141592653589793),
                                 std::sin(0.9424777960769379), std::cos(0.9424777960769379)};
  return angles;
}

}  // namespace

template <AEUtil::HostPixel P>
void DotCanvas<P>::addStar(double cx, double cy, double w, double h) {
  const StarAngles& k = starAngles();
  const double rx = w * 0.5;
  const double ry = h * 0.5;
  // Every second point of the pentagon: the outline crosses itself, and the non-zero
  // winding rule fills the centre, where the winding number is 2.
  rasterizer.clearOutline();
  rasterizer.addVertex(cx, cy - ry);
  rasterizer.addVertex(cx - k.c54 * rx, cy + k.s54 * ry);
  rasterizer.addVertex(cx + k.c18 * rx, cy - k.s18 * ry);
  rasterizer.addVertex(cx - k.c18 * rx, cy - k.s18 * ry);
  rasterizer.addVertex(cx + k.c54 * rx, cy + k.s54 * ry);
  rasterizer.fillOutline();
}

template <AEUtil::HostPixel P>
void DotCanvas<P>::addDiamond(double w, double h) {
  const double hw = w * 0.5;
  const double hh = h * 0.5;
  rasterizer.clearOutline();
  rasterizer.addVertex(0.0, -hh);
  rasterizer.addVertex(hw, 0.0);
  rasterizer.addVertex(0.0, -hh + h);
  rasterizer.addVertex(-hw, 0.0);
  rasterizer.fillOutline();
}

template <AEUtil::HostPixel P>
void DotCanvas<P>::addShape(DotShape shape, double w, double h) {
  switch (shape) {
    case DotShape::Circle: addCircle(0.0, 0.0, w, h); break;
    case DotShape::Square: addSquare(w * -0.5, h * -0.5, w, h); break;
    case DotShape::RoundSquare: addRoundSquare(0.0, 0.0, w, h); break;
    case DotShape::Cross: addCross(0.0, 0.0, w, h); break;
    case DotShape::Star: addStar(0.0, 0.0, w, h); break;
    case DotShape::Diamond: addDiamond(w, h); break;
  }
}

template class DotCanvas<AEUtil::Pixel8>;
template class DotCanvas<AEUtil::Pixel16>;
template class DotCanvas<AEUtil::Pixel32>;

}  // namespace dotscreen::raster
