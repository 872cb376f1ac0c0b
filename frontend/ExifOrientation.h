// The EXIF orientation of a still: how its stored rows are turned to show as viewers show them.
#pragma once

#include "World.h"

namespace frontend {

// Orientations 1 to 8 as EXIF numbers them; 1 is the stored picture as it stands.
struct ExifOrientation {
  int code = 1;

  // Anything but 2..8 (an absent or unknown tag) leaves the picture as stored.
  static ExifOrientation of(int tag) noexcept { return {tag >= 2 && tag <= 8 ? tag : 1}; }

  bool turnsNothing() const noexcept { return code == 1; }
  // 5 to 8 turn the picture a quarter, so width and height trade places.
  bool swapsSides() const noexcept { return code >= 5; }

  // The picture as shown, from the stored one.
  pfhost::World apply(const pfhost::World& stored) const;
};

}  // namespace frontend
