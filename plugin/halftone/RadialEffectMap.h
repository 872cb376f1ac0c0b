// A circular region around a centre with a raised-cosine edge, or a ring ("Radial Mirror").
#pragma once

#include "halftone/BaseEffectMap.h"

namespace dotscreen::halftone {

class RadialEffectMap final : public BaseEffectMap {
 public:
  // `falloffPercent` is the share of the radius taken by the soft edge.
  RadialEffectMap(double centreX, double centreY, bool mirror, double radius,
                  double falloffPercent);
  double weightAt(double x, double y) const override;

  double centreX, centreY;
  bool mirror;
  double radius;
  double falloffWidth;  // radius * falloff / 100
  double innerRadius;   // radius - falloffWidth
};

}  // namespace dotscreen::halftone
