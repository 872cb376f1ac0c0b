// The frame's dot grid: centre, steps, global rotation and the region in which a rotated
// grid point is kept.
#pragma once

namespace dotscreen::halftone {

// Grid cell (x, y) is turned about the pivot G into (px, py), which is kept when
// minX <= px < maxX and minY <= py < maxY.
struct GridGeometry {
  double centerX, centerY;  // P, the centre of the rings
  double pivotX, pivotY;    // G, the centre of the global rotation
  double stepX, stepY;      // sx, sy: at least 1 pixel
  double cosTheta, sinTheta;
  double minX, maxX;  // -mx and W + mx
  double minY, maxY;

  void rotate(double x, double y, double& px, double& py) const {
    const double dx = x - pivotX;
    const double dy = y - pivotY;
    px = dx * cosTheta - dy * sinTheta + pivotX;
    py = dx * sinTheta + dy * cosTheta + pivotY;
  }

  // Written as the four "inside" comparisons, so an unordered value drops the point.
  bool visible(double px, double py) const {
    return px >= minX && px < maxX && py >= minY && py < maxY;
  }
};

}  // namespace dotscreen::halftone
