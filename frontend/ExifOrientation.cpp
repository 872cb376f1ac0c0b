// Turning a stored picture by its EXIF orientation: each shown pixel looks up its stored one.
#include "ExifOrientation.h"

namespace frontend {

pfhost::World ExifOrientation::apply(const pfhost::World& stored) const {
  const A_long w = stored.width();
  const A_long h = stored.height();
  pfhost::World shown(swapsSides() ? h : w, swapsSides() ? w : h, stored.depth(),
                      pfhost::UnsetPixels{});
  pfhost::withPixelType(stored.depth(), [&]<class P>(std::type_identity<P>) {
    for (A_long y = 0; y < shown.height(); ++y) {
      for (A_long x = 0; x < shown.width(); ++x) {
        A_long sx = x, sy = y;
        switch (code) {
          case 2: sx = w - 1 - x; break;  // mirrored left to right
          case 3:
            sx = w - 1 - x;
            sy = h - 1 - y;
            break;                        // half a turn
          case 4: sy = h - 1 - y; break;  // mirrored top to bottom
          case 5:
            sx = y;
            sy = x;
            break;  // transposed
          case 6:
            sx = y;
            sy = h - 1 - x;
            break;  // a quarter clockwise
          case 7:
            sx = w - 1 - y;
            sy = h - 1 - x;
            break;  // transversed
          case 8:
            sx = w - 1 - y;
            sy = x;
            break;  // a quarter anticlockwise
          default: break;
        }
        shown.at<P>(x, y) = stored.at<P>(sx, sy);
      }
    }
  });
  return shown;
}

}  // namespace frontend
