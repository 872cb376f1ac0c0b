// A half-plane behind a line with a straight ramp, or a band on both sides.
#include "halftone/LinearEffectMap.h"

#include <cmath>

namespace dotscreen::halftone {

namespace {

constexpr double kDegree = 0.017453292519943295;

}  // namespace

LinearEffectMap::LinearEffectMap(double pointX_, double pointY_, bool mirror_, double angleDegrees,
                                 double width_, double falloffPercent)
    : pointX(pointX_),
      pointY(pointY_),
      mirror(mirror_),
      width(width_),
      falloffWidth(width_ * falloffPercent / 100.0),
      innerWidth(width_ - falloffWidth) {
  // sin(pi) and cos(pi / 2) are not exactly 0 in doubles; a level or upright line must
  // split the plane exactly along its pixel row or column.
  const double r = std::fabs(std::fmod(angleDegrees, 180.0));
  sinA = r == 0.0 ? 0.0 : std::sin(angleDegrees * kDegree);
  cosA = r == 90.0 ? 0.0 : std::cos(angleDegrees * kDegree);
}

double LinearEffectMap::weightAt(double x, double y) const {
  if (falloffWidth == 0.0) return 1.0;
  // Signed distance from the line; for angle 0 positive above it (smaller y).
  const double t = (x - pointX) * sinA - (y - pointY) * cosA;
  if (!mirror && t < 0.0) return 1.0;
  const double d = std::fabs(t);
  if (d > width) return 0.0;
  if (innerWidth > d) return 1.0;
  return 1.0 - (d - innerWidth) / falloffWidth;
}

}  // namespace dotscreen::halftone
