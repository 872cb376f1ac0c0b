// A half-plane behind a line with a straight ramp, or a band on both sides ("Linear Mirror").
#pragma once

#include "halftone/BaseEffectMap.h"

namespace dotscreen::halftone {

class LinearEffectMap final : public BaseEffectMap {
 public:
  // The line runs through the point with direction (cos a, sin a), `angleDegrees` = a.
  LinearEffectMap(double pointX, double pointY, bool mirror, double angleDegrees, double width,
                  double falloffPercent);
  double weightAt(double x, double y) const override;

  double pointX, pointY;
  bool mirror;
  double sinA, cosA;  // exactly 0 at multiples of 90 degrees
  double width;
  double falloffWidth;  // width * falloff / 100
  double innerWidth;    // width - falloffWidth
};

}  // namespace dotscreen::halftone
