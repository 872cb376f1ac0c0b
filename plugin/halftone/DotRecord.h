// One laid-out dot, made by the dot layout and drawn by drawDot.
#pragma once

#include <cstdint>

#include "PixelTraits.h"

namespace dotscreen::halftone {

template <AEUtil::HostPixel P>
struct DotRecord {
  double key;    // squared distance to the nearest front centre, or -1.0 in scan order
  double x, y;   // centre in dot-layer pixels, y downwards
  P color;       // alpha carries the dot's opacity
  double width;  // full size of the shape's box [pixels]
  double height;
  double rotation;     // radians; positive turns clockwise on screen
  std::int32_t shape;  // 1 Circle, 2 Square, 3 Round Square, 4 Cross, 5 Star, 6 Diamond
};

}  // namespace dotscreen::halftone
