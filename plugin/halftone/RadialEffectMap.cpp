// A circular region around a centre with a raised-cosine edge, or a ring.
#include "halftone/RadialEffectMap.h"

#include <cmath>

namespace dotscreen::halftone {

RadialEffectMap::RadialEffectMap(double centreX_, double centreY_, bool mirror_, double radius_,
                                 double falloffPercent)
    : centreX(centreX_),
      centreY(centreY_),
      mirror(mirror_),
      radius(radius_),
      falloffWidth(radius_ * falloffPercent / 100.0),
      innerRadius(radius_ - falloffWidth) {}

double RadialEffectMap::weightAt(double x, double y) const {
  const double dx = x - centreX;
  const double dy = y - centreY;
  double d = std::sqrt(dx * dx + dy * dy);
  if (d > radius) return 0.0;
  if (falloffWidth == 0.0) return 1.0;
  if (mirror) {
    // Folds the distance about half the radius, so the weight peaks on that ring.
    d = radius * 0.5 > d ? radius - 2.0 * d : 2.0 * d - radius;
  }
  if (innerRadius > d) return 1.0;
  return std::cos((d - innerRadius) * 3.141592653589793 / falloffWidth) * 0.5 + 0.5;
}

}  // namespace dotscreen::halftone
