// The random colour step: each dot's hue, saturation and value varied by three draws.
#pragma once

#include <cmath>

#include "PixelTraits.h"
#include "halftone/ColorHsv.h"
#include "halftone/RandomGenerator.h"

namespace dotscreen::halftone {

// Ranges: hue in turns, saturation and value in 0..1. Always draws three numbers, also for
// zero ranges, so one range never changes the numbers another one gets. The result is
// opaque; the dot layout sets the dot's opacity afterwards.
template <AEUtil::HostPixel P>
inline P randomColor(const P& color, RandomGenerator& rng, double hueRange, double saturationRange,
                     double valueRange) {
  const Hsv hsv = pixelToHsv(color);
  const double u7 = rng.draw();
  const double u8 = rng.draw();
  const double u9 = rng.draw();
  const double h = wrapHue(hsv.h + (2.0 * hueRange * u7 / 65536.0) - hueRange);
  const double s =
      foldUnit(std::fabs(hsv.s + (2.0 * saturationRange * u8 / 65536.0) - saturationRange));
  const double v = foldUnit(std::fabs(hsv.v + (2.0 * valueRange * u9 / 65536.0) - valueRange));
  return hsvToPixel<P>(h, s, v, 1.0);
}

}  // namespace dotscreen::halftone
